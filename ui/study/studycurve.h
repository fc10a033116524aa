// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A study over one input as a line chart: the four outcome shares and the share counted in
// none of them against the input, each with its 95 % interval as a translucent band; or the
// exact shares as plain lines, alone or under the trials' points and bands. The chosen
// measure stands out: its line is drawn thick, and a sum of two outcomes gets a line of its
// own; a target may be drawn across at a share. Failed points are left out of the lines.

#include <QAreaSeries>
#include <QLineSeries>
#include <QScatterSeries>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "measures/measures.h"
#include "study/study.h"
#include "study/studypoints.h"
#include "studyexact.h"
#include "ui/common/legendchartview.h"

class QValueAxis;

namespace airduel {

class StudyCurve : public LegendChartView {
    Q_OBJECT

public:
    // The outcomes in report order, then the uncounted share.
    static constexpr int kShares = 5;

    explicit StudyCurve(QWidget* parent = nullptr);

    // The lists are read here and not kept: the chart's series hold what it shows.
    void setData(const Study& study, const PointList<PointResult>& points, const QString& xTitle,
                 ShareMethod method = ShareMethod::Trials, const PointList<ExactPoint>& exact = {},
                 Measure measure = Measure::AircraftDestroyedOnly);
    // The target across the plot at a share in percent, or none.
    void setTarget(std::optional<double> percent);
    void setPointText(std::function<QString(std::size_t)> text) { pointText_ = std::move(text); }

    // The share lines in report order, the uncounted last (their points' x are the input's
    // values). Null unless the method is trials alone; with both, the trials are points.
    const std::array<QLineSeries*, kShares>& lines() const { return lines_; }
    const std::array<QScatterSeries*, kShares>& trialPoints() const { return trialPoints_; }
    // The exact shares' lines (null for trials alone).
    const std::array<QLineSeries*, kShares>& exactLines() const { return exactLines_; }
    // The chosen sum's own line (null when the measure is an outcome or the uncounted
    // share, whose line is drawn thick instead), and the target's (null without one).
    QLineSeries* measureLine() const { return measureLine_; }
    QLineSeries* targetLine() const { return targetLine_; }
    Measure measure() const { return measure_; }
    // The point a line's hovered x value belongs to.
    std::size_t pointAtValue(double x) const;
protected:
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void hovered(const QPointF& point, bool state);
    // Adds a share's line (and its band with trials) for the measure `m`.
    QXYSeries* addShare(const Study& study, const PointList<PointResult>& points, const PointList<ExactPoint>& exact,
                        ShareMethod method, Measure m, const QColor& colour, qreal width, QAreaSeries** band,
                        QLineSeries** exactLine);
    void drawTarget();

    std::array<QLineSeries*, kShares> lines_{};
    std::array<QScatterSeries*, kShares> trialPoints_{};
    std::array<QLineSeries*, kShares> exactLines_{};
    std::array<QAreaSeries*, kShares> bands_{};
    QLineSeries* measureLine_ = nullptr;
    QXYSeries* measureTrials_ = nullptr;
    QAreaSeries* measureBand_ = nullptr;
    QLineSeries* targetLine_ = nullptr;
    Measure measure_ = Measure::AircraftDestroyedOnly;
    std::optional<double> target_;
    std::vector<std::pair<double, std::size_t>> valueToPoint_;
    std::function<QString(std::size_t)> pointText_;
    // The point under the pointer, while it rests on one.
    std::optional<std::size_t> hoveredPoint_;
};

// The colours of the study's charts: the outcomes in report order, then the uncounted share.
QColor outcomeColour(int outcome);
// The chosen group's line and the target's.
QColor measureColour();
QColor targetColour();

}  // namespace airduel
