// SPDX-License-Identifier: GPL-3.0-or-later
// What the command layer costs: a Calculate (400, 800 and 1000 trials, then with its exact
// expectation) through calculate() beside the same series run straight on the core, in one
// run so that their ratio holds on a noisy machine.
//   taskset -c 1 build/bin/airduel_bench_command --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "command/calculate.h"
#include "exact/expectation.h"
#include "report/seriessizes.h"
#include "sim/trials.h"

namespace {

using namespace airduel;

Scenario initial() {
    Scenario s;
    const std::array<std::int32_t, 7> v{200, 2, 3, 1000, 10, 3, 1400};
    for (int i = 0; i < Scenario::kFieldCount; ++i) s.field(i) = v[static_cast<std::size_t>(i)];
    return s;
}

void CalculateOnTheCore(benchmark::State& state) {
    const Scenario s = initial();
    for (auto _ : state) {
        EngagementState st;
        PcgSource source(7);
        for (std::int32_t n : kSeriesSizes) benchmark::DoNotOptimize(runTrialSeries(s, st, source, n));
    }
}
BENCHMARK(CalculateOnTheCore)->Unit(benchmark::kMicrosecond);

void CalculateThroughTheCommand(benchmark::State& state) {
    const CalculateRequest request{initial(), {kSeriesSizes.begin(), kSeriesSizes.end()}, ShareMethod::Trials, 7};
    for (auto _ : state) benchmark::DoNotOptimize(calculate(request));
}
BENCHMARK(CalculateThroughTheCommand)->Unit(benchmark::kMicrosecond);

void BothOnTheCore(benchmark::State& state) {
    const Scenario s = initial();
    for (auto _ : state) {
        EngagementState st;
        PcgSource source(7);
        benchmark::DoNotOptimize(expectCommand(s, st, kSeriesSizes));
        benchmark::DoNotOptimize(launchSchedule(s, st));
        for (std::int32_t n : kSeriesSizes) benchmark::DoNotOptimize(runTrialSeries(s, st, source, n));
    }
}
BENCHMARK(BothOnTheCore)->Unit(benchmark::kMicrosecond);

void BothThroughTheCommand(benchmark::State& state) {
    const CalculateRequest request{initial(), {kSeriesSizes.begin(), kSeriesSizes.end()}, ShareMethod::Both, 7};
    for (auto _ : state) benchmark::DoNotOptimize(calculate(request));
}
BENCHMARK(BothThroughTheCommand)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
