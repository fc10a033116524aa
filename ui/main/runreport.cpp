// SPDX-License-Identifier: GPL-3.0-or-later
#include "runreport.h"

#include <QChartView>
#include <QGraphicsScene>
#include <QLocale>
#include <QPagedPaintDevice>

#include <algorithm>
#include <string>
#include <vector>

#include "report/expectedtext.h"
#include "report/percent.h"
#include "report/uncounted.h"
#include "ui/chart/chartwindow.h"
#include "ui/common/exactfigures.h"
#include "ui/common/numbertext.h"
#include "ui/print/pagewriter.h"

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
    QCoreApplication::processEvents();  // the chart lays itself out at this size
    chart.fitTexts();
    QCoreApplication::processEvents();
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

    // The inputs under the window's headings and each input's caption, aircraft beside battery.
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
    w.table(inputs, kBody, {0, 2});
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

        // Every share with its 95 % interval, and beside it the exact expected share and how
        // many standard errors the estimate lies from it, as the comparison window has them.
        w.text(HandoutReport::tr("Доли исходов, их 95 % доверительные интервалы (по Уилсону) и точные ожидаемые значения"),
               font(kHeading, true));
        w.skip(2);
        std::vector<QStringList> rows = {{HandoutReport::tr("Испытаний"), HandoutReport::tr("Исход"), HandoutReport::tr("Доля"),
                                          HandoutReport::tr("95 % интервал"), HandoutReport::tr("Точно"), QStringLiteral("z")}};
        bool anyExact = false;
        for (std::size_t k = 0; k < finished.size(); ++k) {
            const FinishedSeries& s = finished[k];
            const auto counts = groupCounts(s.tally, s.trials);
            const SeriesExpectation* e = exactSeries(run.exact, k);
            for (int g = 0; g < kExactGroups; ++g) {
                const std::int32_t count = counts[static_cast<std::size_t>(g)];
                const Interval i = wilson95(count, s.trials);
                const std::optional<double> share = e ? expectedShare(*e, g) : std::nullopt;
                const std::optional<double> z =
                    e && e->counts ? standardScore(count, s.trials, expectedOrder(*e->counts)[static_cast<std::size_t>(g)])
                                   : std::nullopt;
                anyExact = anyExact || share.has_value();
                rows.push_back({g == 0 ? wholeText(s.trials) : QString(), groupCaption(g),
                                shareText(percentValue(count, s.trials), locale),
                                QStringLiteral("%1–%2 %").arg(fixedText(i.low, 1), fixedText(i.high, 1)),
                                share ? shareText(*share, locale) : QStringLiteral("—"), z ? fixedText(*z, 2) : QString()});
            }
        }
        w.table(rows, kSmall, {1});
        if (anyExact)
            w.text(HandoutReport::tr("z — на сколько стандартных ошибок оценка отличается от точного значения; "
                                     "|z| больше 3 случайно маловероятно."),
                   font(kSmall));
        w.skip(12);

        // The large chart: scaled into what is left of this page while it stays readable,
        // so that no page is left mostly empty; otherwise on the next page.
        const double natural = w.width() * 0.62;
        constexpr double kReadable = 200;
        const double chartHeight = w.left() - 20 >= kReadable ? std::min(natural, w.left() - 20) : natural;
        w.picture([&](QPainter& p, const QRectF& r) { paintLargeChart(p, r, run); }, chartHeight);
    }
    w.footer(HandoutReport::tr("Отчёт программы airduel."));
}

}  // namespace airduel
