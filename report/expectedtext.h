// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact expectation of a command as the batch program writes it beside (or instead of)
// the trials' estimate: text lines, CSV rows and the distance of an estimate from it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exact/expectation.h"
#include "measures/outcomes.h"
#include "sim/outcome.h"

namespace airduel {

// (count - expected) / sqrt(n p (1 - p)), p = expected / n: how many standard errors an
// estimate lies from the exact share; empty where p is 0 or 1 or there are no trials.
std::optional<double> standardScore(std::int64_t count, std::int32_t trials, long double expected);

// A share in percent with three decimals and the given decimal symbol.
std::string expectedPercentText(long double percent, const std::string& decimal);

// A series computed exactly: its header, the four outcome lines and the line of trials
// counted nowhere, as the results list words them; or, where the series can fault, the
// header and the probability that the command has failed by its end.
std::vector<std::string> exactReportLines(const SeriesExpectation& e, const std::string& decimal);
// The line under a series' six report lines with its exact shares and how far each
// estimate lies from them.
std::string expectationLine(const SeriesExpectation& e, const OutcomeTally& tally, const std::string& decimal);
// What the scores in those lines mean, said once under them.
std::string scoreNote();
// "1) 0.000% 2) 1.309% 3) 85.176% 4) 0.576%; не засчитано 12.939%", or where the series can
// fault the probability that the command has failed by its end.
std::string exactSharesText(const SeriesExpectation& e, const std::string& decimal);
// Why exact shares are unknown: battery missile `missile`'s hit times did not come back to a
// value they had within TrialExpectation::kOrbitBound hits.
std::string openSequenceText(std::int32_t missile);
// The shares a very long run settles on, or that they are not known (and, given the missile
// whose sequence did not close, why).
std::string longRunLine(const std::optional<ExpectedCounts>& shares, const std::string& decimal,
                        std::int32_t openSequence = 0);

// CSV. Exact: "series,trials,outcome,expectedCount,expectedPercent,faultProbability", five
// rows a series and five "longRun" rows. Both: the trials' columns, then expectedCount,
// expectedPercent, z and faultProbability, five rows a series.
std::string exactCsvHeader();
std::string exactCsvRows(int seriesIndex, const SeriesExpectation& e);
std::string longRunCsvRows(const std::optional<ExpectedCounts>& shares);
std::string bothCsvHeader();
std::string bothCsvRows(int seriesIndex, const OutcomeTally& tally, const SeriesExpectation& e);

}  // namespace airduel
