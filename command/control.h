// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every command takes beside its request: threads, a stop token and a progress
// callback. The batch program, the Python module and the windows pass the same request
// and get the same result; only how they stop and show progress differs.

#include <cstddef>
#include <functional>
#include <stop_token>

namespace airduel {

struct Control {
    int threads = 0;  // 0: OMP_NUM_THREADS if set, else one per core
    std::stop_token stop;
    // Work done so far and its whole, from a worker thread, one call at a time.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Where a command lays its work out before doing any (the Sobol design): the steps so
    // far and their number, from the calling thread.
    std::function<void(std::size_t done, std::size_t total)> preparing;
};

}  // namespace airduel
