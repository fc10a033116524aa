// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's chart or map saved as PNG or SVG by the windows' one file writer. A caption,
// when given, goes on a white strip under the view (and into the PNG's description and the
// SVG's <desc>), so that a picture handed on says what it shows.

#include <QString>
#include <QWidget>

namespace airduel {

void savePng(QWidget* view, const QString& path, const QString& caption = {});
void saveSvg(QWidget* view, const QString& path, const QString& title, const QString& caption = {});

}  // namespace airduel
