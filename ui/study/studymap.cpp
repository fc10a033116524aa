// SPDX-License-Identifier: GPL-3.0-or-later
#include "studymap.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "measures/measures.h"
#include "measures/outcomes.h"
#include "report/percent.h"
#include "ui/common/numbertext.h"

namespace airduel {

namespace {

// Paints a study over two inputs as a grid of coloured cells with axis labels, titles and a colour
// scale. setData stores the study and its shares, then calls setScale, which works out range_ for
// the colours, and relayout, which works out left_ for the plot's position. Points are numbered
// column by column with the second input running fastest, and cellRect, pointAt and paintCells
// rely on that numbering. Row 0 lies at the bottom. A share of NaN means that a cell has no
// figure, and it is drawn grey.
constexpr int kRight = 110, kTop = 34, kBottom = 62;
// The vertical title takes at most this many lines, in type no smaller than kSmallestTitle
// pixels, before it is allowed to run past the plot's height.
constexpr int kTitleLines = 3;
// Below this size yTitleLayout stops shrinking the title.
constexpr int kSmallestTitle = 8;  // pixels

// A perceptually even scale from dark violet (0 %) to yellow (100 %), readable in grey too.
constexpr std::array<std::array<int, 3>, 5> kStops = {{{68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98},
                                                       {253, 231, 37}}};

// At most about `most` labels, evenly spread over n values, always with the first and last.
std::vector<int> labelled(int n, int most) {
    // n must be at least 1, because at.back() needs an entry.
    std::vector<int> at;
    // The step is n / most rounded up: 10 values with most = 4 give a step of 3 and the labels 0,
    // 3, 6, 9.
    const int every = std::max(1, (n + most - 1) / most);
    for (int i = 0; i < n; i += every) at.push_back(i);
    // The last value is added only when it lies at least half a step past the last label, so that
    // the two do not crowd: 14 values with most = 4 give 0, 4, 8, 12 and no 13.
    if (at.back() != n - 1 && n - 1 - at.back() >= every / 2) at.push_back(n - 1);
    return at;
}

}  // namespace

StudyMap::StudyMap(QWidget* parent) : QWidget(parent) {
    setMinimumSize(360, 260);
    // Tells Qt not to clear the background, which obliges paintEvent to fill the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Gives the percentage a cell is coloured by, or NaN when the point has none, from the exact
// series or from the trials' tally.
double cellShare(const Study& study, const PointResult& point, Measure measure, bool exact) {
    if (exact) {
        const std::optional<double> share = exactPointOf(point).share(measure);
        return share ? *share : std::numeric_limits<double>::quiet_NaN();
    }
    if (point.failed) return std::numeric_limits<double>::quiet_NaN();
    return percentValue(static_cast<std::int32_t>(measureCount(measure, point.tally, study.trials)), study.trials);
}

void StudyMap::setData(const Study& study, std::vector<double> shares, Measure measure, const QString& title,
                       const QString& xTitle, const QString& yTitle) {
    study_ = study;
    shares_ = std::move(shares);
    measure_ = measure;
    title_ = title;
    xTitle_ = xTitle;
    yTitle_ = yTitle;
    setAccessibleName(title);
    // The fitted range depends on the shares, so it is worked out again here, after study_ and
    // shares_ are set.
    setScale(scale_);
    relayout();
}

void StudyMap::setScale(Scale scale) {
    scale_ = scale;
    range_ = {0, 100};
    if (scale == Scale::Fitted) {
        // The bounds start crossed. If no cell has a share they stay so, neither branch below
        // applies and the range remains 0 to 100. Equal shares of 40 give 39 to 41, and equal
        // shares of 100 give 99 to 100.
        double low = INFINITY, high = -INFINITY;
        for (std::size_t i = 0; i < study_.pointCount(); ++i) {
            const double v = shareOf(i);
            if (std::isnan(v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // Equal shares get a scale around them; none, the whole one.
        if (low == high) range_ = {std::max(0.0, low - 1), std::min(100.0, high + 1)};
        else if (low < high) range_ = {low, high};
    }
    update();
}

std::pair<double, double> StudyMap::scaleRange() const { return range_; }

QColor StudyMap::cellColour(double percent) const {
    if (std::isnan(percent) || scale_ == Scale::Full) return shareColour(percent);
    const auto [low, high] = range_;
    // Stretches the range over the whole palette: in a range of 20 to 60, a share of 30 takes the
    // colour of 25 %. The test keeps an empty range from dividing by zero.
    return shareColour(high > low ? (percent - low) / (high - low) * 100.0 : 50.0);
}

QString StudyMap::failedNote() { return tr("серые: ошибка"); }

// A study that does not vary exactly two inputs counts as 0 columns and 0 rows, which the drawing
// and hit testing take as nothing to show.
int StudyMap::columns() const { return study_.vary.size() == 2 ? static_cast<int>(study_.vary[0].values.size()) : 0; }
int StudyMap::rows() const { return study_.vary.size() == 2 ? static_cast<int>(study_.vary[1].values.size()) : 0; }

// Depends on left_, so relayout must have run since the last change of title, values, size or
// font.
QRectF StudyMap::plotRect() const { return QRectF(rect()).adjusted(left_, kTop, -kRight, -kBottom); }

// The margin is kept in left_ because plotRect is read for each cell, while fitting the title may
// try many font sizes.
void StudyMap::relayout() {
    left_ = leftMargin();
    update();
}

void StudyMap::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void StudyMap::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Label widths and the title's height follow the font, so the margin has to follow as well.
    if (event->type() == QEvent::FontChange) relayout();
}

StudyMap::TitleLayout StudyMap::yTitleLayout() const {
    // The title is turned on its side, so the plot's height is its line length; a very low widget
    // still leaves 1.
    const double length = std::max(1, height() - kTop - kBottom);
    QFont title = font();
    title.setBold(true);
    const QStringList words = yTitle_.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    TitleLayout layout{title, {}};
    // The largest type, from the window's down, in which the words fill few enough lines no
    // longer than the plot's height.
    for (int size = QFontInfo(title).pixelSize(); size >= kSmallestTitle; --size) {
        layout.font.setPixelSize(size);
        const QFontMetricsF fm(layout.font);
        layout.lines.clear();
        bool fits = true;
        for (const QString& word : words) {
            const QString longer = layout.lines.isEmpty() ? word : layout.lines.back() + QLatin1Char(' ') + word;
            // Words fill a line as long as they fit, and the first word opens a line whatever its
            // length.
            if (!layout.lines.isEmpty() && fm.horizontalAdvance(longer) <= length) layout.lines.back() = longer;
            else layout.lines << word;
            // A single word longer than the plot makes this size fail, even when the number of
            // lines would do.
            fits = fits && fm.horizontalAdvance(layout.lines.back()) <= length;
        }
        // The first size that fits wins. If none does, layout keeps the lines of the last size
        // tried.
        if (fits && layout.lines.size() <= kTitleLines) break;
    }
    return layout;
}

int StudyMap::leftMargin() const {
    const TitleLayout title = yTitleLayout();
    int labels = 0;
    if (rows() > 0) {
        const QFontMetrics fm(font());
        const QLocale locale = readingLocale();
        // The values run one way: the widest label is one of the ends'.
        for (const std::int32_t v : {study_.vary[1].values.front(), study_.vary[1].values.back()})
            labels = std::max(labels, fm.horizontalAdvance(locale.toString(v)));
    }
    // An empty title still reserves the height of one line.
    const int titleBand = static_cast<int>(std::ceil(QFontMetricsF(title.font).lineSpacing() * std::max<qsizetype>(1, title.lines.size())));
    // The 6 is where paintEvent starts the title, and the 10 covers the gap and tick beside the
    // labels. A title band of 30 and labels of 40 give 6 + 30 + 8 + 40 + 10 = 94; a band of 15
    // would give 79, raised to 90.
    return std::max(90, 6 + titleBand + 8 + labels + 10);
}

QRectF StudyMap::cellRect(std::size_t index) const {
    if (rows() == 0) return {};
    const QRectF plot = plotRect();
    const double w = plot.width() / columns(), h = plot.height() / rows();
    // With 3 rows, index 7 is column 2, row 1. The row is counted up from the plot's bottom, as
    // widget y grows downwards.
    const int column = static_cast<int>(index / static_cast<std::size_t>(rows()));
    const int row = static_cast<int>(index % static_cast<std::size_t>(rows()));
    return QRectF(plot.left() + column * w, plot.bottom() - (row + 1) * h, w, h);
}

// The reverse of cellRect: the index of the cell under a position, or -1 outside the plot or
// without a grid.
int StudyMap::pointAt(const QPointF& pos) const {
    const QRectF plot = plotRect();
    if (rows() == 0 || !plot.contains(pos)) return -1;
    // A position on the plot's right edge still counts as inside and would give columns(), so it
    // is pulled back to the last column; the next line does the same for the top edge.
    const int column = std::min(columns() - 1, static_cast<int>((pos.x() - plot.left()) / plot.width() * columns()));
    const int row = std::min(rows() - 1, static_cast<int>((plot.bottom() - pos.y()) / plot.height() * rows()));
    return column * rows() + row;
}

double StudyMap::shareOf(std::size_t index) const {
    // An index past the stored shares reads as a cell without a figure.
    return index < shares_.size() ? shares_[index] : std::numeric_limits<double>::quiet_NaN();
}

QColor StudyMap::shareColour(double percent) {
    if (std::isnan(percent)) return QColor(160, 160, 160);
    // Places the percentage among the five stops: 30 % gives x = 1.2, which is a fifth of the way
    // from stop 1 to stop 2, or the colour (54, 95, 139).
    const double x = std::clamp(percent / 100.0, 0.0, 1.0) * (kStops.size() - 1);
    // At 100 % x is 4. The cap makes i = 3 and f = 1, which gives the last stop without reading
    // past it.
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(x), kStops.size() - 2);
    const double f = x - static_cast<double>(i);
    auto mix = [&](int c) { return static_cast<int>(std::lround(kStops[i][c] + f * (kStops[i + 1][c] - kStops[i][c]))); };
    return QColor(mix(0), mix(1), mix(2));
}

void StudyMap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Comes before the early return, since an empty map must cover its background too.
    p.fillRect(rect(), Qt::white);
    if (rows() == 0) return;
    const QRectF plot = plotRect();
    const QLocale locale = readingLocale();

    // The cells go first so that the frame and ticks are drawn over them.
    paintCells(p);
    p.setPen(Qt::black);
    p.drawRect(plot);

    // Axis labels: the inputs' values under a column's and beside a row's centre.
    const QFontMetrics fm(font());
    // Allows about one label per 70 pixels of width, and asks for at least two.
    for (int c : labelled(columns(), std::max(2, static_cast<int>(plot.width()) / 70))) {
        // The index of the column's bottom cell, as each column takes rows() indices.
        const QRectF cell = cellRect(static_cast<std::size_t>(c) * static_cast<std::size_t>(rows()));
        const QString text = locale.toString(study_.vary[0].values[static_cast<std::size_t>(c)]);
        p.drawLine(QPointF(cell.center().x(), plot.bottom()), QPointF(cell.center().x(), plot.bottom() + 4));
        p.drawText(QRectF(cell.center().x() - 60, plot.bottom() + 5, 120, fm.height()), Qt::AlignHCenter, text);
    }
    for (int r : labelled(rows(), std::max(2, static_cast<int>(plot.height()) / (fm.height() * 2)))) {
        const QRectF cell = cellRect(static_cast<std::size_t>(r));
        const QString text = locale.toString(study_.vary[1].values[static_cast<std::size_t>(r)]);
        p.drawLine(QPointF(plot.left() - 4, cell.center().y()), QPointF(plot.left(), cell.center().y()));
        p.drawText(QRectF(0, cell.center().y() - fm.height() / 2.0, plot.left() - 6, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, text);
    }
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRectF(plot.left(), plot.bottom() + 8 + fm.height(), plot.width(), fm.height() * 2),
               Qt::AlignCenter | Qt::TextWordWrap, xTitle_);
    p.drawText(QRectF(0, 4, width(), kTop - 8), Qt::AlignCenter, title_);
    // Up the left edge, in as many lines and as small a type as it takes to stay whole.
    const TitleLayout title = yTitleLayout();
    p.setFont(title.font);
    const double lineHeight = QFontMetricsF(title.font).lineSpacing();
    p.save();
    // After the turn, local x runs up the screen and local y to the right, so the lines step from
    // the left edge towards the plot.
    p.translate(6, plot.center().y());
    p.rotate(-90);
    for (qsizetype i = 0; i < title.lines.size(); ++i)
        p.drawText(QRectF(-plot.height() / 2, lineHeight * static_cast<double>(i), plot.height(), lineHeight),
                   Qt::AlignCenter | Qt::TextDontClip, title.lines[i]);
    // Drops the turn and shift before the colour scale is placed in widget coordinates.
    p.restore();
    p.setFont(font());

    // The colour scale, its least share at the bottom, marked at its ends and three steps between.
    const QRectF bar(plot.right() + 20, plot.top(), 18, plot.height());
    for (int y = 0; y < static_cast<int>(bar.height()); ++y) {
        // Samples the middle of each pixel row: a bar 200 high has 99.75 % in its top row. The bar
        // shows the full palette on either scale, and only its marks change with range_.
        const double share = 100.0 * (bar.height() - y - 0.5) / bar.height();
        p.fillRect(QRectF(bar.left(), bar.top() + y, bar.width(), 1.0), shareColour(share));
    }
    p.drawRect(bar);
    const QStringList marks = scaleMarks();
    for (qsizetype step = 0; step < marks.size(); ++step) {
        // The five marks divide the bar into four equal parts, with the first at its bottom.
        const double y = bar.bottom() - bar.height() * static_cast<double>(step) / static_cast<double>(marks.size() - 1);
        p.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 4, y));
        p.drawText(QRectF(bar.right() + 6, y - fm.height() / 2.0, kRight - 44, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   marks[step]);
    }
    p.drawText(QRectF(bar.left() - 10, bar.bottom() + 6, 90, fm.height() * 2), Qt::AlignLeft | Qt::TextWordWrap,
               failedNote());
}

// Whole percents on the whole scale; on a fitted one, a decimal at least (its ends are the
// shares shown, not round numbers) and as many more as keep its marks apart.
QStringList StudyMap::scaleMarks() const {
    const auto [low, high] = range_;
    const double span = high - low;
    // Neighbouring marks are a quarter of the span apart: a span of 2 steps by 0.5 and gets two
    // decimals, a span of 0.3 steps by 0.075 and gets three.
    const int decimals = scale_ == Scale::Full ? 0 : span >= 4 ? 1 : span >= 0.4 ? 2 : 3;
    const QLocale locale = readingLocale();
    QStringList marks;
    for (int step = 0; step <= 4; ++step)
        marks << locale.toString(low + span * step / 4.0, 'f', decimals) + QStringLiteral(" %");
    return marks;
}

// Counts the shapes that paintCells would draw, so both must break runs by the same rule: at a new
// column or a change of look.
int StudyMap::cellShapes() const {
    if (rows() == 0) return 0;
    int shapes = 0;
    for (std::size_t i = 0; i < study_.pointCount(); ++i) {
        // The column test comes first, so i - 1 is not reached for i = 0.
        if (i % static_cast<std::size_t>(rows()) == 0 || !sameLook(shareOf(i - 1), shareOf(i))) ++shapes;
    }
    return shapes;
}

bool StudyMap::sameLook(double a, double b) const {
    // Compares colours, not shares, so two shares that round to one colour join in a run. NaN
    // matches only NaN, which keeps cells without a figure apart.
    return std::isnan(a) ? std::isnan(b) : !std::isnan(b) && cellColour(a) == cellColour(b);
}

void StudyMap::paintCells(QPainter& p) const {
    const QRectF plot = plotRect();
    const std::size_t n = static_cast<std::size_t>(rows());
    // The number of shapes decides, not the number of cells: a large map with long runs of one
    // colour is still drawn as shapes.
    if (cellShapes() > kMostCellShapes) {
        // One pixel per cell, stretched over the plot without smoothing: an SVG then holds
        // one picture of the cells instead of a shape for each of up to 10^6 of them.
        QImage cells(columns(), rows(), QImage::Format_RGB32);
        // Image rows run downwards, so the row is flipped to keep row 0 at the bottom.
        for (std::size_t i = 0; i < study_.pointCount(); ++i)
            cells.setPixel(static_cast<int>(i / n), rows() - 1 - static_cast<int>(i % n), cellColour(shareOf(i)).rgb());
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
        // The first and last cells of a run share a column, so their united rectangle covers
        // exactly the run.
        const QRectF run = cellRect(first).united(cellRect(last));
        p.fillRect(run, cellColour(share));
        // White hatching over the grey marks a cell that has no figure.
        if (std::isnan(share)) p.fillRect(run, QBrush(Qt::white, Qt::BDiagPattern));
        first = last + 1;
    }
}

bool StudyMap::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int index = pointAt(help->pos());
        if (index >= 0 && pointText_) {
            // With the cell's rectangle given, Qt hides the tip once the pointer leaves that cell,
            // so it does not linger over a neighbour.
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
