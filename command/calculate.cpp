// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculate.h"

#include <algorithm>
#include <exception>

#include "exact/exactstopped.h"
#include "report/errortext.h"
#include "sim/trials.h"
#include "study/studyrun.h"

namespace airduel {

namespace {

// The long run's none is what the four leave of a whole trial; rounding can leave a crumb
// below zero (-2.6e-18 %), which no share is: held at 0 as each series' none is.
std::optional<ExpectedCounts> longRunShares(std::optional<ExpectedCounts> shares) {
    if (shares) shares->none = std::max(shares->none, 0.0L);
    return shares;
}

// A series cut into slices with a look at the stop between them, where a stop can come;
// one call otherwise (the counts are the same either way).
OutcomeTally runSeries(const Scenario& s, Engagement& e, std::int32_t trials, SeriesObserver* trace,
                       std::stop_token stop, bool& stopped) {
    if (trace) return runTrialSeries(s, e.state, e.source, trials, *trace);
    if (!stop.stop_possible()) return runTrialSeries(s, e.state, e.source, trials);
    const std::optional<OutcomeTally> tally = runSeriesSliced(s, e.state, e.source, trials, stop, SliceRule{1024, true});
    stopped = !tally;
    return tally.value_or(OutcomeTally{});
}

RunReport exactRun(const CalculateRequest& request, const EngagementState& start, std::stop_token stop) {
    RunReport report;
    report.inputs = request.scenario.values();
    report.method = ShareMethod::Exact;
    try {
        const CommandExpectation e = expectCommand(request.scenario, start, request.trials, stop);
        report.series.reserve(e.series.size());
        for (const SeriesExpectation& series : e.series) report.series.push_back({series.trials, {}, series});
        report.longRun = longRunShares(e.longRun);
        report.longRunOpenSequence = e.longRunOpenSequence;
        report.launchPlan = launchSchedule(request.scenario, start);
    } catch (const ExactStopped&) {
        report.series.clear();
        report.stopped = true;
    } catch (const ScenarioRefused&) {
        throw;
    } catch (const std::exception& e) {
        report.fault = e.what();
        report.error = errorBoxText(e.what());
    }
    return report;
}

}  // namespace

RunReport calculate(const CalculateRequest& request, Engagement& engagement, CalculateObserver* observer,
                    std::stop_token stop) {
    const Scenario& s = request.scenario;
    checkCapacity(s);  // before anything runs
    if (request.method == ShareMethod::Exact) return exactRun(request, engagement.state, stop);

    RunReport report;
    report.seed = request.seed;
    report.stream = request.stream;
    report.inputs = s.values();
    report.method = request.method;
    // Both: the expectation from the state as the series find it. One the core cannot work
    // out fails the first series as well, which reports it.
    std::optional<CommandExpectation> expectation;
    if (request.method == ShareMethod::Both) {
        try {
            expectation = expectCommand(s, engagement.state, request.trials, stop);
            report.launchPlan = launchSchedule(s, engagement.state);
            report.longRun = longRunShares(expectation->longRun);
            report.longRunOpenSequence = expectation->longRunOpenSequence;
        } catch (const ExactStopped&) {
            report.stopped = true;
            return report;
        } catch (const std::exception&) {
            expectation.reset();
        }
    }
    report.series.reserve(request.trials.size());
    if (observer) observer->starting(report);
    for (std::size_t i = 0; i < request.trials.size(); ++i) {
        SeriesResult r{request.trials[i], {}, expectation ? std::optional(expectation->series[i]) : std::nullopt};
        SeriesObserver* trace = observer ? observer->seriesStarting(i, r.trials) : nullptr;
        try {
            r.tally = runSeries(s, engagement, r.trials, trace, stop, report.stopped);
        } catch (const std::exception& e) {
            report.fault = e.what();
            report.error = errorBoxText(e.what());
            report.faultSeries = i;
            break;
        }
        if (report.stopped) break;
        report.series.push_back(r);
        if (observer && !observer->seriesDone(i, report.series.back())) break;
    }
    return report;
}

RunReport calculate(const CalculateRequest& request, CalculateObserver* observer, std::stop_token stop) {
    Engagement engagement = request.stream ? Engagement(request.seed, *request.stream) : Engagement(request.seed);
    return calculate(request, engagement, observer, stop);
}

ExactFigures exactFigures(const Scenario& s, const EngagementState& start, std::span<const std::int32_t> sizes,
                          std::stop_token stop) {
    ExactFigures f;
    try {
        f.expectation = expectCommand(s, start, sizes, stop);
        f.plan = launchSchedule(s, start);
    } catch (const ExactStopped&) {
        return {};  // nobody waits for these figures any more
    } catch (const std::exception& e) {
        f.error = e.what();
    }
    return f;
}

}  // namespace airduel
