// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch program's JSON report of a run (--format json): the seed, the inputs, each
// finished series with its counts, shares and 95 % intervals, and the error that ended the
// run early. One document on one line, written once the run has ended.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exact/expectation.h"
#include "exact/launchschedule.h"
#include "sim/outcome.h"
#include "sim/scenario.h"

namespace airduel {

struct SeriesResult {
    std::int32_t trials = 0;
    OutcomeTally tally;
    std::optional<SeriesExpectation> expected;  // with --method exact or both
};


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
};

// The document, ended by a line feed. With the default method it is the trials' report
// alone; exact leaves out the draws (no seed, counts, shares or intervals of trials) and
// both adds the expectation to them. Members are sorted by name; every real is written
// in a form that reads back as the same double.
std::string jsonReport(const RunReport& run);

}  // namespace airduel
