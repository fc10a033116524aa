// SPDX-License-Identifier: GPL-3.0-or-later
// The work of the Python module's exact() on the initial inputs (the three series and the
// launch plan), timed in C++ inside the interpreter that times the module's call, so the
// two figures come from the same process and moment.

#include <benchmark/benchmark.h>
#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <ctime>

#include "exact/expectation.h"
#include "exact/launchschedule.h"

namespace {

double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

PYBIND11_MODULE(airduel_bench_core, m) {
    m.def("exact_with_plan", [](int calls) {
        using namespace airduel;
        const Scenario s{200, 2, 3, 1000, 10, 3, 1400};
        const std::array<std::int32_t, 3> sizes = {400, 800, 1000};
        const double start = threadSeconds();
        for (int i = 0; i < calls; ++i) {
            benchmark::DoNotOptimize(expectCommand(s, EngagementState{}, sizes));
            benchmark::DoNotOptimize(launchSchedule(s, EngagementState{}));
        }
        return threadSeconds() - start;
    }, "CPU seconds of the calling thread for `calls` calls.");
}
