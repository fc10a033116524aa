// SPDX-License-Identifier: GPL-3.0-or-later
#include "studycsv.h"

#include <optional>

#include "report/studytable.h"
#include "runinputs.h"

namespace airduel {

std::string studyCsvWithInputs(const Study& study, const std::vector<PointResult>& points, const Goal* goal) {
    // The batch program's rows, each followed by the scenario the study varies around and
    // its seed, so that a saved table says what it came from.
    auto withInputs = [](std::string row, const std::string& cells) {
        row.insert(row.size() - 1, cells);  // before the line break
        return row;
    };
    std::string text = withInputs(studyCsvHeader(study, goal != nullptr), inputsCsvHeader("base"));
    const std::string cells = inputsCsvCells(study.base, study.seed);
    std::optional<GoalTracker> tracker;
    if (goal) tracker.emplace(study, *goal);
    for (const PointResult& p : points)
        text += withInputs(studyCsvRow(study, p, tracker ? std::optional<bool>(tracker->add(p)) : std::nullopt), cells);
    return text;
}

}  // namespace airduel
