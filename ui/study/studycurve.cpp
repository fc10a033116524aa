// SPDX-License-Identifier: GPL-3.0-or-later
#include "studycurve.h"

#include <QAreaSeries>
#include <QCursor>
#include <QHelpEvent>
#include <QLegendMarker>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "measures/outcomes.h"
#include "report/percent.h"
#include "ui/common/chartaxis.h"
#include "ui/common/exactfigures.h"
#include "ui/common/measurechoice.h"
#include "ui/common/numbertext.h"

namespace airduel {

// Draws a study over one input as a chart. setData clears the chart, rebuilds both axes and calls
// addShare once per share, which turns a measure into an exact line, a trials' line or points, and
// a band. drawTarget then lays the target across, and retranslate runs last because it names the
// series that exist at that moment and lists them in the legend. The chart owns the series, while
// the members only point at them. Hovering goes from an x value through valueToPoint_ to a point
// index, kept in hoveredPoint_ for the tooltip request.
QColor outcomeColour(int outcome) {
    static const QColor colours[StudyCurve::kShares] = {QColor(200, 30, 30), QColor(30, 90, 200), QColor(120, 60, 160),
                                                        QColor(20, 150, 60), QColor(120, 120, 120)};
    // An index outside the shares takes the nearest end: -1 gives the first colour, 9 the grey of
    // the uncounted share.
    return colours[std::clamp(outcome, 0, StudyCurve::kShares - 1)];
}

QColor measureColour() { return QColor(230, 120, 0); }
QColor targetColour() { return QColor(0, 0, 0); }

StudyCurve::StudyCurve(QWidget* parent) : LegendChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(360, 260);
    legend()->setObjectName(QStringLiteral("curveLegend"));
    retranslate();
}

namespace {

// The measure of share k: the outcomes in report order, then the uncounted share.
Measure shareMeasure(int k) { return kMeasures[kSums.size() + static_cast<std::size_t>(k)]; }

// Pen widths in pixels; addShare also compares its width with kThin to choose the size of the
// trials' points.
constexpr qreal kThick = 4, kThin = 1.5;

}  // namespace

// Also runs from the constructor and from setTarget before there is data, so each series pointer
// is tested before use.
void StudyCurve::retranslate() {
    QList<std::pair<QColor, QString>> entries;
    for (int k = 0; k < kShares; ++k) entries.push_back({outcomeColour(k), groupCaption(k)});
    // With both methods the sum has an exact line and trials' points, yet gets one legend entry.
    if (measureLine_ || measureTrials_) entries.push_back({measureColour(), measureTitle(measure_)});
    // drawTarget makes this line only while target_ holds a value, so target_ can be dereferenced
    // here.
    if (targetLine_) {
        // Up to six significant digits without trailing zeros, so 12.5 is not padded.
        const QString percent = readingLocale().toString(*target_, 'g', 6);
        entries.push_back({targetColour(), tr("Цель: %1 % (%2)").arg(percent, measureTitle(measure_))});
        targetLine_->setName(entries.back().second);
    }
    setLegend(entries);
    for (QAbstractAxis* y : chart()->axes(Qt::Vertical)) y->setTitleText(tr("Доля исходов, %"));
    for (std::size_t k = 0; k < kShares; ++k) {
        const QString name = groupCaption(static_cast<int>(k));
        if (exactLines_[k]) exactLines_[k]->setName(name);
        // At most one of the two is set for a share: the line with trials alone, the points with
        // both methods.
        for (QXYSeries* line : {static_cast<QXYSeries*>(lines_[k]), static_cast<QXYSeries*>(trialPoints_[k])}) {
            if (line) line->setName(name);
        }
        if (bands_[k]) bands_[k]->setName(name + QStringLiteral(" (95 %)"));
    }
    for (QXYSeries* line : {static_cast<QXYSeries*>(measureLine_), measureTrials_})
        if (line) line->setName(measureTitle(measure_));
    if (measureBand_) measureBand_->setName(measureTitle(measure_) + QStringLiteral(" (95 %)"));
}

void StudyCurve::changeEvent(QEvent* event) {
    LegendChartView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

// While the pointer rests on a point, its figures stay: the scene would answer the
// tooltip request by hiding them, as none of its items carries a tooltip.
bool StudyCurve::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (hoveredPoint_ && pointText_) QToolTip::showText(help->globalPos(), pointText_(*hoveredPoint_), this);
        else QToolTip::hideText();
        return true;
    }
    return LegendChartView::viewportEvent(event);
}

