// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calculate: trial series run in order on one engagement state, with their exact
// expectation and the launch plan beside them where asked. The batch program's run, the
// Python module's run() and exact(), and the window's «Вычислить» are this one command.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "exact/expectation.h"
#include "exact/launchschedule.h"
#include "report/seriessizes.h"
#include "sim/engagement.h"
#include "sim/launchevent.h"
#include "sim/outcome.h"
#include "sim/random.h"
#include "sim/scenario.h"

namespace airduel {

struct SeriesResult {
    std::int32_t trials = 0;
    OutcomeTally tally;
    std::optional<SeriesExpectation> expected = std::nullopt;  // with the exact or both method
};

struct CalculateRequest {
    Scenario scenario;
    std::vector<std::int32_t> trials{kSeriesSizes.begin(), kSeriesSizes.end()};
    ShareMethod method = ShareMethod::Trials;
    // The random source of a fresh engagement (calculate() without one of its own).
    std::uint64_t seed = 0;
    std::optional<std::uint64_t> stream = std::nullopt;
};

// What a Calculate gives. With the exact method the draws are left out (no seed, counts or
// intervals); with both, the expectation sits beside each series' counts.
struct RunReport {
    std::uint64_t seed = 0;
    std::optional<std::uint64_t> stream;  // only when the run drew from a chosen stream
    std::array<std::int32_t, Scenario::kFieldCount> inputs{};
    std::vector<SeriesResult> series;  // the finished ones, in run order
    std::optional<std::string> error;  // as the error box shows it
    ShareMethod method = ShareMethod::Trials;
    std::optional<ExpectedCounts> longRun;  // exact and both: the long-run shares, where known
    std::int32_t longRunOpenSequence = 0;   // where they are not: the missile whose sequence did not close
    std::optional<LaunchSchedule> launchPlan;  // exact and both: each side's launches in a trial
    // How the run ended early, if it did: the fault's own message (error holds its box
    // text) and the series it ended, or a stop request.
    std::optional<std::string> fault;
    std::size_t faultSeries = 0;
    bool stopped = false;
};
using CalculateResult = RunReport;

// The window keeps one engagement from Calculate to Calculate: the state carries over,
// and the random source goes on where it stopped.
struct Engagement {
    EngagementState state;
    PcgSource source;
    explicit Engagement(std::uint64_t seed) : source(seed) {}
    Engagement(std::uint64_t seed, std::uint64_t stream) : source(seed, stream) {}
};

// Sees a Calculate as it goes, on the thread that runs it.
class CalculateObserver {
public:
    virtual ~CalculateObserver() = default;
    // Once the expectation (with both) is worked out and before the first series runs.
    virtual void starting(const RunReport& /*report*/) {}
    // Before series `index` runs; what it returns sees every launch of that series (a trace).
    virtual SeriesObserver* seriesStarting(std::size_t /*index*/, std::int32_t /*trials*/) { return nullptr; }
    // After it; false ends the Calculate there (nobody reads on).
    virtual bool seriesDone(std::size_t /*index*/, const SeriesResult&) { return true; }
};

// Runs the request's series on `engagement`. A scenario with more missiles than the state
// holds is refused before anything runs (ScenarioRefused). A floating-point fault ends the
// run at its series: the finished series stay, `fault`/`error` say why. A stop request is
// seen between slices of a few milliseconds (not while a series is traced).
RunReport calculate(const CalculateRequest& request, Engagement& engagement, CalculateObserver* observer = nullptr,
                    std::stop_token stop = {});
// The same on a fresh engagement from the request's seed and stream.
RunReport calculate(const CalculateRequest& request, CalculateObserver* observer = nullptr, std::stop_token stop = {});

// A command's exact figures from a copy of the state it starts on, as the window works
// them out beside its trials; empty (with the reason) when the core refuses them.
struct ExactFigures {
    std::optional<CommandExpectation> expectation;
    std::optional<LaunchSchedule> plan;  // each side's launches in a trial, with the expectation
    std::string error;
};
// A stop request ends the work early; the figures are then empty with no error.
ExactFigures exactFigures(const Scenario& s, const EngagementState& start, std::span<const std::int32_t> sizes,
                          std::stop_token stop = {});

// Series k of the figures; null when there is none.
inline const SeriesExpectation* exactSeries(const ExactFigures& f, std::size_t k) {
    return f.expectation && k < f.expectation->series.size() ? &f.expectation->series[k] : nullptr;
}

}  // namespace airduel
