// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact figures of a study's points as the window shows them: each point's one series on
// a fresh state, computed without a draw by the study core.

#include <QLocale>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "exact/expectation.h"
#include "measures/measures.h"
#include "study/study.h"

namespace airduel {

struct ExactPoint {
    std::size_t index = 0;
    SeriesExpectation series;  // counts empty where the series can fail or is unknown
    std::string error;         // the refusal or fault before the first trial; empty when none

    bool failed() const { return !error.empty() || !series.counts; }
    // Share of group 0-4 in percent; empty when failed.
    std::optional<double> share(int group) const;
    // A measure's share in percent; empty when failed.
    std::optional<double> share(Measure m) const;
};

// Point `index` of the study, as `airduel-cli --method exact` computes it.
ExactPoint exactPoint(const Study& study, std::size_t index);

// The exact figures a point of a study run with the exact or both method carries.
ExactPoint exactPointOf(const PointResult& point);

// What hovering over a point adds about its exact figures: the chosen measure first where
// it is a group of two, then the four outcomes and the uncounted share.
QStringList exactPointLines(const ExactPoint& p, const QLocale& locale, std::optional<Measure> chosen = std::nullopt);

}  // namespace airduel