// Returns the trials' series, or null for the exact method. The band and the exact line come back
// through the last two parameters, which are written only when such a series is made, so the
// caller must set them to null first. Both axes must already be in the chart.
QXYSeries* StudyCurve::addShare(const Study& study, const PointList<PointResult>& points, const PointList<ExactPoint>& exact,
                                ShareMethod method, Measure m, const QColor& colour, qreal width, QAreaSeries** band,
                                QLineSeries** exactLine) {
    QChart* c = chart();
    QAbstractAxis* x = c->axes(Qt::Horizontal).at(0);
    QAbstractAxis* y = c->axes(Qt::Vertical).at(0);
    // A series has to belong to the chart before an axis can be attached to it, hence this order.
    auto attach = [&](QAbstractSeries* s) {
        c->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    };
    // The method Both passes through this block and through the trials' part below.
    if (method != ShareMethod::Trials) {
        // The exact shares: lines without bands, under the trials' points when both show.
        auto* line = new QLineSeries;
        line->setPen(QPen(colour, width));
        for (const ExactPoint& p : exact) {
            // A point without an exact share is skipped, and the line runs straight on to the next
            // one that has it.
            if (const auto share = p.share(m)) line->append(study.pointValues(p.index)[0], *share);
        }
        attach(line);
        connect(line, &QLineSeries::hovered, this, &StudyCurve::hovered);
        *exactLine = line;
    }
    if (method == ShareMethod::Exact) return nullptr;
    QXYSeries* line = nullptr;
    if (method == ShareMethod::Trials) {
        auto* l = new QLineSeries;
        l->setPen(QPen(colour, width));
        l->setPointsVisible(true);
        line = l;
    } else {
        auto* dots = new QScatterSeries;
        // The chosen measure's points are larger, as its line is thicker.
        dots->setMarkerSize(width > kThin ? 9 : 7);
        dots->setColor(colour);
        dots->setBorderColor(colour.darker(140));
        line = dots;
    }
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    for (const PointResult& p : points) {
        // A failed point adds nothing to the line or to either edge of the band, so the three keep
        // the same x values.
        if (p.failed) continue;
        const double v = study.pointValues(p.index)[0];
        // A group's interval comes from its own count, never from its parts'.
        const auto count = static_cast<std::int32_t>(measureCount(m, p.tally, study.trials));
        // The interval stays open at the ends: a count of 0 in 100 trials draws the line at 0
        // while the band still reaches about 3.7 %.
        const Interval w = wilson95(count, study.trials);
        line->append(v, percentValue(count, study.trials));
        upper->append(v, w.high);
        lower->append(v, w.low);
    }
    auto* area = new QAreaSeries(upper, lower);
    QColor fill = colour;
    fill.setAlpha(60);
    area->setBrush(fill);
    area->setPen(Qt::NoPen);
    // The band goes in before the line so that the line is drawn over it.
    attach(area);
    attach(line);
    // Legend markers exist only once the series is in the chart, so this must follow attach.
    c->legend()->markers(area).at(0)->setVisible(false);
    // With both, the exact line names the share in the legend.
    if (method == ShareMethod::Both) c->legend()->markers(line).at(0)->setVisible(false);
    connect(line, &QXYSeries::hovered, this, &StudyCurve::hovered);
    *band = area;
    return line;
}

