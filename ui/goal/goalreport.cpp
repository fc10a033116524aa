// SPDX-License-Identifier: GPL-3.0-or-later
#include "goalreport.h"

#include <QLocale>
#include <QPagedPaintDevice>
#include <QWidget>

#include <algorithm>

#include "scenariotext/fieldnames.h"
#include "ui/print/pageparts.h"
#include "ui/print/pagewriter.h"
#include "ui/common/numbertext.h"

namespace airduel {

namespace {

using namespace page;  // the report's fonts and sizes

// Printed table rows at most; the CSV holds them all.
constexpr std::size_t kMostTableRows = 2000;

}  // namespace

// Writes the pages from top to bottom through one PageWriter, so the order of the calls is the
// order on paper. The study must vary one input with at least one value: vary.at(0) throws on an
// empty list, and front() and back() below need an element.
void paintGoalReport(QPagedPaintDevice& device, const GoalReportContent& c, const QDateTime& made) {
    PageWriter w(device);
    const QLocale locale = readingLocale();
    w.text(HandoutReport::tr("Подбор параметра"), font(kTitle, true));
    w.skip(4);
    const VariedInput& v = c.study.vary.at(0);
    // The first arg call puts in its six strings in one pass, so text filled in for one marker
    // isn't searched for the next. The trial count then takes the lowest marker left, %7.
    w.text(HandoutReport::tr("Дата расчёта: %1\nИсходный сценарий — %2\nЦель: %3; параметр: %4 от %5 до %6; "
                             "точный расчёт, испытаний в точке: %7")
               .arg(dateText(made), inputsLine(c.study.base), QString::fromStdString(goalCaption(c.goal)),
                    QString::fromUtf8(fieldCaption(v.field)), locale.toString(v.values.front()),
                    locale.toString(v.values.back()))
               .arg(c.study.trials),
           font(kBody));
    w.skip(6);
    w.text(c.answer, font(kBody, true));
    w.skip(8);
    if (QWidget* view = c.view) viewPicture(w, view);
    w.skip(10);

    std::vector<QStringList> rows = {{QString::fromUtf8(fieldCaption(v.field)),
                                      HandoutReport::tr("%1, %").arg(QString::fromUtf8(measureCaption(c.goal.measure))),
                                      HandoutReport::tr("Цель")}};
    for (const PointResult& p : c.points) {
        // rows already holds the heading, so before point 2,000 its size is 2,000 and the point
        // goes in; before point 2,001 it is 2,001 and the loop ends.
        if (rows.size() > kMostTableRows) break;
        const auto share = exactMeasurePercent(c.study, p, c.goal.measure);
        // A point without a share keeps its row and prints a dash.
        rows.push_back({locale.toString(c.study.pointValues(p.index)[0]),
                        share ? locale.toString(*share, 'f', 3) : QStringLiteral("—"),
                        c.goal.met(share) ? HandoutReport::tr("да") : HandoutReport::tr("нет")});
    }
    w.table(rows, kSmall, {});
    if (c.points.size() > kMostTableRows)
        w.footer(HandoutReport::tr("Показаны первые %1 точек из %2; все точки — в файле CSV.").arg(kMostTableRows).arg(c.points.size()));
    w.footer(HandoutReport::tr("Отчёт программы airduel."));
}

}  // namespace airduel
