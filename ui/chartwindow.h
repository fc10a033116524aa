// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results chart in a window of its own: the three series of the last Calculate as
// grouped bars, large enough to read, resizable, with the four outcome names under their
// bar groups and a legend naming the series. The small chart in the main window stays.

#include <QList>
#include <QLocale>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QChart;
class QBarSet;
class QBarCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace airduel {

class ChartWindow : public QWidget {
    Q_OBJECT

public:
    explicit ChartWindow(QWidget* parent);

    // Rows 0, 1, 2: the 400-, 800- and 1000-trial series, their bars in report order.
    void setRows(const std::array<QList<double>, 3>& rows);
    // The exact expected share on each bar, as a short line across it; a series without
    // exact figures gets none.
    void setExact(const std::array<std::optional<std::array<double, 4>>, 3>& shares);
    // Bar labels follow the locale's decimal symbol.
    void setLocale(const QLocale& locale);

    QList<double> bars(int series) const;
    // The exact marks of a series in report order (empty: none), and where mark `outcome`
    // lies: its two ends in the chart's bar coordinates.
    QList<double> exactMarks(int series) const;
    QLineSeries* exactMark(int series, int outcome) const;
    QStringList outcomeNames() const;  // under the bar groups, in report order, as read
    QStringList seriesNames() const;   // in the legend
    QChart* chart() const { return chart_; }

private:
    QChart* chart_;
    std::array<QBarSet*, 3> sets_{};
    std::array<std::array<QLineSeries*, 4>, 3> marks_{};
    QBarCategoryAxis* outcomes_;
    QValueAxis* shares_;
};

}  // namespace airduel
