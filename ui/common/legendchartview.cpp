// SPDX-License-Identifier: GPL-3.0-or-later
#include "legendchartview.h"

#include <QGridLayout>
#include <QLabel>
#include <QLegend>
#include <QPixmap>

namespace airduel {

LegendChartView::LegendChartView(QWidget* parent) : QChartView(parent), legend_(new QWidget(this)) {
    chart()->legend()->hide();
    legend_->setObjectName(QStringLiteral("chartLegend"));
    QPalette sheet = legend_->palette();
    sheet.setColor(QPalette::Window, Qt::white);
    sheet.setColor(QPalette::WindowText, Qt::black);
    legend_->setPalette(sheet);
    legend_->setAutoFillBackground(true);
    auto* grid = new QGridLayout(legend_);
    grid->setContentsMargins(12, 2, 12, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    placeLegend();
}

void LegendChartView::setLegend(const QList<std::pair<QColor, QString>>& entries) {
    auto* grid = static_cast<QGridLayout*>(legend_->layout());
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QString name = legend_->objectName();
    for (int k = 0; k < entries.size(); ++k) {
        QPixmap swatch(12, 12);
        swatch.fill(entries[k].first);
        auto* mark = new QLabel(legend_);
        mark->setObjectName(QStringLiteral("%1Swatch%2").arg(name).arg(k + 1));
        mark->setPixmap(swatch);
        auto* text = new QLabel(entries[k].second, legend_);
        text->setObjectName(QStringLiteral("%1Text%2").arg(name).arg(k + 1));
        text->setWordWrap(true);
        grid->addWidget(mark, k / 2, (k % 2) * 2, Qt::AlignTop);
        grid->addWidget(text, k / 2, (k % 2) * 2 + 1);
        grid->setColumnStretch((k % 2) * 2 + 1, 1);
        // New entries of a legend on show (another language) count at once in its height.
        mark->setVisible(true);
        text->setVisible(true);
    }
    placeLegend();
}

void LegendChartView::resizeEvent(QResizeEvent* event) {
    placeLegend();
    QChartView::resizeEvent(event);
    // The chart fills what the legend leaves, not the whole view.
    chart()->resize(viewport()->size());
    setSceneRect(chart()->geometry());
}

// The legend takes the height its wrapped captions need at the view's width; the plot the rest.
void LegendChartView::placeLegend() {
    const int height = legend_->layout()->totalHeightForWidth(width());
    setViewportMargins(0, 0, 0, height);
    legend_->setGeometry(0, this->height() - height, width(), height);
}

}  // namespace airduel
