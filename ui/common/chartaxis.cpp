// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartaxis.h"

#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace airduel {

int AxisRange::ticks() const { return static_cast<int>(std::lround((high - low) / step)) + 1; }

AxisRange fittedRange(double low, double high, int mostSteps) {
    if (high < low) std::swap(low, high);
    if (high == low) return {low - 1, high + 1, 1};
    // Of the round steps that need at most mostSteps steps, the one whose bounds lie closest
    // to the values; of equally close ones, the coarsest that still gives four steps (0…1000
    // in steps of 250, not one step of 1000), failing that the coarsest.
    AxisRange best{std::floor(low), std::ceil(high), 0};
    double bestSlack = INFINITY;
    bool bestFew = true;
    const double first = std::pow(10.0, std::floor(std::log10((high - low) / mostSteps)));
    for (double power = first; power <= first * 1000; power *= 10) {
        for (const double unit : {1.0, 2.0, 2.5, 5.0}) {
            const double step = unit * power;
            if (step < 1 || step != std::floor(step)) continue;  // whole numbers only
            const double from = std::floor(low / step) * step, to = std::ceil(high / step) * step;
            if ((to - from) / step > mostSteps + 1e-9) continue;
            const double slack = (low - from) + (to - high);
            const bool few = (to - from) / step < 4 - 1e-9;
            if (slack < bestSlack || (slack == bestSlack && (bestFew || !few))) {
                best = {from, to, step};
                bestSlack = slack;
                bestFew = few;
            }
        }
    }
    if (best.step == 0) best.step = best.high - best.low;
    return best;
}

void setFittedRange(QValueAxis* axis, double low, double high) {
    const AxisRange r = fittedRange(low, high);
    axis->setRange(r.low, r.high);
    axis->setTickCount(r.ticks());
}

QLineSeries* addTargetLine(QChart* chart, QValueAxis* x, QValueAxis* y, double percent, const QColor& colour,
                           const QString& name) {
    auto* line = new QLineSeries;
    line->setObjectName(name);
    line->setPen(QPen(colour, 1.5, Qt::DashLine));
    line->append(x->min(), percent);
    line->append(x->max(), percent);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
    return line;
}

}  // namespace airduel
