// SPDX-License-Identifier: GPL-3.0-or-later
#include "studycsv.h"

#include <optional>

#include "report/studytable.h"
#include "runinputs.h"

namespace airduel {

void writeStudyCsvWithInputs(const Study& study, std::size_t count, const std::function<PointResult(std::size_t)>& point,
                             const std::function<void(std::string_view)>& write, const Goal* goal) {
    // The batch program's rows, each followed by the scenario the study varies around and
    // its seed, so that a saved table says what it came from.
    auto withInputs = [](std::string row, const std::string& cells) {
        row.insert(row.size() - 1, cells);  // before the line break
        return row;
    };
    write(withInputs(studyCsvHeader(study, goal != nullptr), inputsCsvHeader("base")));
    const std::string cells = inputsCsvCells(study.base, study.seed);
    std::optional<GoalTracker> tracker;
    if (goal) tracker.emplace(study, *goal);
    for (std::size_t n = 0; n < count; ++n) {
        const PointResult p = point(n);
        write(withInputs(studyCsvRow(study, p, tracker ? std::optional<bool>(tracker->add(p)) : std::nullopt), cells));
    }
}

std::string studyCsvWithInputs(const Study& study, const std::vector<PointResult>& points, const Goal* goal) {
    std::string text;
    writeStudyCsvWithInputs(
        study, points.size(), [&points](std::size_t n) { return points[n]; },
        [&text](std::string_view piece) { text += piece; }, goal);
    return text;
}

}  // namespace airduel
