// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a study's chart as PNG or SVG and its points as CSV. Each file is written whole
// or not at all (QSaveFile); any failure raises «Ошибка записи в файл '<path>': <reason>».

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
