// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyexport.h"

#include "report/studytable.h"
#include "ui/common/runinputs.h"
#include "ui/common/savefile.h"

namespace airduel {

std::string studyCsvWithInputs(const Study& study, const std::vector<PointResult>& points) {
    // The batch program's rows, each followed by the scenario the study varies around and
    // its seed, so that a saved table says what it came from.
    auto withInputs = [](std::string row, const std::string& cells) {
        row.insert(row.size() - 1, cells);  // before the line break
        return row;
    };
    std::string text = withInputs(studyCsvHeader(study), inputsCsvHeader("base"));
    const std::string cells = inputsCsvCells(study.base, study.seed);
    for (const PointResult& p : points) text += withInputs(studyCsvRow(study, p), cells);
    return text;
}

void saveCsv(const Study& study, const std::vector<PointResult>& points, const QString& path) {
    saveBytes(path, QByteArray::fromStdString(studyCsvWithInputs(study, points)));
}

}  // namespace airduel
