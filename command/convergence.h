// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One long trial series on a fresh state, with its running counts at about 200 numbers of
// trials spread evenly on a log scale, and the exact expected running counts there. The
// series runs as consecutive calls on one state and source, which is the same as one call.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "exact/expectation.h"
#include "sim/scenario.h"

namespace airduel {

inline constexpr std::int32_t kDefaultConvergenceTrials = 100'000;
inline constexpr std::int32_t kMaxConvergenceTrials = 10'000'000;

// 1 ≤ n1 < n2 < ... = trials, about `count` of them, evenly spread on a log scale.
std::vector<std::int32_t> convergenceCheckpoints(std::int32_t trials, int count = 200);

struct ConvergencePoint {
    std::int32_t trials = 0;
    std::array<std::int32_t, 5> counts{};          // report order, "none" last
    std::optional<std::array<long double, 5>> expected;  // expected counts within `trials`
};

struct ConvergenceRun {
    std::vector<ConvergencePoint> points;  // the checkpoints reached
    bool stopped = false;
    std::string error;                     // the fault or refusal that ended the run
    bool canFail = false;                  // of the whole run, from the exact figures
    long double faultProbability = 0;
};

// Runs `trials` trials of `s` on a fresh state from pcg64 seeded `seed` (its default
// stream, as `airduel-cli --seed`). `done` sees the trials finished so far, from the
// calling thread. A stop request is seen within a few milliseconds.
ConvergenceRun runConvergence(const Scenario& s, std::int32_t trials, std::uint64_t seed, std::stop_token stop = {},
                              const std::function<void(std::int32_t)>& done = {});

}  // namespace airduel
