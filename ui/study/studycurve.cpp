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

#include "report/outcomes.h"
#include "report/percent.h"

namespace airduel {

QColor outcomeColour(int outcome) {
    static const QColor colours[4] = {QColor(200, 30, 30), QColor(30, 90, 200), QColor(120, 60, 160),
                                      QColor(20, 150, 60)};
    return colours[std::clamp(outcome, 0, 3)];
}

StudyCurve::StudyCurve(QWidget* parent) : LegendChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(360, 260);
    legend()->setObjectName(QStringLiteral("curveLegend"));
    retranslate();
}

namespace {

// "2. Самолет гибнет - батарея ПВО выживает", in the current language.
QString outcomeName(int k) {
    return QStringLiteral("%1. %2").arg(k + 1).arg(QString::fromUtf8(outcomeCaption(kReportOrder[static_cast<std::size_t>(k)])));
}

}  // namespace

void StudyCurve::retranslate() {
    QList<std::pair<QColor, QString>> entries;
    for (int k = 0; k < 4; ++k) entries.push_back({outcomeColour(k), outcomeName(k)});
    setLegend(entries);
    for (QAbstractAxis* y : chart()->axes(Qt::Vertical)) y->setTitleText(tr("Доля исходов, %"));
    for (std::size_t k = 0; k < 4; ++k) {
        const int outcome = static_cast<int>(k);
        if (exactLines_[k]) exactLines_[k]->setName(outcomeName(outcome));
        for (QXYSeries* line : {static_cast<QXYSeries*>(lines_[k]), static_cast<QXYSeries*>(trialPoints_[k])}) {
            if (line) line->setName(outcomeName(outcome));
        }
        if (bands_[k]) bands_[k]->setName(outcomeName(outcome) + QStringLiteral(" (95 %)"));
    }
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

void StudyCurve::setData(const Study& study, const PointList<PointResult>& points, const QString& xTitle,
                         ShareMethod method, const PointList<ExactPoint>& exact) {
    QChart* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    lines_ = {};
    trialPoints_ = {};
    exactLines_ = {};
    bands_ = {};
    valueToPoint_.clear();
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
    std::vector<std::size_t> shown;
    for (const PointResult& p : points) shown.push_back(p.index);
    for (const ExactPoint& p : exact) shown.push_back(p.index);
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    for (const std::size_t index : shown) {
        const double v = study.pointValues(index)[0];
        valueToPoint_.emplace_back(v, index);
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    }
    std::sort(valueToPoint_.begin(), valueToPoint_.end());
    if (!any || low == high) {
        low -= 1;
        high += 1;
    }
    x->setRange(low, high);
    x->applyNiceNumbers();  // round tick values rather than the first and last point's

    const bool trials = method != ShareMethod::Exact;
    for (int k = 0; k < 4 && method != ShareMethod::Trials; ++k) {
        // The exact shares: lines without bands, under the trials' points when both show.
        auto* line = new QLineSeries;
        line->setName(outcomeName(k));
        line->setPen(QPen(outcomeColour(k), 2));
        for (const ExactPoint& p : exact) {
            if (const auto share = p.share(k)) line->append(study.pointValues(p.index)[0], *share);
        }
        c->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
        connect(line, &QLineSeries::hovered, this, &StudyCurve::hovered);
        exactLines_[static_cast<std::size_t>(k)] = line;
    }
    for (int k = 0; k < 4 && trials; ++k) {
        const QColor colour = outcomeColour(k);
        QXYSeries* line = nullptr;
        if (method == ShareMethod::Trials) {
            auto* l = new QLineSeries;
            l->setPen(QPen(colour, 2));
            l->setPointsVisible(true);
            lines_[static_cast<std::size_t>(k)] = l;
            line = l;
        } else {
            auto* dots = new QScatterSeries;
            dots->setMarkerSize(7);
            dots->setColor(colour);
            dots->setBorderColor(colour.darker(140));
            trialPoints_[static_cast<std::size_t>(k)] = dots;
            line = dots;
        }
        line->setName(outcomeName(k));
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        for (const PointResult& p : points) {
            if (p.failed) continue;
            const double v = study.pointValues(p.index)[0];
            const std::int32_t count = reportOrder(p.tally)[static_cast<std::size_t>(k)];
            const Interval w = wilson95(count, study.trials);
            line->append(v, percentValue(count, study.trials));
            upper->append(v, w.high);
            lower->append(v, w.low);
        }
        auto* band = new QAreaSeries(upper, lower);
        band->setName(line->name() + QStringLiteral(" (95 %)"));
        bands_[static_cast<std::size_t>(k)] = band;
        QColor fill = colour;
        fill.setAlpha(60);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        c->addSeries(band);
        c->addSeries(line);
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(band), static_cast<QAbstractSeries*>(line)}) {
            s->attachAxis(x);
            s->attachAxis(y);
        }
        c->legend()->markers(band).at(0)->setVisible(false);
        // With both, the exact line names the outcome in the legend.
        if (method == ShareMethod::Both) c->legend()->markers(line).at(0)->setVisible(false);
        connect(line, &QXYSeries::hovered, this, &StudyCurve::hovered);
    }
}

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
    hoveredPoint_ = pointAtValue(point.x());
    QToolTip::showText(QCursor::pos(), pointText_(*hoveredPoint_), this);
}

}  // namespace airduel
