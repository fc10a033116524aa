// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a study's points as CSV, by the windows' one file writer (ui/common/savefile.h),
// which says why a save failed; its pictures go as every window's (ui/common/pictureexport.h).

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "study/study.h"
#include "study/studypoints.h"
#include "ui/common/pictureexport.h"
#include "ui/common/studycsv.h"

namespace airduel {

// Row by row: the table of 10^6 points is hundreds of megabytes.
void saveCsv(const Study& study, const StudyPoints& points, const QString& path);

}  // namespace airduel
