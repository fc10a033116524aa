// SPDX-License-Identifier: GPL-3.0-or-later
// The exact expectation of a whole Calculate (400 + 800 + 1000 trials) and of long series,
// on the inputs of the trial benchmarks and on inputs that make it work hardest.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "exact/expectation.h"
#include "exact/launchschedule.h"

using namespace airduel;

namespace {

struct Named {
    const char* name;
    Scenario s;
};

const Named kScenarios[] = {
    {"initial", {200, 2, 3, 1000, 10, 3, 1400}},
    {"aircraftOutranges", {300, 4, 3, 3000, 4, 3, 2700}},
    {"thousandMissilesEachSide", {200, 2, 1000, 1000, 10, 1000, 1400}},
    {"thousandMissesEachSide", {1, 0, 1000, 2147483647, 0, 1000, 2147483000}},
    {"slowApproach", {1, 3, 50, 1000, 7, 50, 30000}},
    {"searchWorst", {-1982324855, 62, 1000, -2147483647, 2, 1000, 664213481}},
    {"thousandSlowHits", {1, 1, 1000, 1000, 1, 1000, 21990}},
    {"exactSearchWorst", {466084611, 1000, 1000, 2, -2147483647 - 1, 877, -79}},
    {"oneSequenceThousandMissiles", {-2147483647 - 1, 13246, 4, 999, 0, 1000, 21039}},
    {"bothIntervalsExtreme", {-355101441, -1708700561, 11, 0, 0, 1000, 21627}},
    {"period4163", {-1765, -989893631, 14, 2031663721, 22080, 14, 1}},
    {"openBeyond16384", {200, 2, 3, 500, 10, 3, 2000}},
    // The slowest found by airduel_worstcase --exact (README, "Exact expectation").
    {"calculateWorst", {7514, 359793, 1000, 780079, 0, 999, 21946}},
    {"calculateWorst2", {3780, 524945, 1000, 536801, 0, 1000, 21945}},
    {"openThousandAircraftHits", {1564538004, 975234, 998, -2365, 2147481450, 1000, -1504}},
    {"openThousandAircraftHits2", {1733555266, 42556, 999, 149276, 2147475589, 344, -367}},
    {"thousandWalksOfLongSeries", {4, 1153076, 31, -84757904, 1, 1000, 25073}},
    // The slowest the later searches found (README, "Bounded cost on the worst inputs").
    {"thousandWalksOneSequence", {1980783628, 359793, 10, 77, 0, 1000, 21946}},
    {"calculateWorst3", {307126078, -348692932, 11, -585069190, 0, 1000, 21627}},
};
constexpr long kScenarioCount = static_cast<long>(std::size(kScenarios));

void ExactCalculate(benchmark::State& state) {
    const Scenario& s = kScenarios[state.range(0)].s;
    state.SetLabel(kScenarios[state.range(0)].name);
    const std::array<std::int32_t, 3> sizes = {400, 800, 1000};
    for (auto _ : state) {
        try {
            forgetSharedWork();  // each call as if alone
            benchmark::DoNotOptimize(expectCommand(s, EngagementState{}, sizes));
        } catch (const std::exception&) {
        }
    }
}
BENCHMARK(ExactCalculate)->DenseRange(0, kScenarioCount - 1)->Unit(benchmark::kMicrosecond);

// What --method exact and the Python module's exact() compute: the three series and the
// launch plan, on the initial inputs; the module's call overhead is measured against it.
void ExactWithPlan(benchmark::State& state) {
    const Scenario& s = kScenarios[0].s;
    const std::array<std::int32_t, 3> sizes = {400, 800, 1000};
    for (auto _ : state) {
        forgetSharedWork();  // each call as if alone
        benchmark::DoNotOptimize(expectCommand(s, EngagementState{}, sizes));
        benchmark::DoNotOptimize(launchSchedule(s, EngagementState{}));
    }
}
BENCHMARK(ExactWithPlan)->Unit(benchmark::kMicrosecond);

// The same with a stop token that can be asked to stop, as the module passes.
void ExactWithPlanStoppable(benchmark::State& state) {
    const Scenario& s = kScenarios[0].s;
    const std::array<std::int32_t, 3> sizes = {400, 800, 1000};
    std::stop_source stop;
    for (auto _ : state) {
        forgetSharedWork();  // each call as if alone
        benchmark::DoNotOptimize(expectCommand(s, EngagementState{}, sizes, stop.get_token()));
        benchmark::DoNotOptimize(launchSchedule(s, EngagementState{}));
    }
}
BENCHMARK(ExactWithPlanStoppable)->Unit(benchmark::kMicrosecond);

// One series of a million trials, and of the largest count a series takes.
void ExactLongSeries(benchmark::State& state) {
    const Scenario& s = kScenarios[state.range(0)].s;
    state.SetLabel(kScenarios[state.range(0)].name);
    const std::array<std::int32_t, 2> sizes = {1000000, 2147483647};
    for (auto _ : state) {
        try {
            forgetSharedWork();  // each call as if alone
            benchmark::DoNotOptimize(expectCommand(s, EngagementState{}, sizes));
        } catch (const std::exception&) {
        }
    }
}
BENCHMARK(ExactLongSeries)->DenseRange(0, kScenarioCount - 1)->Unit(benchmark::kMicrosecond);

// One series of 16,383 trials, and sixteen series of 1000 in one command (each goes on from
// where the one before ended, so they cost about what one series of 16,000 costs).
void ExactSeries16383(benchmark::State& state) {
    const Scenario& s = kScenarios[state.range(0)].s;
    state.SetLabel(kScenarios[state.range(0)].name);
    const std::array<std::int32_t, 1> sizes = {16383};
    for (auto _ : state) {
        try {
            forgetSharedWork();  // each call as if alone
            benchmark::DoNotOptimize(expectCommand(s, EngagementState{}, sizes));
        } catch (const std::exception&) {
        }
    }
}
BENCHMARK(ExactSeries16383)->DenseRange(0, kScenarioCount - 1)->Unit(benchmark::kMicrosecond);

void ExactSixteenSeries(benchmark::State& state) {
    const Scenario& s = kScenarios[state.range(0)].s;
    state.SetLabel(kScenarios[state.range(0)].name);
    std::array<std::int32_t, 16> sizes;
    sizes.fill(1000);
    for (auto _ : state) {
        try {
            forgetSharedWork();  // each call as if alone
            benchmark::DoNotOptimize(expectCommand(s, EngagementState{}, sizes));
        } catch (const std::exception&) {
        }
    }
}
BENCHMARK(ExactSixteenSeries)->DenseRange(0, kScenarioCount - 1)->Unit(benchmark::kMicrosecond);

// A Calculate (/S/0) and sixteen series of 1000 (/S/1) on the same inputs one after the
// other, for their ratio: the initial inputs, the two with 1000 battery missiles on one
// sequence and the one whose sequence stays open beyond the bound.
void ExactCalculateBesideSixteen(benchmark::State& state) {
    const Scenario& s = kScenarios[state.range(0)].s;
    state.SetLabel(kScenarios[state.range(0)].name);
    std::vector<std::int32_t> sizes = {400, 800, 1000};
    if (state.range(1) == 1) sizes.assign(16, 1000);
    for (auto _ : state) {
        try {
            forgetSharedWork();  // each call as if alone
            benchmark::DoNotOptimize(expectCommand(s, EngagementState{}, sizes));
        } catch (const std::exception&) {
        }
    }
}
BENCHMARK(ExactCalculateBesideSixteen)
    ->Args({0, 0})->Args({0, 1})
    ->Args({8, 0})->Args({8, 1})
    ->Args({9, 0})->Args({9, 1})
    ->Args({11, 0})->Args({11, 1})
    ->Unit(benchmark::kMicrosecond);



// The worst inputs at every series size the issue of bounded cost names: one series of
// /1 trials on input /0 (sizes 16,383, 65,536 and 2^31 - 1), and 16 series of 2^31 - 1 (/3).
void ExactWorstSizes(benchmark::State& state) {
    const Scenario& s = kScenarios[state.range(0)].s;
    state.SetLabel(kScenarios[state.range(0)].name);
    std::vector<std::int32_t> sizes;
    switch (state.range(1)) {
        case 0: sizes = {16383}; break;
        case 1: sizes = {65536}; break;
        case 2: sizes = {2147483647}; break;
        default: sizes.assign(16, 2147483647); break;
    }
    for (auto _ : state) {
        try {
            forgetSharedWork();  // each call as if alone
            benchmark::DoNotOptimize(expectCommand(s, EngagementState{}, sizes));
        } catch (const std::exception&) {
        }
    }
}
BENCHMARK(ExactWorstSizes)
    ->ArgsProduct({{8, 12, 13, 14, 15, 16, 17, 18}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
