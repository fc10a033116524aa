// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultschart.h"

#include <QLocale>

#include <cmath>

#include "qtshared/openglprobe.h"
#include "report/percent.h"

namespace airduel {

std::unique_ptr<ResultsChart> makeBarsChart(QWidget* parent);
std::unique_ptr<ResultsChart> makeFlatChart(QWidget* parent);

std::unique_ptr<ResultsChart> makeResultsChart(QWidget* parent) {
    return openGlAvailable() ? makeBarsChart(parent) : makeFlatChart(parent);
}

QRectF clearOf(QRectF box, const QList<QRectF>& placed) {
    auto overlap = [](const QRectF& a, const QRectF& b) {
        return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
    };
    // Each move puts the box just above a box it meets, and boxes only move up, so as many
    // passes as there are boxes settle it.
    for (qsizetype pass = 0; pass <= placed.size(); ++pass) {
        bool moved = false;
        for (const QRectF& other : placed) {
            if (!overlap(box, other)) continue;
            const double gap = 1e-6 * (std::abs(other.top()) + box.height());
            box.moveTop(other.top() - box.height() - gap);
            moved = true;
        }
        if (!moved) break;
    }
    return box;
}

QString barMark(double value, const QLocale& locale) {
    return QString::fromStdString(markText(value, locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()));
}

}  // namespace airduel
