// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the charts of one measure share: an input axis fitted to the values shown, and a
// target drawn across the plot.

#include <QColor>
#include <QString>

class QChart;
class QLineSeries;
class QValueAxis;

namespace airduel {

// Round bounds close to the values from `low` to `high`: multiples of a whole step of 1, 2,
// 2.5 or 5 times a power of ten, at most `mostSteps` steps apart, the closest such bounds
// (700…2800 gets 500…3000, not 0…3000), with at least four steps where equally close ones
// allow (1…1000 gets 0…1000 in steps of 250). A single value gets one either side.
struct AxisRange {
    double low = 0, high = 1, step = 1;
    int ticks() const;
};
AxisRange fittedRange(double low, double high, int mostSteps = 10);
void setFittedRange(QValueAxis* axis, double low, double high);

// A dashed line across the whole of `x` at `percent`, attached to both axes.
QLineSeries* addTargetLine(QChart* chart, QValueAxis* x, QValueAxis* y, double percent, const QColor& colour,
                           const QString& name);

}  // namespace airduel
