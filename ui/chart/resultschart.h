// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results chart behind a small interface: three rows of four bars, one row per trial
// series. The window talks only to this, so the drawing component can change in one file.

#include <QColor>
#include <QRectF>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

namespace airduel {

// Rows 0, 1, 2: the 400-, 800- and 1000-trial series.
inline const std::array<QColor, 3> kSeriesColours = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(255, 255, 0)};

class ResultsChart {
public:
    virtual ~ResultsChart() = default;
    virtual QWidget* widget() = 0;
    // Removes every bar of all three rows.
    virtual void clear() = 0;
    // Appends one bar to row `series` (0 red 400, 1 blue 800, 2 yellow 1000).
    virtual void addBar(int series, double value) = 0;
    virtual QList<double> bars(int series) const = 0;
    // Marks are formatted with the user's locale; called again when the locale changes.
    virtual void setLocale(const QLocale& locale) = 0;
    // Bars of results that no longer match the inputs: drawn in faded colours.
    virtual void setDimmed(bool dimmed) = 0;
    virtual bool dimmed() const = 0;
    // Where each mark stands, series by series in bar order, in the chart's own units with y
    // growing downwards (pixels of the flat drawing; bars and values, negated, of the 3D
    // one): marks never stand over each other.
    virtual QList<QRectF> markBoxes() const = 0;
};

// Moves `box` up until it clears every box already placed.
QRectF clearOf(QRectF box, const QList<QRectF>& placed);

// A series colour faded towards grey, as dimmed bars show it.
inline QColor dimmedColour(const QColor& c) {
    auto fade = [](int v) { return (v * 3 + 200 * 7) / 10; };
    return QColor(fade(c.red()), fade(c.green()), fade(c.blue()));
}

// The 3D chart where OpenGL can be had, otherwise a flat drawing of the same bars.
std::unique_ptr<ResultsChart> makeResultsChart(QWidget* parent);

// A mark above a bar: "#,##0.###" in the given locale.
QString barMark(double value, const QLocale& locale);

}  // namespace airduel
