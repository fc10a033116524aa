// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a study's chart as PNG or SVG and its points as CSV, through fileio's writeFile
// (a regular file only; a write that fails part-way leaves the file empty). Any failure
// raises an error whose message is «Не удалось записать файл «<path>»: <reason>.».

#include <QString>
#include <QWidget>

#include <vector>

#include "study/study.h"

namespace airduel {

void savePng(QWidget* view, const QString& path);
void saveSvg(QWidget* view, const QString& path, const QString& title);
void saveCsv(const Study& study, const std::vector<PointResult>& points, const QString& path);
// Any other text the windows save, by the same writer.
void saveBytes(const QString& path, const QByteArray& bytes);

}  // namespace airduel
