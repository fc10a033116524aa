// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyexport.h"

#include "ui/common/savefile.h"
#include "ui/common/studycsv.h"

namespace airduel {

// Streams the study's points to the file as CSV, with the writer fetching each result by index
// through a callback.
void saveCsv(const Study& study, const StudyPoints& points, const QString& path) {
    saveStream(path, [&](const std::function<void(std::string_view)>& write) {
        const PointList<PointResult> list = pointList(points);
        writeStudyCsvWithInputs(study, list.size(), [&list](std::size_t n) { return list[n]; }, write);
    });
}

}  // namespace airduel
