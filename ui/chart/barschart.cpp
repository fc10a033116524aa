// SPDX-License-Identifier: GPL-3.0-or-later
// The results chart drawn by Qt Data Visualization: one bar series whose three rows are
// the three trial series, each row in its own colour, rotated and elevated without
// perspective, with a value mark above every bar.

#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/QBarDataProxy>
#include <QtDataVisualization/QCategory3DAxis>
#include <QtDataVisualization/QCustom3DLabel>
#include <QtDataVisualization/QValue3DAxis>

#include <QLocale>

#include <array>

#include "resultschart.h"

namespace airduel {

namespace {

constexpr float kSeriesShift = 0.3f;

// The first series stands furthest back: in this view the last row is the back one.
template <class I>
I depthRow(I series) {
    return 2 - series;
}

class BarsChart final : public ResultsChart {
public:
    explicit BarsChart(QWidget* parent) : graph_(new Q3DBars()) {
        container_ = QWidget::createWindowContainer(graph_, parent);
        container_->setFocusPolicy(Qt::NoFocus);
        graph_->setFlags(graph_->flags() | Qt::WindowTransparentForInput);
        graph_->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
        graph_->setSelectionMode(QAbstract3DGraph::SelectionNone);
        graph_->setOrthoProjection(true);
        graph_->setBarThickness(1.0f);
        graph_->setBarSpacing(QSizeF(0.1, 0.5));

        Q3DTheme* theme = graph_->activeTheme();
        theme->setType(Q3DTheme::ThemeQt);
        theme->setColorStyle(Q3DTheme::ColorStyleUniform);
        theme->setWindowColor(QColor(224, 224, 224));
        theme->setBackgroundColor(Qt::white);
        theme->setLabelTextColor(Qt::black);
        theme->setLabelBackgroundColor(QColor(255, 255, 225));
        theme->setLabelBorderEnabled(true);
        theme->setGridLineColor(QColor(128, 128, 128));
        theme->setLightStrength(4.0f);
        theme->setAmbientLightStrength(0.6f);
        QFont font = theme->font();
        font.setPointSize(30);
        theme->setFont(font);

        for (std::size_t k = 0; k < series_.size(); ++k) {
            series_[k] = new QBar3DSeries();
            series_[k]->setObjectName(QStringLiteral("Series%1").arg(k + 1));
            series_[k]->setMesh(QAbstract3DSeries::MeshBar);
            series_[k]->setBaseColor(kSeriesColours[k]);
            graph_->addSeries(series_[k]);
        }

        graph_->rowAxis()->setLabels({QString(), QString(), QString()});
        graph_->columnAxis()->setLabels({QString(), QString(), QString(), QString()});
        graph_->valueAxis()->setLabelFormat(QStringLiteral("%.0f"));
        graph_->valueAxis()->setMin(0);
        graph_->valueAxis()->setAutoAdjustRange(true);

        // Seen from the front right and above, rows going back in depth, the first row last.
        graph_->scene()->activeCamera()->setCameraPosition(22.0f, 26.0f, 85.0f);
        redraw();
    }

    QWidget* widget() override { return container_; }

    void clear() override {
        for (auto& row : rows_) row.clear();
        redraw();
    }

    void addBar(int series, double value) override {
        rows_.at(static_cast<std::size_t>(series)).append(value);
        redraw();
    }

    QList<double> bars(int series) const override { return rows_.at(static_cast<std::size_t>(series)); }

    void setLocale(const QLocale& locale) override {
        locale_ = locale;
        redraw();
    }

    void setDimmed(bool dimmed) override {
        dimmed_ = dimmed;
        for (std::size_t k = 0; k < series_.size(); ++k)
            series_[k]->setBaseColor(dimmed ? dimmedColour(kSeriesColours[k]) : kSeriesColours[k]);
    }
    bool dimmed() const override { return dimmed_; }
    QList<QRectF> markBoxes() const override { return marks_; }

private:
    void redraw() {
        // Each series fills only its own row, so the three stand one behind the other.
        double top = 0;
        for (std::size_t k = 0; k < series_.size(); ++k) {
            auto* data = new QBarDataArray;
            for (std::size_t r = 0; r < rows_.size(); ++r) {
                auto* bars = new QBarDataRow;
                if (r == depthRow(k)) {
                    for (double v : rows_[k]) {
                        bars->append(QBarDataItem(static_cast<float>(v)));
                        top = std::max(top, v);
                    }
                }
                data->append(bars);
            }
            series_[k]->dataProxy()->resetArray(data);
        }
        double roof = top > 0 ? top * 1.25 : 1.0;

        graph_->removeCustomItems();
        marks_.clear();
        const float lift = static_cast<float>((top > 0 ? top : 1.0) * 0.12);
        // A mark's size in bar and value units, as the camera shows it: close shares of one
        // outcome would put marks over each other, so a later mark stands above.
        const double markHeight = roof * 0.13;
        for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
            for (int c = 0; c < rows_[static_cast<std::size_t>(r)].size(); ++c) {
                const double v = rows_[static_cast<std::size_t>(r)][c];
                auto* mark = new QCustom3DLabel();
                mark->setText(barMark(v, locale_));
                mark->setFacingCamera(true);
                // Bars of the three series share each cell side by side; the mark follows its bar.
                const float x = static_cast<float>(c) + (static_cast<float>(r) - 1) * kSeriesShift;
                const double width = 0.14 * static_cast<double>(mark->text().size() + 1);
                const QRectF box = clearOf(QRectF(x - width / 2, -(v + lift) - markHeight / 2, width, markHeight), marks_);
                marks_ << box;
                const double y = -box.center().y();
                roof = std::max(roof, y + markHeight);
                mark->setPosition(QVector3D(x, static_cast<float>(y), static_cast<float>(depthRow(r))));
                mark->setScaling(QVector3D(1.6f, 1.6f, 1.6f));
                graph_->addCustomItem(mark);
            }
        }
        graph_->valueAxis()->setMax(static_cast<float>(roof));
    }

    Q3DBars* graph_;
    QWidget* container_ = nullptr;
    std::array<QBar3DSeries*, 3> series_{};
    std::array<QList<double>, 3> rows_;
    QList<QRectF> marks_;
    QLocale locale_ = QLocale::system();
    bool dimmed_ = false;
};

}  // namespace

std::unique_ptr<ResultsChart> makeBarsChart(QWidget* parent) { return std::make_unique<BarsChart>(parent); }

}  // namespace airduel
