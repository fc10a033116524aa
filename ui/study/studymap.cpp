// SPDX-License-Identifier: GPL-3.0-or-later
#include "studymap.h"

#include <QHelpEvent>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QToolTip>

#include <array>
#include <cmath>
#include <limits>

#include "report/outcomes.h"
#include "report/percent.h"
#include "ui/common/numbertext.h"

namespace airduel {

namespace {

constexpr int kLeft = 90, kRight = 110, kTop = 34, kBottom = 62;

// A perceptually even scale from dark violet (0 %) to yellow (100 %), readable in grey too.
constexpr std::array<std::array<int, 3>, 5> kStops = {{{68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98},
                                                       {253, 231, 37}}};

// At most about `most` labels, evenly spread over n values, always with the first and last.
std::vector<int> labelled(int n, int most) {
    std::vector<int> at;
    const int every = std::max(1, (n + most - 1) / most);
    for (int i = 0; i < n; i += every) at.push_back(i);
    if (at.back() != n - 1 && n - 1 - at.back() >= every / 2) at.push_back(n - 1);
    return at;
}

}  // namespace

StudyMap::StudyMap(QWidget* parent) : QWidget(parent) {
    setMinimumSize(360, 260);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StudyMap::setData(const Study& study, const std::vector<PointResult>& points, int outcome, const QString& title,
                       const QString& xTitle, const QString& yTitle, const std::vector<ExactPoint>* exact) {
    study_ = study;
    points_ = points;
    byIndex_.assign(study_.pointCount(), nullptr);
    for (const PointResult& p : points_) byIndex_.at(p.index) = &p;
    exact_ = exact ? *exact : std::vector<ExactPoint>{};
    exactByIndex_.clear();
    if (exact) {
        exactByIndex_.assign(study_.pointCount(), nullptr);
        for (const ExactPoint& p : exact_) exactByIndex_.at(p.index) = &p;
    }
    outcome_ = outcome;
    title_ = title;
    xTitle_ = xTitle;
    yTitle_ = yTitle;
    setAccessibleName(title);
    update();
}

QString StudyMap::failedNote() { return tr("серые: ошибка"); }

int StudyMap::columns() const { return study_.vary.size() == 2 ? static_cast<int>(study_.vary[0].values.size()) : 0; }
int StudyMap::rows() const { return study_.vary.size() == 2 ? static_cast<int>(study_.vary[1].values.size()) : 0; }

QRectF StudyMap::plotRect() const { return QRectF(rect()).adjusted(kLeft, kTop, -kRight, -kBottom); }

QRectF StudyMap::cellRect(std::size_t index) const {
    if (rows() == 0) return {};
    const QRectF plot = plotRect();
    const double w = plot.width() / columns(), h = plot.height() / rows();
    const int column = static_cast<int>(index / static_cast<std::size_t>(rows()));
    const int row = static_cast<int>(index % static_cast<std::size_t>(rows()));
    return QRectF(plot.left() + column * w, plot.bottom() - (row + 1) * h, w, h);
}

int StudyMap::pointAt(const QPointF& pos) const {
    const QRectF plot = plotRect();
    if (rows() == 0 || !plot.contains(pos)) return -1;
    const int column = std::min(columns() - 1, static_cast<int>((pos.x() - plot.left()) / plot.width() * columns()));
    const int row = std::min(rows() - 1, static_cast<int>((plot.bottom() - pos.y()) / plot.height() * rows()));
    return column * rows() + row;
}

double StudyMap::shareOf(std::size_t index) const {
    if (!exactByIndex_.empty()) {
        const ExactPoint* p = index < exactByIndex_.size() ? exactByIndex_[index] : nullptr;
        const std::optional<double> share = p ? p->share(outcome_) : std::nullopt;
        return share ? *share : std::numeric_limits<double>::quiet_NaN();
    }
    const PointResult* p = index < byIndex_.size() ? byIndex_[index] : nullptr;
    if (!p || p->failed) return std::numeric_limits<double>::quiet_NaN();
    return percentValue(reportOrder(p->tally)[static_cast<std::size_t>(outcome_)], study_.trials);
}

QColor StudyMap::shareColour(double percent) {
    if (std::isnan(percent)) return QColor(160, 160, 160);
    const double x = std::clamp(percent / 100.0, 0.0, 1.0) * (kStops.size() - 1);
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(x), kStops.size() - 2);
    const double f = x - static_cast<double>(i);
    auto mix = [&](int c) { return static_cast<int>(std::lround(kStops[i][c] + f * (kStops[i + 1][c] - kStops[i][c]))); };
    return QColor(mix(0), mix(1), mix(2));
}

void StudyMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (rows() == 0) return;
    const QRectF plot = plotRect();
    const QLocale locale = readingLocale();

