// SPDX-License-Identifier: GPL-3.0-or-later
#include "pageparts.h"

#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <algorithm>

#include "pagewriter.h"
#include "scenariotext/fieldnames.h"
#include "ui/common/numbertext.h"

namespace airduel {

// Joins a scenario's fields into one line and fits fixed-size drawings onto a page: viewPicture
// chooses a height, and PageWriter calls back through paintView into paintScaled with the
// rectangle it set aside.
QString inputsLine(const Scenario& s) {
    QStringList inputs;
    for (int i = 0; i < Scenario::kFieldCount; ++i)
        inputs << QStringLiteral("%1: %2").arg(QString::fromUtf8(fieldCaption(i)), wholeText(s.values()[static_cast<std::size_t>(i)]));
    return inputs.join(QStringLiteral("; "));
}

void paintScaled(QPainter& p, const QRectF& target, const QSizeF& size, const std::function<void(QPainter&)>& paint) {
    // The smaller ratio keeps the shape: 800 by 400 into 510 by 200 scales by 0.5, leaving 55
    // points each side.
    const double scale = std::min(target.width() / size.width(), target.height() / size.height());
    p.save();
    p.translate(target.topLeft() + QPointF((target.width() - size.width() * scale) / 2, 0));
    p.scale(scale, scale);
    paint(p);
    p.restore();
}

void paintView(QPainter& p, const QRectF& target, QWidget* view) {
    paintScaled(p, target, view->size(), [view](QPainter& painter) {
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    });
}

void viewPicture(PageWriter& w, QWidget* view, double below) {
    // With `below` at zero or more, this height fits the room left, so picture() stays on the
    // current page.
    w.picture([view](QPainter& p, const QRectF& r) { paintView(p, r, view); },
              std::min(w.width() * view->height() / std::max(1, view->width()), w.left() - below));
}

}  // namespace airduel
