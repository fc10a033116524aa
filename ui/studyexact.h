// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact figures of a study's points: each point's one series on a fresh state, computed
// without a draw on threads of their own, as the trials are.

#include <QLocale>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "exact/expectation.h"
#include "study/study.h"

namespace airduel {

// How a study's points are computed.
enum class StudyMethod { Trials, Exact, Both };

struct ExactPoint {
    std::size_t index = 0;
    SeriesExpectation series;  // counts empty where the series can fail or is unknown
    std::string error;         // the refusal or fault before the first trial; empty when none

    bool failed() const { return !error.empty() || !series.counts; }
    // Share of group 0-4 in percent; empty when failed.
    std::optional<double> share(int group) const;
};

// Point `index` of the study, as `airduel-cli --method exact` computes it.
ExactPoint exactPoint(const Study& study, std::size_t index);

// Every point, on up to `threads` threads (0: every core); `pointDone` is called from the
// worker threads, one call at a time. Stops between points at a stop request; the points
// finished come back in index order.
std::vector<ExactPoint> runExactStudy(const Study& study, std::stop_token stop = {},
                                      std::function<void()> pointDone = {}, unsigned threads = 0);

// The study's CSV (report/studytable.h) with the exact figures after the trials' columns:
// each group's expected percentage ("<outcome>Expected", "noneExpected", empty where the
// series can fail or is unknown) and the fault probability. A point without trials leaves
// their columns empty.
std::string exactStudyCsv(const Study& study, const std::vector<PointResult>& points,
                          const std::vector<ExactPoint>& exact);

// What hovering over a point adds about its exact figures.
QStringList exactPointLines(const ExactPoint& p, const QLocale& locale);

}  // namespace airduel
