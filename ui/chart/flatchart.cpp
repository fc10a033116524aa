// SPDX-License-Identifier: GPL-3.0-or-later
// A flat drawing of the results chart for sessions without OpenGL: the same three rows of
// four bars, drawn in an oblique view with their marks.

#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <array>

#include "resultschart.h"

namespace airduel {

namespace {

// The widget holds the bars it paints, so it needs nothing of the chart object that feeds
// it: the two are owned apart (the widget by its parent widget).
class FlatCanvas final : public QWidget {
public:
    explicit FlatCanvas(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

    void clear() {
        for (auto& row : rows_) row.clear();
        update();
    }
    void addBar(int series, double value) {
        rows_.at(static_cast<std::size_t>(series)).append(value);
        update();
    }
    QList<double> bars(int series) const { return rows_.at(static_cast<std::size_t>(series)); }
    void setLocale(const QLocale& locale) {
        locale_ = locale;
        update();
    }
    void setDimmed(bool dimmed) {
        dimmed_ = dimmed;
        update();
    }
    bool dimmed() const { return dimmed_; }
    QList<QRectF> markBoxes() const { return layout().marks; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient background(0, 0, 0, height());
        background.setColorAt(0, Qt::white);
        background.setColorAt(1, QColor(192, 192, 192));
        p.fillRect(rect(), background);

        const Layout l = layout();
        p.setPen(QColor(128, 128, 128));
        p.setBrush(Qt::white);
        p.drawRect(l.backWall);
        p.setFont(markFont());
        // Back row first, so nearer rows are drawn over it; the marks last, over every bar.
        for (int i = 0; i < l.bars.size(); ++i) {
            p.setPen(Qt::black);
            const QColor colour = kSeriesColours[static_cast<std::size_t>(l.rowOf[i])];
            p.setBrush(dimmed_ ? dimmedColour(colour) : colour);
            p.drawRect(l.bars[i]);
        }
        for (int i = 0; i < l.marks.size(); ++i) {
            p.setBrush(QColor(255, 255, 225));
            p.drawRect(l.marks[i]);
            p.drawText(l.marks[i], Qt::AlignCenter, l.texts[i]);
        }
    }

private:
    struct Layout {
        QRect backWall;
        QList<QRect> bars;
        QList<int> rowOf;
        QList<QRectF> marks;
        QStringList texts;
    };
    QFont markFont() const {
        QFont small = font();
        small.setPixelSize(9);
        return small;
    }
    Layout layout() const {
        Layout l;
        double top = 0;
        for (const auto& row : rows_)
            for (double v : row) top = std::max(top, v);
        if (top <= 0) top = 1;

        const int depth = 14;  // shift of one row back in depth
        const QRect plot = rect().adjusted(14, 26 + 2 * depth, -14 - 2 * depth, -10);
        l.backWall = plot.translated(2 * depth, -2 * depth);
        const double slot = plot.width() / 4.0;
        const QFontMetrics metrics(markFont());
        for (int r = 0; r < 3; ++r) {
            const int shift = (2 - r) * depth;
            for (int c = 0; c < rows_[static_cast<std::size_t>(r)].size(); ++c) {
                const double v = rows_[static_cast<std::size_t>(r)][c];
                const int h = static_cast<int>(v / top * (plot.height() - 22));
                const QRect bar(static_cast<int>(plot.left() + c * slot + slot * 0.2) + shift,
                                plot.bottom() - h - shift, static_cast<int>(slot * 0.6), h);
                l.bars << bar;
                l.rowOf << r;
                // A mark that would cover one already placed (close shares of one outcome)
                // stands above it instead.
                const QString mark = barMark(v, locale_);
                const QRect box = metrics.boundingRect(mark).adjusted(-2, -1, 2, 1);
                const QRectF at(bar.center().x() - box.width() / 2, bar.top() - box.height() - 4, box.width(), box.height());
                l.marks << clearOf(at, l.marks);
                l.texts << mark;
            }
        }
        return l;
    }

    std::array<QList<double>, 3> rows_;
    QLocale locale_ = QLocale::system();
    bool dimmed_ = false;
};

class FlatChart final : public ResultsChart {
public:
    explicit FlatChart(QWidget* parent) : canvas_(new FlatCanvas(parent)) {}
    QWidget* widget() override { return canvas_; }
    void clear() override { canvas_->clear(); }
    void addBar(int series, double value) override { canvas_->addBar(series, value); }
    QList<double> bars(int series) const override { return canvas_->bars(series); }
    void setLocale(const QLocale& locale) override { canvas_->setLocale(locale); }
    void setDimmed(bool dimmed) override { canvas_->setDimmed(dimmed); }
    QList<QRectF> markBoxes() const override { return canvas_->markBoxes(); }
    bool dimmed() const override { return canvas_->dimmed(); }

private:
    FlatCanvas* canvas_;  // owned by its parent widget
};

}  // namespace

std::unique_ptr<ResultsChart> makeFlatChart(QWidget* parent) { return std::make_unique<FlatChart>(parent); }

}  // namespace airduel
