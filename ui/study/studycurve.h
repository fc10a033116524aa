// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A study over one input as a line chart: the four outcome shares against the input, each
// with its 95 % interval as a translucent band; or the exact shares as plain lines, alone or
// under the trials' points and bands. Failed points are left out of the lines.

#include <QAreaSeries>
#include <QLineSeries>
#include <QScatterSeries>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "study/study.h"
#include "study/studypoints.h"
#include "studyexact.h"
#include "ui/common/legendchartview.h"

namespace airduel {

class StudyCurve : public LegendChartView {
    Q_OBJECT

public:
    explicit StudyCurve(QWidget* parent = nullptr);

    // The lists are read here and not kept: the chart's series hold what it shows.
    void setData(const Study& study, const PointList<PointResult>& points, const QString& xTitle,
                 ShareMethod method = ShareMethod::Trials, const PointList<ExactPoint>& exact = {});
    void setPointText(std::function<QString(std::size_t)> text) { pointText_ = std::move(text); }

    // The share lines in report order (their points' x are the input's values).
    // Null unless the method is trials alone; with both, the trials are points.
    const std::array<QLineSeries*, 4>& lines() const { return lines_; }
    const std::array<QScatterSeries*, 4>& trialPoints() const { return trialPoints_; }
    // The exact shares' lines (null for trials alone).
    const std::array<QLineSeries*, 4>& exactLines() const { return exactLines_; }
    // The point a line's hovered x value belongs to.
    std::size_t pointAtValue(double x) const;
protected:
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void hovered(const QPointF& point, bool state);

    std::array<QLineSeries*, 4> lines_{};
    std::array<QScatterSeries*, 4> trialPoints_{};
    std::array<QLineSeries*, 4> exactLines_{};
    std::array<QAreaSeries*, 4> bands_{};
    std::vector<std::pair<double, std::size_t>> valueToPoint_;
    std::function<QString(std::size_t)> pointText_;
    // The point under the pointer, while it rests on one.
    std::optional<std::size_t> hoveredPoint_;
};

// The outcome colours of the study's charts, in report order.
QColor outcomeColour(int outcome);

}  // namespace airduel