void StudyCurve::setData(const Study& study, const PointList<PointResult>& points, const QString& xTitle,
                         ShareMethod method, const PointList<ExactPoint>& exact, Measure measure) {
    QChart* c = chart();
    // This deletes the series too, so the pointers below must be nulled before drawTarget, which
    // would otherwise delete targetLine_ a second time. target_ itself is kept and drawn again on
    // the new axes.
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        // removeAxis hands the axis back to the caller, who then has to delete it.
        c->removeAxis(axis);
        delete axis;
    }
    lines_ = {};
    trialPoints_ = {};
    exactLines_ = {};
    bands_ = {};
    measureLine_ = nullptr;
    measureTrials_ = nullptr;
    measureBand_ = nullptr;
    targetLine_ = nullptr;
    measure_ = measure;
    valueToPoint_.clear();
    // An index from the previous study need not exist in the new one.
    hoveredPoint_.reset();

    auto* x = new QValueAxis;
    x->setTitleText(xTitle);
    x->setLabelFormat(QStringLiteral("%d"));
    auto* y = new QValueAxis;
    y->setTitleText(tr("Доля исходов, %"));
    y->setRange(0, 100);
    y->setTickCount(6);
    y->setLabelFormat(QStringLiteral("%d"));
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);

    double low = 0, high = 0;
    bool any = false;
    // With both methods a point can be in both lists, and sorting before unique keeps it once: 0,
    // 1 and 1, 2 become 0, 1, 2.
    std::vector<std::size_t> shown;
    for (const PointResult& p : points) shown.push_back(p.index);
    for (const ExactPoint& p : exact) shown.push_back(p.index);
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    for (const std::size_t index : shown) {
        const double v = study.pointValues(index)[0];
        valueToPoint_.emplace_back(v, index);
        // The first value sets both bounds, so inputs from 500 to 900 do not stretch the range
        // down to the initial 0.
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    }
    // Ordered by input value, so that pointAtValue settles a tie in favour of the smaller value.
    std::sort(valueToPoint_.begin(), valueToPoint_.end());
    // Round bounds close to the values shown, not from zero.
    setFittedRange(x, low, high);

    // Negative when the measure is not one of the five shares; no k matches it then, and the
    // measure gets its own line below.
    const int chosen = measureGroup(measure);
    for (int k = 0; k < kShares; ++k) {
        const auto i = static_cast<std::size_t>(k);
        QLineSeries* exactLine = nullptr;
        QXYSeries* line = addShare(study, points, exact, method, shareMeasure(k), outcomeColour(k), k == chosen ? kThick : kThin,
                                   &bands_[i], &exactLine);
        exactLines_[i] = exactLine;
        // The casts follow what addShare creates: a line for trials alone, a scatter series for
        // both.
        if (method == ShareMethod::Trials) lines_[i] = static_cast<QLineSeries*>(line);
        if (method == ShareMethod::Both) trialPoints_[i] = static_cast<QScatterSeries*>(line);
    }
    if (chosen < 0) measureTrials_ = addShare(study, points, exact, method, measure, measureColour(), kThick, &measureBand_, &measureLine_);
    // With trials alone no exact line was written, so the trials' line stands as the measure's; it
    // stays null when the measure is one of the five shares.
    if (method == ShareMethod::Trials) measureLine_ = static_cast<QLineSeries*>(measureTrials_);
    drawTarget();
    retranslate();
}

// May be called before setData: the value is kept, and the line appears once there are axes.
void StudyCurve::setTarget(std::optional<double> percent) {
    target_ = percent;
    drawTarget();
    retranslate();
}

void StudyCurve::drawTarget() {
    if (targetLine_) {
        // removeSeries gives up the chart's ownership, so the line is deleted here.
        chart()->removeSeries(targetLine_);
        delete targetLine_;
        targetLine_ = nullptr;
    }
    const auto x = chart()->axes(Qt::Horizontal), y = chart()->axes(Qt::Vertical);
    if (!target_ || x.isEmpty() || y.isEmpty()) return;
    targetLine_ = addTargetLine(chart(), static_cast<QValueAxis*>(x[0]), static_cast<QValueAxis*>(y[0]), *target_, targetColour(),
                                QStringLiteral("studyTargetLine"));
}

// Takes the nearest input value: with points at 100 and 200, x = 130 gives the point at 100.
// Without points it returns 0, so hovered tests for an empty list first.
std::size_t StudyCurve::pointAtValue(double x) const {
    std::size_t best = 0;
    double distance = INFINITY;
    for (const auto& [v, index] : valueToPoint_) {
        if (std::abs(v - x) < distance) {
            distance = std::abs(v - x);
            best = index;
        }
    }
    return best;
}

void StudyCurve::hovered(const QPointF& point, bool state) {
    if (!state || !pointText_ || valueToPoint_.empty()) {
        hoveredPoint_.reset();
        QToolTip::hideText();
        return;
    }
    // The pointer may rest on a segment between two points, so the nearest point is taken.
    hoveredPoint_ = pointAtValue(point.x());
    QToolTip::showText(QCursor::pos(), pointText_(*hoveredPoint_), this);
}

}  // namespace airduel
