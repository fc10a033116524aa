// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter studies: the reference study (101 points x 100,000 trials on the initial
// inputs, batteryMissileRange 500:5000:45) on one and on two threads side by side, and the
// cost of cutting a point's series into slices.

#include <benchmark/benchmark.h>

#include "sim/random.h"
#include "study/study.h"
#include "study/studyrun.h"

using namespace airduel;

namespace {

Study referenceStudy() {
    Study s;
    s.base = Scenario{200, 2, 3, 1000, 10, 3, 1400};
    s.vary = {{6, rangeValues(500, 5000, 45)}};
    s.trials = 100000;
    s.seed = 1;
    return s;
}

void StudyOnThreads(benchmark::State& state) {
    const Study s = referenceStudy();
    StudyOptions o;
    o.threads = static_cast<int>(state.range(0));
    o.keepResults = false;
    for (auto _ : state) benchmark::DoNotOptimize(runStudy(s, o).done);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.pointCount()) * s.trials);
}
BENCHMARK(StudyOnThreads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// An exact map of 100 x 100 points: both missile ranges 500:5450:50, 10,000 trials a
// point, on one and on two threads.
void ExactMapOnThreads(benchmark::State& state) {
    Study s;
    s.base = Scenario{200, 2, 3, 1000, 10, 3, 1400};
    s.vary = {{3, rangeValues(500, 5450, 50)}, {6, rangeValues(500, 5450, 50)}};
    s.method = ShareMethod::Exact;
    StudyOptions o;
    o.threads = static_cast<int>(state.range(0));
    o.keepResults = false;
    for (auto _ : state) benchmark::DoNotOptimize(runStudy(s, o).done);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.pointCount()));
}
BENCHMARK(ExactMapOnThreads)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// An exact study of batteryMissileCount 1:1000 on one thread, on the inputs whose goal seek
// over that range cost the most (README, "Bounded cost on the worst inputs"): the work of a
// goal seek, without the process around it.
const Scenario kCountStudyInputs[] = {
    {-2147483647 - 1, 13246, 4, 999, 0, 1000, 21039},
    {1564538004, 975234, 998, -2365, 2147481450, 1000, -1504},
    {1733555266, 42556, 999, 149276, 2147475589, 344, -367},
    {4, 1153076, 31, -84757904, 1, 1000, 25073},
    {7514, 359793, 1000, 780079, 0, 999, 21946},
    {1980783628, 359793, 10, 77, 0, 1000, 21946},
};

void ExactCountStudy(benchmark::State& state) {
    Study s;
    s.base = kCountStudyInputs[state.range(0)];
    s.vary = {{5, rangeValues(1, 1000, 1)}};
    s.method = ShareMethod::Exact;
    if (state.range(1) == 1) s.trials = 2147483647;
    StudyOptions o;
    o.threads = 1;
    o.keepResults = false;
    for (auto _ : state) benchmark::DoNotOptimize(runStudy(s, o).done);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(s.pointCount()));
}
BENCHMARK(ExactCountStudy)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMillisecond);

// One point of the reference study (range 1400) as one call (0) and in adaptive slices (1).
void PointSlices(benchmark::State& state) {
    Study s = referenceStudy();
    s.vary = {{6, {1400}}};
    const SliceRule rule = state.range(0) == 0 ? SliceRule{s.trials, false} : SliceRule{};
    EngagementState st;
    for (auto _ : state) benchmark::DoNotOptimize(runPoint(s, 0, st, {}, rule));
    state.SetItemsProcessed(state.iterations() * s.trials);
}
BENCHMARK(PointSlices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
