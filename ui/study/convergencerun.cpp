// SPDX-License-Identifier: GPL-3.0-or-later
#include "convergencerun.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "scenariotext/refusal.h"
#include "sim/floaterror.h"
#include "sim/random.h"
#include "sim/trials.h"
#include "ui/common/exactfigures.h"

namespace airduel {

// Runs one long series of trials and records the running tally at roughly logarithmic steps,
// beside the exact expected counts where there are any. convergenceCheckpoints() chooses the trial
// counts, and runConvergence() walks them in rising order with one random source, one state and
// one tally, so a point includes the trials of the points before it. A stop, a FloatError or a
// refused scenario is noted in the returned run, which keeps the points gathered until then.
std::vector<std::int32_t> convergenceCheckpoints(std::int32_t trials, int count) {
    std::vector<std::int32_t> at;
    if (trials < 1) return at;
    const double top = std::log(static_cast<double>(trials));
    for (int i = 0; i < count; ++i) {
        // For 1000 trials and a count of 4 this gives 1, 10, 100 and 1000. The max() avoids
        // dividing by zero when count is 1.
        const double n = std::round(std::exp(top * i / std::max(1, count - 1)));
        const auto v = static_cast<std::int32_t>(std::clamp(n, 1.0, static_cast<double>(trials)));
        // Rounding repeats small values, and only a strictly larger one is kept, so the list has
        // no duplicates.
        if (at.empty() || v > at.back()) at.push_back(v);
    }
    // Needed when count is 1, which yields just the value 1. count must be at least 1, since
    // back() needs an entry.
    if (at.back() != trials) at.push_back(trials);
    return at;
}

ConvergenceRun runConvergence(const Scenario& s, std::int32_t trials, std::uint64_t seed, std::stop_token stop,
                              const std::function<void(std::int32_t)>& done) {
    using Clock = std::chrono::steady_clock;
    // Calls of a few milliseconds keep a stop request waiting no longer than that.
    constexpr auto kSliceTarget = std::chrono::milliseconds(4);
    ConvergenceRun run;
    EngagementState state;
    PcgSource source(seed);
    std::array<std::int32_t, 5> counts{};
    std::int32_t finished = 0, slice = 64;
    try {
        std::optional<TrialExpectation> exact;
        exact.emplace(s, EngagementState{}, stop);
        run.canFail = exact->canFailWithin(trials);
        run.faultProbability = exact->failureProbability(trials, stop);
        for (const std::int32_t target : convergenceCheckpoints(trials)) {
            while (finished < target) {
                if (stop.stop_requested()) {
                    run.stopped = true;
                    return run;
                }
                // Cut at the checkpoint so that the tally is exact there: with slice 64, 10 trials
                // finished and target 15, n is 5.
                const std::int32_t n = std::min(slice, target - finished);
                const auto start = Clock::now();
                const auto tally = groupCounts(runTrialSeries(s, state, source, n), n);
                for (std::size_t g = 0; g < counts.size(); ++g) counts[g] += tally[g];
                finished += n;
                if (done) done(finished);
                const auto took = Clock::now() - start;
                // Under 2 ms the slice doubles, over 8 ms it halves, and in between it stays.
                if (took < kSliceTarget / 2 && slice < (1 << 24)) slice *= 2;
                else if (took > kSliceTarget * 2 && slice > 1) slice /= 2;
            }
            ConvergencePoint p;
            p.trials = target;
            p.counts = counts;
            if (const auto e = exact->countsWithin(target, stop)) p.expected = groupCounts(*e);
            run.points.push_back(p);
        }
    } catch (const ExactStopped&) {
        run.stopped = true;
    } catch (const FloatError& e) {
        run.error = e.what();
    } catch (const ScenarioRefused& e) {
        run.error = refusalText(e);
    }
    return run;
}

}  // namespace airduel
