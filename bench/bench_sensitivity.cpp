// SPDX-License-Identifier: GPL-3.0-or-later
// Which input matters most, timed: the tornado of the seven inputs on the initial inputs
// (15 exact evaluations, on one thread and on two), and Sobol indices of all seven over
// ±50 % ranges from N = 4096 base samples (36,864 evaluations) with 1000 bootstrap
// resamples, on two threads; and the bootstrap alone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <stop_token>

#include "exact/exactstopped.h"

#include "sensitivity/sobol.h"
#include "sensitivity/tornado.h"

using namespace airduel;

namespace {

const Scenario kInitial{200, 2, 3, 1000, 10, 3, 1400};

void Tornado7(benchmark::State& state) {
    TornadoSettings settings;
    settings.base = kInitial;
    EvaluationOptions options;
    options.threads = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(runTornado(settings, options));
}
BENCHMARK(Tornado7)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

SobolSettings allSeven(std::size_t samples) {
    SobolSettings s;
    s.base = kInitial;
    s.ranges = {{0, 100, 300}, {1, 1, 3}, {2, 1, 5}, {3, 500, 1500}, {4, 5, 15}, {5, 1, 5}, {6, 700, 2100}};
    s.samples = samples;
    s.seed = 1;
    return s;
}

void SobolSeven(benchmark::State& state) {
    const SobolSettings settings = allSeven(static_cast<std::size_t>(state.range(0)));
    EvaluationOptions options;
    options.threads = 2;
    for (auto _ : state) benchmark::DoNotOptimize(runSobol(settings, options));
    state.counters["evaluations"] = static_cast<double>(settings.evaluations());
}
BENCHMARK(SobolSeven)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void SobolBootstrap(benchmark::State& state) {
    SobolSettings settings = allSeven(4096);
    settings.bootstrap = 0;
    const Sobol sobol = runSobol(settings);
    for (auto _ : state) benchmark::DoNotOptimize(sobolIndices(sobol.percent, 7, 4096, 1000, 1));
}
BENCHMARK(SobolBootstrap)->Unit(benchmark::kMillisecond)->UseRealTime();

// «Отмена» in a large run's first phase (the design and its repeated scenarios, before any
// evaluation): the time from the stop request to the run's end, N = 100,000 of all seven
// (900,000 evaluations), the stop asked for at the first report past the given share of the
// phase. The run is timed only from the request.
void SobolStopInFirstPhase(benchmark::State& state) {
    const SobolSettings settings = allSeven(100000);
    const std::size_t stopAt = 2 * settings.evaluations() * static_cast<std::size_t>(state.range(0)) / 100;
    for (auto _ : state) {
        std::stop_source stop;
        EvaluationOptions options;
        options.stop = stop.get_token();
        std::chrono::steady_clock::time_point asked{};
        options.preparing = [&](std::size_t done, std::size_t) {
            if (done >= stopAt && !stop.stop_requested()) {
                asked = std::chrono::steady_clock::now();
                stop.request_stop();
            }
        };
        try {
            runSobol(settings, options);
        } catch (const ExactStopped&) {
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    }
}
BENCHMARK(SobolStopInFirstPhase)->Arg(10)->Arg(60)->Arg(95)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
BENCHMARK_MAIN();
