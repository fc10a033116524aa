// SPDX-License-Identifier: GPL-3.0-or-later
#include "barrowsview.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/common/numbertext.h"

namespace airduel {

namespace {

// Lays out and paints a chart of horizontal bars, two to a row. paintBarChart asks layoutAt for
// the geometry at one font size after another, from the largest down, and draws with the first
// that fits. It then paints the background, title, grid, rows, base line and legend in that order,
// so later parts lie over earlier ones. BarRowsView keeps a chart and repaints it at the widget's
// current size. The spacing numbers used for measuring must match those used for drawing.
constexpr double kPad = 8;
constexpr double kGap = 5;  // between a bar's end and its label
constexpr int kSmallestFont = 7;

const QColor kGrid(225, 225, 225);
const QColor kBaseLine(60, 60, 60);

// The geometry for one font size, in pixels from the top left corner. It is usable even when fits
// is false, as paintBarChart may have to draw with it.
struct Layout {
    QFont font, bold;
    double line = 0;  // a line of text
    QRectF title;
    double baseBand = 0;  // the base label's line above the rows
    double captionWidth = 0;
    double top = 0, rowHeight = 0;  // of the rows
    double x0 = 0, x1 = 0;          // the axis' ends
    double ticksTop = 0;
    double legendTop = 0;
    bool fits = false;
};

// The label's ends, between which nothing else is written in its half-row.
double outerEnd(const DrawnBar& bar, bool right) {
    double end = right ? std::max(bar.from, bar.to) : std::min(bar.from, bar.to);
    // A whisker reaching past the bar pushes the label further out, so that the two don't overlap.
    if (bar.whisker) end = right ? std::max(end, bar.whisker->second) : std::min(end, bar.whisker->first);
    return bar.shown ? end : bar.from;
}

// A step of 1, 2 or 5 times a power of ten, at least `least`.
double niceStep(double least) {
    // Written as a negation so that NaN is caught along with zero and negative values, which have
    // no usable logarithm.
    if (!(least > 0)) return 1;
    const double power = std::pow(10, std::floor(std::log10(least)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        // For least = 30 the power is 10; 10 and 20 are too small, so the step is 50.
        if (m * power >= least) return m * power;
    }
    return 10 * power;
}

// The legend's entries flowed into lines of the given width; the number of lines.
int legendLines(const BarChart& c, const QFontMetricsF& m, double width) {
    if (c.legend.isEmpty()) return 0;
    int lines = 1;
    double x = 0;
    for (const auto& entry : c.legend) {
        // A swatch of 12, a gap of 4, the text and 16 of space after it. The legend loop in
        // paintBarChart uses the same sum and the same wrapping rule; change them together, or the
        // height kept here no longer matches the lines drawn.
        const double w = 12 + 4 + m.horizontalAdvance(entry.second) + 16;
        // An entry wider than the whole line stays on it when it is the first there, instead of
        // leaving an empty line behind.
        if (x > 0 && x + w > width) {
            ++lines;
            x = 0;
        }
        x += w;
    }
    return lines;
}

Layout layoutAt(const BarChart& c, const QFont& base, const QSizeF size, int pixels) {
    Layout l;
    l.font = base;
    l.font.setPixelSize(pixels);
    l.bold = l.font;
    l.bold.setBold(true);
    const QFontMetricsF m(l.font), mb(l.bold);
    l.line = m.height();
    const double width = size.width() - 2 * kPad;
    // The height of 10000 only leaves room for wrapping; the height the text really needs is what
    // comes back.
    const QRectF titleNeed = mb.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap | Qt::AlignHCenter, c.title);
    l.title = QRectF(kPad, kPad, width, c.title.isEmpty() ? 0 : titleNeed.height());
    l.baseBand = c.base ? l.line + 4 : 0;
    l.top = l.title.bottom() + 6 + l.baseBand;
    const double ticks = l.line + 4 + (c.axisTitle.isEmpty() ? 0 : l.line + 2);
    const double legend = legendLines(c, m, width) * (l.line + 4);
    // The rows get what the other bands leave. In a very low window this can be negative, and the
    // test for fits then fails.
    const double rowsHeight = size.height() - kPad - l.top - ticks - legend - 4;
    // Counting at least one row avoids a division by zero for an empty chart.
    const auto rows = static_cast<double>(std::max<std::size_t>(1, c.rows.size()));
    l.rowHeight = rowsHeight / rows;
    l.ticksTop = l.top + rowsHeight + 2;
    l.legendTop = l.ticksTop + ticks + 2;

    double captions = 0, left = 0, right = 0;
    for (const BarRow& row : c.rows) {
        captions = std::max(captions, m.horizontalAdvance(row.caption));
        for (const DrawnBar& bar : row.bars) {
            // A bar without a label needs no margin.
            if (bar.label.isEmpty()) continue;
            (bar.labelRight ? right : left) = std::max(bar.labelRight ? right : left, m.horizontalAdvance(bar.label) + kGap + 2);
        }
    }
    // At a chart width of 640 the column is at most (640 - 16) * 0.3 = 187.2 pixels; longer
    // captions wrap within it.
    l.captionWidth = std::min(captions + 2, width * 0.3);
    // The axis starts after the widest left label and ends before the widest right one, so a label
    // still has room when its bar reaches the end of the axis.
    l.x0 = kPad + l.captionWidth + 8 + left;
    l.x1 = kPad + width - right;

    // Two labels a row, and every caption within its row.
    bool captionsFit = true;
    for (const BarRow& row : c.rows) {
        const QRectF need = m.boundingRect(QRectF(0, 0, l.captionWidth, 10000), Qt::TextWordWrap, row.caption);
        if (need.height() > l.rowHeight - 2 || need.width() > l.captionWidth + 0.5) captionsFit = false;
    }
    // Each half-row must hold a line of text with 2 pixels to spare, and the axis must keep at
    // least 60 pixels and a quarter of the width, or a smaller font is tried.
    l.fits = captionsFit && l.rowHeight / 2 >= l.line + 2 && l.x1 - l.x0 >= std::max(60.0, size.width() * 0.25);
    return l;
}

}  // namespace

BarRowsView::BarRowsView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(320, 240);
    // Qt then skips erasing the background, so paintBarChart must fill the whole area itself, as
    // it does first of all.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BarRowsView::setChart(BarChart chart) {
    chart_ = std::move(chart);
    update();
}

