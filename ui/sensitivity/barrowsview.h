// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Horizontal bars drawn row by row: a caption per row on the left, two thin bars in each
// row (one above the other), each with a label at its outer end and, where given, an interval
// whisker. Every text has a place of its own: captions wrap in their column, labels stand
// in margins kept for them and in their bar's half of the row, and the font shrinks rather
// than let one text run over another. The tornado and the Sobol indices are drawn by it.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace airduel {

struct DrawnBar {
    double from = 0, to = 0;  // along the axis
    bool shown = true;        // false: no bar, only the label at `from`
    QColor colour;
    QString label;
    bool labelRight = true;  // the label after the bar's right end, else before its left end
    std::optional<std::pair<double, double>> whisker;
};

struct BarRow {
    QString caption;
    std::array<DrawnBar, 2> bars;  // upper and lower half of the row
};

struct BarChart {
    QString title;
    std::vector<BarRow> rows;
    double low = 0, high = 1;  // the axis' range
    std::optional<double> base;  // a line across the rows, with its label above them
    QString baseLabel;
    QString axisTitle;
    int tickDecimals = 0;
    QList<std::pair<QColor, QString>> legend;
};

// The chart on `size` (from the top left corner), in `font` or smaller.
void paintBarChart(QPainter& p, const BarChart& chart, const QSizeF& size, const QFont& font);

class BarRowsView : public QWidget {
    Q_OBJECT

public:
    explicit BarRowsView(QWidget* parent = nullptr);

    void setChart(BarChart chart);
    const BarChart& chart() const { return chart_; }
    QSize sizeHint() const override { return {640, 440}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BarChart chart_;
};

}  // namespace airduel
