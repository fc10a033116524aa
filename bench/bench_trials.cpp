// SPDX-License-Identifier: GPL-3.0-or-later
// Trials per second of runTrialSeries (the series the programs run, compiled in
// sim/series.cpp), and whole Calculates (400 + 800 + 1000 trials) on
// adversarial inputs.

#include <benchmark/benchmark.h>

#include "sim/random.h"
#include "report/seriessizes.h"
#include "sim/trials.h"

using namespace airduel;

namespace {

struct Named {
    const char* name;
    Scenario s;
};

// A row's position is its benchmark argument: TrialsPerSecond/4 runs
// thousandMissilesInitialRanges. The range at the registration below, 0 to 5, has to follow the
// number of rows, or an added row is never timed.
const Named kScenarios[] = {
    {"initial", {200, 2, 3, 1000, 10, 3, 1400}},
    {"aircraftOutranges", {300, 4, 3, 3000, 4, 3, 2700}},
    {"thousandMissesEachSide", {1, 0, 1000, 2147483647, 0, 1000, 2147483000}},
    {"slowApproach", {1, 3, 50, 1000, 7, 50, 30000}},
    {"thousandMissilesInitialRanges", {200, 2, 1000, 1000, 10, 1000, 1400}},
    {"thousandSureMissesEachSide", {1, 1, 1000, 2147483646, 1, 1000, 2147483647}},
};

void TrialsPerSecond(benchmark::State& state) {
    const Scenario& s = kScenarios[state.range(0)].s;
    state.SetLabel(kScenarios[state.range(0)].name);
    // State and source live outside the timed loop, so their construction is not measured and an
    // iteration draws on from where the one before left the generator, rather than repeating the
    // same random numbers.
    EngagementState st;
    PcgSource source(1);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(runTrialSeries(s, st, source, 1000));
        } catch (const std::exception&) {
        }
    }
    // An iteration counts as 1000 items, the series size passed above, so items per second read as
    // trials per second; the two numbers must change together.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(TrialsPerSecond)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// One whole Calculate; the inputs are among the slowest that the adversarial search found.
const Named kAdversarial[] = {
    {"bothSidesThousandMisses", {1, 0, 1000, 2147483647, 0, 1000, 2147483000}},
    {"batteryJumpsBack", {1, 2147483647, 1, 0, -2147483647, 1000, 2147483647}},
    {"searchWorst", {-1982324855, 62, 1000, -2147483647, 2, 1000, 664213481}},
    {"previousSearchWorst", {-35, -47, 947, -2131074396, -76, 1000, 2099488081}},
};

void WholeCalculate(benchmark::State& state) {
    const Scenario& s = kAdversarial[state.range(0)].s;
    state.SetLabel(kAdversarial[state.range(0)].name);
    EngagementState st;
    PcgSource source(1);
    for (auto _ : state) {
        // The try sits inside this loop, so a series that ends in an exception does not keep the
        // remaining sizes from running on the same state and source.
        for (std::int32_t n : kSeriesSizes) {
            try {
                benchmark::DoNotOptimize(runTrialSeries(s, st, source, n));
            } catch (const std::exception&) {
            }
        }
    }
}
BENCHMARK(WholeCalculate)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
