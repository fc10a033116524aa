// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a study's chart as PNG or SVG and its points as CSV, by the windows' one file
// writer (ui/common/savefile.h), which says why a save failed.

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "study/study.h"

namespace airduel {

// A caption, when given, goes on a white strip under the view (and into the PNG's
// description and the SVG's <desc>).
void savePng(QWidget* view, const QString& path, const QString& caption = {});
void saveSvg(QWidget* view, const QString& path, const QString& title, const QString& caption = {});
// The batch program's rows, then base<Field> columns of the study's scenario and its seed.
std::string studyCsvWithInputs(const Study& study, const std::vector<PointResult>& points);
void saveCsv(const Study& study, const std::vector<PointResult>& points, const QString& path);

}  // namespace airduel