    paintCells(p);
    p.setPen(Qt::black);
    p.drawRect(plot);

    // Axis labels: the inputs' values under a column's and beside a row's centre.
    const QFontMetrics fm(font());
    for (int c : labelled(columns(), std::max(2, static_cast<int>(plot.width()) / 70))) {
        const QRectF cell = cellRect(static_cast<std::size_t>(c) * static_cast<std::size_t>(rows()));
        const QString text = locale.toString(study_.vary[0].values[static_cast<std::size_t>(c)]);
        p.drawLine(QPointF(cell.center().x(), plot.bottom()), QPointF(cell.center().x(), plot.bottom() + 4));
        p.drawText(QRectF(cell.center().x() - 60, plot.bottom() + 5, 120, fm.height()), Qt::AlignHCenter, text);
    }
    for (int r : labelled(rows(), std::max(2, static_cast<int>(plot.height()) / (fm.height() * 2)))) {
        const QRectF cell = cellRect(static_cast<std::size_t>(r));
        const QString text = locale.toString(study_.vary[1].values[static_cast<std::size_t>(r)]);
        p.drawLine(QPointF(plot.left() - 4, cell.center().y()), QPointF(plot.left(), cell.center().y()));
        p.drawText(QRectF(plot.left() - 86, cell.center().y() - fm.height() / 2.0, 80, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, text);
    }
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRectF(plot.left(), plot.bottom() + 8 + fm.height(), plot.width(), fm.height() * 2), Qt::AlignCenter,
               xTitle_);
    p.drawText(QRectF(0, 4, width(), kTop - 8), Qt::AlignCenter, title_);
    p.save();
    p.translate(14, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -10, plot.height(), fm.height() * 1.5), Qt::AlignCenter, yTitle_);
    p.restore();
    p.setFont(font());

    // The colour scale, 0 % at the bottom.
    const QRectF bar(plot.right() + 20, plot.top(), 18, plot.height());
    for (int y = 0; y < static_cast<int>(bar.height()); ++y) {
        const double share = 100.0 * (bar.height() - y - 0.5) / bar.height();
        p.fillRect(QRectF(bar.left(), bar.top() + y, bar.width(), 1.0), shareColour(share));
    }
    p.drawRect(bar);
    for (int share = 0; share <= 100; share += 25) {
        const double y = bar.bottom() - bar.height() * share / 100.0;
        p.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 4, y));
        p.drawText(QRectF(bar.right() + 6, y - fm.height() / 2.0, 60, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   locale.toString(share) + QStringLiteral(" %"));
    }
    p.drawText(QRectF(bar.left() - 10, bar.bottom() + 6, 90, fm.height() * 2), Qt::AlignLeft | Qt::TextWordWrap,
               failedNote());
}

int StudyMap::cellShapes() const {
    if (rows() == 0) return 0;
    int shapes = 0;
    for (std::size_t i = 0; i < study_.pointCount(); ++i) {
        if (i % static_cast<std::size_t>(rows()) == 0 || !sameLook(shareOf(i - 1), shareOf(i))) ++shapes;
    }
    return shapes;
}

bool StudyMap::sameLook(double a, double b) {
    return std::isnan(a) ? std::isnan(b) : !std::isnan(b) && shareColour(a) == shareColour(b);
}

void StudyMap::paintCells(QPainter& p) const {
    const QRectF plot = plotRect();
    const std::size_t n = static_cast<std::size_t>(rows());
    if (cellShapes() > kMostCellShapes) {
        // One pixel per cell, stretched over the plot without smoothing: an SVG then holds
        // one picture of the cells instead of a shape for each of up to 10^6 of them.
        QImage cells(columns(), rows(), QImage::Format_RGB32);
        for (std::size_t i = 0; i < study_.pointCount(); ++i)
            cells.setPixel(static_cast<int>(i / n), rows() - 1 - static_cast<int>(i % n), shareColour(shareOf(i)).rgb());
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(plot, cells);
        p.restore();
        return;
    }
    // A run of cells of one colour up a column is one shape.
    for (std::size_t first = 0; first < study_.pointCount();) {
        const double share = shareOf(first);
        std::size_t last = first;
        while ((last + 1) % n != 0 && sameLook(share, shareOf(last + 1))) ++last;
        const QRectF run = cellRect(first).united(cellRect(last));
        p.fillRect(run, shareColour(share));
        if (std::isnan(share)) p.fillRect(run, QBrush(Qt::white, Qt::BDiagPattern));
        first = last + 1;
    }
}

bool StudyMap::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int index = pointAt(help->pos());
        if (index >= 0 && pointText_) {
            QToolTip::showText(help->globalPos(), pointText_(static_cast<std::size_t>(index)), this,
                               cellRect(static_cast<std::size_t>(index)).toRect());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(e);
}

}  // namespace airduel
