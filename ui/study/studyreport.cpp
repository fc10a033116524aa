// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyreport.h"

#include <QPagedPaintDevice>
#include <QWidget>

#include <algorithm>
#include <string>

#include "measures/outcomes.h"
#include "report/percent.h"
#include "report/studytable.h"
#include "report/uncounted.h"
#include "scenariotext/fieldnames.h"
#include "ui/common/exactfigures.h"
#include "ui/common/measurechoice.h"
#include "ui/print/pageparts.h"
#include "ui/print/pagewriter.h"
#include "ui/common/numbertext.h"

namespace airduel {

namespace {

using namespace page;  // the report's fonts and sizes

// Printed table rows of a study at most; the CSV holds them all.
constexpr std::size_t kMostTableRows = 2000;

}  // namespace

// Writes the report from top to bottom through one PageWriter, so the order of calls is the order
// on paper: title, settings, picture, table of points, note. The content holds the study by
// reference and the view as a plain pointer, so both must outlive the call.
void paintStudyReport(QPagedPaintDevice& device, const StudyReportContent& content, const QDateTime& made) {
    PageWriter w(device);
    const QLocale locale = readingLocale();
    const std::string decimal = locale.decimalPoint().toStdString();
    const Study& study = content.study;
    const ShareMethod method = content.method;
    w.text(HandoutReport::tr("Зависимость от параметра"), font(kTitle, true));
    w.skip(4);
    QStringList varied;
    // front() and back() need at least one value in the list. A falling range prints as it runs,
    // so its "from" is greater than its "to".
    for (const VariedInput& v : study.vary) {
        varied << HandoutReport::tr("%1 от %2 до %3 (%4 знач.)")
                      .arg(QString::fromUtf8(fieldCaption(v.field)))
                      .arg(locale.toString(v.values.front()))
                      .arg(locale.toString(v.values.back()))
                      .arg(v.values.size());
    }
    const QString methodText = method == ShareMethod::Exact  ? HandoutReport::tr("точный расчёт")
                               : method == ShareMethod::Both ? HandoutReport::tr("испытания и точный расчёт")
                                                             : HandoutReport::tr("испытания");
    // The four texts go in with one arg() call, so a "%2" inside one of them is not taken for a
    // place to fill by the other three; the calls after it fill %5 and %6. The seed is left out
    // where no trials were run.
    w.text(HandoutReport::tr("Дата расчёта: %1\nИсходный сценарий — %2\nМеняется: %3\nМетод: %4; испытаний в точке: %5%6")
               .arg(page::dateText(made), inputsLine(study.base), varied.join(QStringLiteral("; ")), methodText)
               .arg(study.trials)
               .arg(method == ShareMethod::Exact ? QString() : HandoutReport::tr("; зерно: %1").arg(study.seed)),
           font(kBody));
    w.skip(8);
    if (QWidget* view = content.view; view && !study.vary.empty()) viewPicture(w, view);
    w.skip(10);

    // The points: their varied values, the four outcomes' shares and the uncounted share
    // (with the interval, for trials).
    const bool byTrials = method != ShareMethod::Exact;
    w.text(byTrials ? HandoutReport::tr("Точки: доли исходов и их 95 % доверительные интервалы")
                    : HandoutReport::tr("Точки: точные ожидаемые доли исходов"),
           font(kHeading, true));
    w.skip(2);
    QStringList names;
    // rows[0] is the header. Its columns must be added in the same order as addRow and the share
    // lists fill them: number, varied inputs, the chosen group if any, outcomes, uncounted share.
    std::vector<QStringList> rows = {{HandoutReport::tr("№")}};
    for (std::size_t i = 0; i < study.vary.size(); ++i) {
        rows[0] << HandoutReport::tr("Параметр %1").arg(i + 1);
        names << HandoutReport::tr("параметр %1 — %2").arg(i + 1).arg(QString::fromUtf8(fieldCaption(study.vary[i].field)));
    }
    w.text(names.join(QStringLiteral("; ")), font(kSmall));
    w.skip(2);
    // The chosen measure in a column of its own where it is a group of two, so that no one
    // adds the outcomes by hand; the uncounted share named as such.
    const Measure chosen = content.measure;
    // A negative group number marks a measure summed from several outcomes. A single outcome has
    // its column already, so it gets no second one.
    const bool chosenColumn = measureGroup(chosen) < 0;
    if (chosenColumn) rows[0] << QString::fromUtf8(measureCaption(chosen));
    // Stops one short of kExactGroups because the last group is the uncounted share, which gets
    // its own heading below.
    for (int k = 0; k + 1 < kExactGroups; ++k) rows[0] << HandoutReport::tr("Исход %1").arg(k + 1);
    rows[0] << HandoutReport::tr("Не засчитан");
    std::size_t count = 0;
    // The first cell is the point's own index, not its place in the list, so a row still matches
    // its input values when earlier points are absent.
    auto addRow = [&](std::size_t index, QStringList shares) {
        QStringList row = {QString::number(index)};
        for (std::int32_t v : study.pointValues(index)) row << locale.toString(v);
        row << shares;
        rows.push_back(row);
    };
    if (byTrials) {
        for (const PointResult& p : content.points) {
            // Counting before the test lets exactly kMostTableRows rows through: point 2001 raises
            // the count to 2001 and ends the loop.
            if (++count > kMostTableRows) break;
            QStringList shares;
            if (p.failed) {
                // The error text takes the first share cell and empty cells fill the rest, so a
                // failed row is as wide as the header.
                shares << HandoutReport::tr("ошибка: %1").arg(QString::fromStdString(pointError(p)));
                while (shares.size() < kExactGroups + (chosenColumn ? 1 : 0)) shares << QString();
            } else {
                if (chosenColumn)
                    shares << QString::fromStdString(
                        shareWithInterval(static_cast<std::int32_t>(measureCount(chosen, p.tally, study.trials)), study.trials, decimal));
                for (std::int32_t c : groupCounts(p.tally, study.trials))
                    shares << QString::fromStdString(shareWithInterval(c, study.trials, decimal));
            }
            addRow(p.index, shares);
        }
    } else {
        for (const ExactPoint& p : content.exactPoints) {
            if (++count > kMostTableRows) break;
            QStringList shares;
            // A missing expectation becomes a dash rather than being left out, which would shift
            // the shares after it one column to the left.
            auto text = [&](std::optional<double> s) { return s ? locale.toString(*s, 'f', 3) + QStringLiteral("%") : QStringLiteral("—"); };
            if (chosenColumn) shares << text(p.share(chosen));
            for (int k = 0; k < kExactGroups; ++k) shares << text(p.share(k));
            addRow(p.index, shares);
        }
    }
    w.table(rows, 7, {});
    QStringList outcomes;
    for (int k = 0; k < kExactGroups; ++k) outcomes << groupCaption(k);
    QString note = HandoutReport::tr("Исходы: %1.").arg(outcomes.join(QStringLiteral("; ")));
    // Counts the list that was printed. With 2500 points the note says 2000 of 2500 are shown;
    // with exactly 2000 nothing is added.
    const std::size_t total = byTrials ? content.points.size() : content.exactPoints.size();
    if (total > kMostTableRows)
        note += HandoutReport::tr(" Показаны первые %1 точек из %2; все точки — в файле CSV.").arg(kMostTableRows).arg(total);
    w.footer(note);
}

}  // namespace airduel
