// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyexport.h"

#include "ui/common/savefile.h"
#include "ui/common/studycsv.h"

namespace airduel {

void saveCsv(const Study& study, const std::vector<PointResult>& points, const QString& path) {
    saveBytes(path, QByteArray::fromStdString(studyCsvWithInputs(study, points)));
}

}  // namespace airduel
