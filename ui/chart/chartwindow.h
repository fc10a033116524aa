// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results chart in a window of its own: the three series of the last Calculate as
// grouped bars, large enough to read, resizable, with the four outcome names under their
// bar groups, the trials counted in none of them as a fifth group, and a legend naming the
// series. The share axis runs from 0 to 100 % unless the user asks for a scale that fits the
// bars. The small chart in the main window stays.

#include <QList>
#include <QLocale>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

#include "ui/common/exactfigures.h"

class QChart;
class QGraphicsSimpleTextItem;
class QChartView;
class QCheckBox;
class QBarSeries;
class QBarSet;
class QBarCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace airduel {

class ChartWindow : public QWidget {
    Q_OBJECT

public:
    explicit ChartWindow(QWidget* parent);

    static constexpr int kGroups = kExactGroups;  // the four outcomes in report order, then none

    // Rows 0, 1, 2: the 400-, 800- and 1000-trial series, their bars in group order.
    void setRows(const std::array<QList<double>, 3>& rows);
    // The exact expected share on each bar, as a short line across it; a series without
    // exact figures gets none.
    void setExact(const std::array<std::optional<std::array<double, kGroups>>, 3>& shares);
    // The share axis: 0-100 % (the default) or fitted to the tallest bar.
    void setFitScale(bool fit);
    bool fitScale() const;
    // The chart's view, to draw it elsewhere (the report's pages).
    QChartView* view() const { return view_; }
    // The series a Calculate has finished: each outcome's share and the trials counted
    // nowhere, with the exact marks where the command has them.
    void showRun(const std::vector<SeriesTally>& run, const ExactCommand& exact);
    // The inputs and seed the bars came from, under the chart's title (so in every picture
    // of it); `outdated` fades the bars and says that the main window's fields changed.
    void setInputs(const QString& caption, bool outdated);
    QString inputsCaption() const { return caption_; }
    bool outdated() const { return outdated_; }

    QList<double> bars(int series) const;
    // The exact marks of a series in report order (empty: none), and where mark `outcome`
    // lies: its two ends in the chart's bar coordinates.
    QList<double> exactMarks(int series) const;
    QLineSeries* exactMark(int series, int outcome) const;
    QStringList outcomeNames() const;  // under the bar groups, in group order, as read
    QStringList seriesNames() const;   // in the legend
    // The value label over bar `outcome` of a series, as drawn: above its bar and above its
    // exact mark, so that the mark never runs through the figure.
    QGraphicsSimpleTextItem* valueLabel(int series, int outcome) const;
    // Wraps the titles and group names to the chart's size and turns the value labels upright
    // where they would run into each other; done on every resize, and before a picture.
    void fitTexts();
    QChart* chart() const { return chart_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitAxis();
    void fitTitle();
    void placeLabels();
    void retranslate();
    static QStringList groupNames();

    QChart* chart_;
    QCheckBox* fitBox_;
    QChartView* view_ = nullptr;
    QBarSeries* series_ = nullptr;
    std::array<QBarSet*, 3> sets_{};
    std::array<std::array<QLineSeries*, kGroups>, 3> marks_{};
    std::array<std::array<QGraphicsSimpleTextItem*, kGroups>, 3> labels_{};
    qreal labelAngle_ = 0;
    QBarCategoryAxis* outcomes_;
    QValueAxis* shares_;
    QString caption_;
    bool outdated_ = false;
};

}  // namespace airduel
