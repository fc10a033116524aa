// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the reports' pages share beyond the writer: the inputs in a line, and a view or a
// drawing of a fixed size scaled onto the page.

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

#include "sim/scenario.h"

class QPainter;
class QWidget;

namespace airduel {

class PageWriter;

// "Скорость самолета: 200; …": the seven inputs under their captions, in the reader's numbers.
QString inputsLine(const Scenario& s);

// `paint` draws on `size` from its top left corner; it is scaled into `target`, centred across it.
void paintScaled(QPainter& p, const QRectF& target, const QSizeF& size, const std::function<void(QPainter&)>& paint);
// `view` as it stands on screen, scaled into `target`.
void paintView(QPainter& p, const QRectF& target, QWidget* view);
// `view` across the page, as tall as its shape asks and the page leaves room for (with
// `below` points kept free under it).
void viewPicture(PageWriter& w, QWidget* view, double below = 50);

}  // namespace airduel
