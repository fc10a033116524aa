// SPDX-License-Identifier: GPL-3.0-or-later
#include "runreport.h"

#include <QChartView>
#include <QGraphicsScene>
#include <QLocale>
#include <QPagedPaintDevice>

#include <algorithm>
#include <string>
#include <vector>

#include "report/percent.h"
#include "report/uncounted.h"
#include "ui/chart/chartwindow.h"
#include "ui/print/pagewriter.h"
#include "ui/common/numbertext.h"

namespace airduel {

namespace {

using namespace page;  // the report's fonts and sizes

// The large chart of the last Calculate, drawn afresh off the screen.
void paintLargeChart(QPainter& p, const QRectF& target, const ShownRun& run) {
    ChartWindow chart(nullptr);
    chart.setAttribute(Qt::WA_DontShowOnScreen);
    chart.setFitScale(run.fitScale);
    chart.showRun(run.series, run.exact);
    if (run.inputs) chart.setInputs(inputsCaption(*run.inputs), false);
    // Drawn at the size of a large window, where its labels have room, then scaled down.
    const double scale = 1100 / target.width();
    chart.resize(1100, static_cast<int>(target.height() * scale));
    chart.show();
    QChartView* view = chart.view();
    view->scene()->render(&p, target, view->sceneRect());
}

}  // namespace

void paintRunReport(QPagedPaintDevice& device, const ShownRun& run, const QDateTime& made) {
    PageWriter w(device);
    // The inputs the results came from, whatever the fields hold by now.
    const RunInputs source = run.source();
    const QLocale locale = readingLocale();
    const std::string decimal = locale.decimalPoint().toStdString();
    w.text(HandoutReport::tr("Имитация отражения воздушной атаки батареей ПВО"), font(kTitle, true));
    w.skip(4);
    // Which Calculate of the window, since the state carries over from one to the next.
    const QString calculation =
        source.calculation > 0 ? HandoutReport::tr("; расчёт № %1 с этим зерном").arg(source.calculation) : QString();
    w.text(HandoutReport::tr("Дата расчёта: %1\nЗерно генератора случайных чисел: %2%3 (airduel-cli --seed %2 повторяет "
                             "первый расчёт окна)")
               .arg(page::dateText(made))
               .arg(source.seed)
               .arg(calculation),
           font(kBody));
    w.skip(8);

    // The inputs under the window's own headings and captions, aircraft beside battery.
    w.text(HandoutReport::tr("Исходные данные"), font(kHeading, true));
    w.skip(2);
    const auto values = source.scenario.values();
    auto caption = [&](int i) { return run.captions[static_cast<std::size_t>(i)]; };
    std::vector<QStringList> inputs = {{run.aircraftHeading, QString(), run.batteryHeading, QString()}};
    for (int row = 0; row < 4; ++row) {
        QStringList cells = {caption(row), locale.toString(values[static_cast<std::size_t>(row)])};
        if (row < 3) cells << caption(row + 4) << locale.toString(values[static_cast<std::size_t>(row + 4)]);
        inputs.push_back(cells);
    }
    const double col = w.width() / 2;
    w.table({col - 60, 50, col - 60, 70}, inputs, kBody, {0, 2});
    w.skip(10);

    // The results list as the window shows it, then what it leaves out.
    w.text(HandoutReport::tr("Результаты испытаний"), font(kHeading, true));
    w.skip(2);
    QStringList lines = run.lines;
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) lines << HandoutReport::tr("Расчёт не выполнен.");
    w.text(lines.join(u'\n'), font(kBody));
    w.skip(4);
    std::vector<FinishedSeries> finished;
    for (const auto& s : run.series) finished.push_back({s.trials, s.tally});
    if (!finished.empty()) {
        w.text(QString::fromStdString(uncountedLine(finished, decimal)), font(kBody, true));
        w.text(QString::fromStdString(uncountedReason()), font(kSmall));
        if (const QString plan = launchPlanText(run.exact, locale); !plan.isEmpty()) w.text(plan + u'.', font(kSmall));
        w.skip(10);

        // Every share with its 95 % interval: series across, the five groups down.
        w.text(HandoutReport::tr("Доли исходов и их 95 % доверительные интервалы (по Уилсону)"), font(kHeading, true));
        w.skip(2);
        std::vector<QStringList> rows = {{HandoutReport::tr("Исход")}};
        for (const auto& s : finished) rows[0] << HandoutReport::tr("%1 испытаний").arg(s.trials);
        for (int g = 0; g < kExactGroups; ++g) {
            QStringList row = {groupCaption(g)};
            for (const auto& s : finished) {
                const auto counts = groupCounts(s.tally, s.trials);
                row << QString::fromStdString(shareWithInterval(counts[static_cast<std::size_t>(g)], s.trials, decimal));
            }
            rows.push_back(row);
        }
        const double first = w.width() - 3 * 110;
        w.table({first, 110, 110, 110}, rows, kSmall);
        w.skip(12);

        // The large chart, on this page if it fits at a readable size.
        const double chartHeight = std::min(w.width() * 0.62, std::max(w.left() - 20, 260.0));
        w.picture([&](QPainter& p, const QRectF& r) { paintLargeChart(p, r, run); }, chartHeight);
    }
    w.footer(HandoutReport::tr("Отчёт программы airduel."));
}

}  // namespace airduel
