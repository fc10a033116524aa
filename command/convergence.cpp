// SPDX-License-Identifier: GPL-3.0-or-later
#include "convergence.h"

#include <algorithm>
#include <cmath>

#include "scenariotext/refusal.h"
#include "sim/floaterror.h"
#include "sim/random.h"
#include "measures/outcomes.h"
#include "study/studyrun.h"

namespace airduel {

// Runs one trial series in stretches that end at log-spaced checkpoints, and sets the exact
// expected counts beside the running counts at each. Before rounding the checkpoints grow by a
// constant factor: 1000 trials with a count of 4 give 1, 10, 100, 1000. State, random source and
// counts carry over from stretch to stretch, so the stretches must run in ascending order.
std::vector<std::int32_t> convergenceCheckpoints(std::int32_t trials, int count) {
    std::vector<std::int32_t> at;
    if (trials < 1) return at;
    const double top = std::log(static_cast<double>(trials));
    for (int i = 0; i < count; ++i) {
        const double n = std::round(std::exp(top * i / std::max(1, count - 1)));
        const auto v = static_cast<std::int32_t>(std::clamp(n, 1.0, static_cast<double>(trials)));
        // Rounding repeats small values at the dense lower end; skipping them keeps the list
        // strictly increasing.
        if (at.empty() || v > at.back()) at.push_back(v);
    }
    if (at.back() != trials) at.push_back(trials);
    return at;
}

ConvergenceRun runConvergence(const Scenario& s, std::int32_t trials, std::uint64_t seed, std::stop_token stop,
                              const std::function<void(std::int32_t)>& done) {
    ConvergenceRun run;
    EngagementState state;
    PcgSource source(seed);
    std::array<std::int32_t, 5> counts{};
    std::int32_t finished = 0;
    SeriesSlicer slicer(SliceRule{64, true});
    try {
        std::optional<TrialExpectation> exact;
        // Built from its own fresh state before the first trial, so a refusal or stop here returns
        // no points.
        exact.emplace(s, EngagementState{}, stop);
        run.canFail = exact->canFailWithin(trials);
        run.faultProbability = exact->failureProbability(trials, stop);
        for (const std::int32_t target : convergenceCheckpoints(trials)) {
            const std::int32_t before = finished;
            const std::optional<OutcomeTally> tally = slicer.run(s, state, source, target - before, stop,
                                                                 [&](std::int32_t n) {
                                                                     // n counts from the start of this stretch, so the
                                                                     // earlier trials are added back.
                                                                     finished = before + n;
                                                                     if (done) done(finished);
                                                                 });
            // The unfinished stretch adds no point; those before it are returned.
            if (!tally) {
                run.stopped = true;
                return run;
            }
            const auto five = countedOrder(*tally, target - before);
            // Each tally covers only its own stretch: with checkpoints 10 and 100, the second adds
            // 90 trials to the first 10.
            for (std::size_t g = 0; g < five.size(); ++g) counts[g] += static_cast<std::int32_t>(five[g]);
            ConvergencePoint p;
            p.trials = target;
            p.counts = counts;
            if (const auto e = exact->countsWithin(target, stop)) p.expected = expectedOrder(*e);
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