void BarRowsView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintBarChart(p, chart_, size(), font());
}

void paintBarChart(QPainter& p, const BarChart& c, const QSizeF& size, const QFont& font) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Light like the charts under any theme.
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    // QFontInfo gives a pixel size even for a font set in points. A 13 pixel font is tried from 14
    // down to 7.
    const int largest = std::max(kSmallestFont, QFontInfo(font).pixelSize() + 1);
    Layout l;
    for (int pixels = largest; pixels >= kSmallestFont; --pixels) {
        l = layoutAt(c, font, size, pixels);
        // If no size fits, the loop ends with the layout of the smallest font, and that one is
        // drawn.
        if (l.fits) break;
    }
    const QFontMetricsF m(l.font);

    p.setPen(Qt::black);
    p.setFont(l.bold);
    p.drawText(l.title, Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, c.title);
    p.setFont(l.font);
    // Without rows only the background and title appear. The early return needs its own restore to
    // match the save above.
    if (c.rows.empty()) {
        p.restore();
        return;
    }

    // An empty or reversed range counts as 1 wide, which keeps x from dividing by zero.
    const double span = c.high > c.low ? c.high - c.low : 1;
    // Values outside the range land on the axis' nearer end. With a range of 0 to 100 between
    // pixels 200 and 600, 25 goes to 300 and 130 to 600.
    const auto x = [&](double v) { return l.x0 + (std::clamp(v, c.low, c.low + span) - c.low) / span * (l.x1 - l.x0); };
    const double bottom = l.top + l.rowHeight * static_cast<double>(c.rows.size());

    // Grid lines and their values, as many as fit side by side.
    const double widest = std::max(m.horizontalAdvance(fixedText(c.low, c.tickDecimals)),
                                   m.horizontalAdvance(fixedText(c.high, c.tickDecimals))) + 12;
    const double fit = std::max(1.0, std::floor((l.x1 - l.x0) / widest));
    // With a span of 40 and room for 7 values, 40 / 7 is about 5.7 and the step becomes 10. The
    // lower limit is one unit of the last decimal shown, so that neighbouring lines don't get the
    // same text.
    const double step = std::max(niceStep(span / fit), std::pow(10.0, -c.tickDecimals));
    // Starts at the first multiple of the step within the range: from 12 with a step of 10, that
    // is 20. The small tolerances keep a line at either end from being lost to rounding.
    for (double v = std::ceil(c.low / step - 1e-9) * step; v <= c.high + step * 1e-9; v += step) {
        const double at = x(v);
        p.setPen(kGrid);
        p.drawLine(QPointF(at, l.top), QPointF(at, bottom));
        p.setPen(Qt::black);
        // Repeated addition can leave a tiny remainder where zero is meant; it is written as a
        // plain zero, without a minus sign.
        const QString text = fixedText(std::abs(v) < step * 1e-9 ? 0.0 : v, c.tickDecimals);
        const double w = m.horizontalAdvance(text);
        const double left = std::clamp(at - w / 2, 0.0, size.width() - w);
        p.drawText(QRectF(left, l.ticksTop, w + 1, l.line), Qt::AlignCenter, text);
    }
    if (!c.axisTitle.isEmpty())
        p.drawText(QRectF(l.x0, l.ticksTop + l.line + 2, l.x1 - l.x0, l.line), Qt::AlignCenter, c.axisTitle);

    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const BarRow& row = c.rows[i];
        const double y = l.top + l.rowHeight * static_cast<double>(i);
        if (i > 0) {
            p.setPen(kGrid);
            p.drawLine(QPointF(kPad, y), QPointF(size.width() - kPad, y));
        }
        p.setPen(Qt::black);
        p.drawText(QRectF(kPad, y, l.captionWidth, l.rowHeight), Qt::TextWordWrap | Qt::AlignRight | Qt::AlignVCenter,
                   row.caption);
        const double half = l.rowHeight / 2;
        const double thickness = std::min(half * 0.6, l.line + 2);
        for (std::size_t j = 0; j < row.bars.size(); ++j) {
            const DrawnBar& bar = row.bars[j];
            // The first bar is centred a quarter of the way down the row, the second three
            // quarters.
            const double middle = y + half * (static_cast<double>(j) + 0.5);
            if (bar.shown) {
                const double a = x(std::min(bar.from, bar.to)), b = x(std::max(bar.from, bar.to));
                // At least one pixel wide, so that a bar with no length can still be seen.
                const QRectF r(a, middle - thickness / 2, std::max(1.0, b - a), thickness);
                p.fillRect(r, bar.colour);
                p.setPen(bar.colour.darker(140));
                p.drawRect(r);
            }
            if (bar.whisker) {
                const double a = x(bar.whisker->first), b = x(bar.whisker->second);
                p.setPen(QPen(Qt::black, 1.2));
                p.drawLine(QPointF(a, middle), QPointF(b, middle));
                for (double at : {a, b}) p.drawLine(QPointF(at, middle - thickness * 0.4), QPointF(at, middle + thickness * 0.4));
            }
            if (!bar.label.isEmpty()) {
                p.setPen(Qt::black);
                const double w = m.horizontalAdvance(bar.label) + 1;
                // Goes through x like the bar itself, so the label also stays by the axis' end
                // when the value is clamped.
                const double end = x(outerEnd(bar, bar.labelRight));
                const double left = bar.labelRight ? end + kGap : end - kGap - w;
                p.drawText(QRectF(left, middle - l.line / 2, w, l.line), Qt::AlignLeft | Qt::AlignVCenter, bar.label);
            }
        }
    }

    if (c.base) {
        // Drawn after the rows, so that the line stays visible across the bars.
        const double at = x(*c.base);
        p.setPen(QPen(kBaseLine, 1.5));
        p.drawLine(QPointF(at, l.top - 2), QPointF(at, bottom));
        p.setPen(Qt::black);
        const double w = m.horizontalAdvance(c.baseLabel) + 1;
        p.drawText(QRectF(std::clamp(at - w / 2, kPad, size.width() - kPad - w), l.top - l.baseBand, w, l.line),
                   Qt::AlignCenter, c.baseLabel);
    }

    double lx = kPad, ly = l.legendTop;
    for (const auto& [colour, text] : c.legend) {
        const double w = 12 + 4 + m.horizontalAdvance(text) + 16;
        if (lx > kPad && lx + w > size.width() - kPad) {
            lx = kPad;
            ly += l.line + 4;
        }
        p.fillRect(QRectF(lx, ly + (l.line - 10) / 2, 12, 10), colour);
        p.setPen(Qt::black);
        p.drawText(QRectF(lx + 16, ly, w - 16, l.line), Qt::AlignLeft | Qt::AlignVCenter, text);
        lx += w;
    }
    p.restore();
}

}  // namespace airduel
