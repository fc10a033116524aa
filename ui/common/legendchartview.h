// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart view with its legend beneath the plot as widgets: a swatch and a caption per
// entry, two entries a row, the captions wrapped rather than cut when the view is narrow
// (the chart's own legend keeps one line and cuts them short). Light like the chart under
// any theme; a grab or rendering of the view includes it.

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>

#include <utility>

namespace airduel {

class LegendChartView : public QChartView {
    Q_OBJECT

public:
    explicit LegendChartView(QWidget* parent = nullptr);

    // Its entries, named after the legend: "<name>Swatch<n>" and "<name>Text<n>", from 1.
    void setLegend(const QList<std::pair<QColor, QString>>& entries);
    QWidget* legend() const { return legend_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLegend();

    QWidget* legend_;
};

}  // namespace airduel
