// SPDX-License-Identifier: GPL-3.0-or-later
// The printed pages read back word by word (poppler's pdftotext -bbox), in both languages:
// no figure drawn wider than its cell (it would cover its neighbour, as «17,940 %» once
// printed as «940%»), every figure of the points in the table whole, every caption whole.
// Beside them, the hover texts of the study window, which name the chosen measure.

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <map>
#include <vector>

#include "qtshared/languagechoice.h"
#include "measures/measures.h"
#include "measures/outcomes.h"
#include "report/percent.h"
#include "report/uncounted.h"
#include "scenariotext/fieldnames.h"
#include "ui/chart/chartwindow.h"
#include "ui/common/exactfigures.h"
#include "ui/common/measurechoice.h"
#include "ui/common/numbertext.h"
#include "ui/main/mainwindow.h"
#include "ui/main/runreport.h"
#include "ui/print/pagewriter.h"
#include "ui/study/studycurve.h"
#include "ui/study/studymap.h"
#include "ui/study/studyreport.h"
#include "ui/study/studywindow.h"
#include "windowtesting.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// One printed word and its box in points. y grows downward from the top of the page, so yMin is
// the top edge and yMax the bottom one; pages count from 1.
struct Word {
    int page;
    double xMin, yMin, xMax, yMax;
    QString text;
};

// The words of a PDF with their boxes; empty with `failed` set when pdftotext cannot run.
std::vector<Word> pdfWords(const QString& path, QString* failed) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // A program that cannot start, a run longer than 60 seconds, a crash and a nonzero exit code
    // all end here with an empty list. Callers must look at `failed` first, since an empty list
    // alone could also mean a PDF without words.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *failed = p.errorString() + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Page tags and words share one expression, so the matches come in document order and each
    // word belongs to the page tag last seen. For a page tag the five groups stay empty, which is
    // why the loop tells the two apart by the whole match.
    static const QRegularExpression tag(QStringLiteral(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(), text});
    }
    return words;
}

// Pairs of words on one line (same page, tops within a point) whose boxes overlap: a text
// drawn wider than its cell runs into the next one.
QStringList overlaps(std::vector<Word> words) {
    // Upright words (a chart's turned labels) have no line to share.
    std::erase_if(words, [](const Word& w) { return w.yMax - w.yMin > 2.5 * std::max(1.0, w.xMax - w.xMin) && w.text.size() > 1; });
    // Sorting by page, then top, then left edge lets the inner loop below stop at the first word
    // that is on another page or more than a point lower. The list is taken by value because it is
    // thinned and reordered here.
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::tie(a.page, a.yMin, a.xMin) < std::tie(b.page, b.yMin, b.xMin);
    });
    QStringList out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = i + 1; j < words.size() && words[j].page == words[i].page && words[j].yMin - words[i].yMin <= 1; ++j) {
            // Tops may differ by up to a point within a line, so the word that sorts first need
            // not be the left one. With tops at 100.0 and 100.4 the second may start further left;
            // a is made the left word and b the right.
            const Word& a = words[i].xMin <= words[j].xMin ? words[i] : words[j];
            const Word& b = &a == &words[i] ? words[j] : words[i];
            if (a.xMax > b.xMin + 0.3)
                out << QStringLiteral("page %1: «%2» [%3–%4] over «%5» [%6–%7]")
                           .arg(a.page).arg(a.text).arg(a.xMin).arg(a.xMax).arg(b.text).arg(b.xMin).arg(b.xMax);
        }
    }
    // Empty when no two boxes collide; a word that covers several others gives one entry for each
    // pair.
    return out;
}

// The report painted as the program saves it, into `path`.
template <class Paint>
void savePdf(const QString& path, Paint paint) {
    // The 15 mm margins leave 180 × 267 mm of the A4 sheet, and that width decides whether the
    // table's cells hold their figures. Other margins or another page size would test another
    // layout.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printReportOn(printer, paint);
}

// Every figure and every caption word found among the page's words, and no two words over
// each other.
void expectWhole(const QString& path, const QStringList& figures, const QStringList& captions) {
    // Both the skip and the failed checks return from this helper only. A caller that goes on
    // afterwards has to ask QTest::currentTestFailed() itself.
    QString failed;
    const std::vector<Word> words = pdfWords(path, &failed);
    if (!failed.isEmpty()) QSKIP(qPrintable(QStringLiteral("pdftotext: ") + failed));
    // Only the text is kept, so a figure counts as found wherever it stands and however often it
    // is printed.
    QSet<QString> found;
    for (const Word& w : words) found.insert(w.text);
    QStringList missing;
    // A figure has to equal an entire word: a cell cut down to «940%» does not satisfy «17,940%».
    // For the same reason a figure passed in must hold no blank.
    for (const QString& f : figures)
        if (!found.contains(f)) missing << f;
    // Captions may wrap over lines, so they are looked up word by word; the message names the
    // caption that each missing word came from.
    for (const QString& c : captions)
        for (const QString& word : c.split(u' ', Qt::SkipEmptyParts))
            if (!found.contains(word)) missing << QStringLiteral("%1 (of «%2»)").arg(word, c);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1: not whole on the page: %2").arg(path, missing.mid(0, 20).join(QStringLiteral("; ")))));
    const QStringList over = overlaps(words);
    QVERIFY2(over.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(path, over.mid(0, 10).join(QStringLiteral("; ")))));
}

// A language to print in, with the short name that keeps the PDFs of one test apart in its
// temporary directory.
struct LanguageCase {
    Language language;
    const char* name;
};
constexpr LanguageCase kLanguages[] = {{Language::Russian, "ru"}, {Language::English, "en"}};

}  // namespace

// Each test drives a main window opened by init() and closed by cleanup(). The report tests work
// in three steps: run a calculation once, repaint its result in each language, then compare the
// PDF with figures worked out again from the same result.
class PageReadBackTest : public QObject, MainWindowFixture {
    Q_OBJECT

private:
    // Null when the action produced no study window or the window was not exposed in time, so
    // callers check the result before using it. The first child of that type is taken.
    StudyWindow* study() {
        action("StudyAction")->trigger();
        QApplication::processEvents();
        StudyWindow* w = form->findChildren<StudyWindow*>().value(0);
        return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }

    // Runs the study window over `first` (and `second` for a map) by `method`, showing the
    // aircraft destroyed (2 + 3).
    void runStudy(StudyWindow* w, bool map, const char* method, int trials) {
        choose(child<QComboBox>(w, "firstField"), "Мак. дальность полета ракеты ЗРУ");
        // Both ends count: 400 to 1400 by 100 makes 11 points for the curve, 400 to 2300 makes 20
        // for the map. With the 20 values of the second range, 100 to 2000, the map has 20 · 20 =
        // 400 points.
        setRange(w, "first", 400, map ? 2300 : 1400, 100);
        setSpin(child<QSpinBox>(w, "trials"), trials);
        choose(child<QComboBox>(w, "method"), method);
        auto* second = child<QCheckBox>(w, "secondOn");
        // Clicked only when the state differs, since a click toggles. The point lies 8 pixels from
        // the left edge, on the indicator; the middle of a check box stretched beyond its text
        // would not react.
        if (second->isChecked() != map) QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(8, second->height() / 2));
        if (map) {
            choose(child<QComboBox>(w, "secondField"), "Мак. дальность полета ракеты самолета");
            setRange(w, "second", 100, 2000, 100);
        }
        chooseMeasure(child<QComboBox>(w, "studyMeasure"), Measure::AircraftDestroyed);
        // The spy has to be connected before the click that starts the study. wait() then runs the
        // event loop until the signal arrives or two minutes have passed.
        QSignalSpy done(w, &StudyWindow::studyFinished);
        QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton);
        // A failure here leaves only this helper, so each test that calls it checks
        // QTest::currentTestFailed() before it reads any points.
        QVERIFY(done.wait(120000));
    }

private slots:
    void init() {
        open(true);
        QApplication::processEvents();
    }
    void cleanup() {
        // The language outlasts a single test, and runStudy() picks fields and methods by their
        // Russian captions. Without this step a test that ended in English would break the next
        // one.
        applyLanguage(Language::Russian);
        close();
    }

    // The main window's report: the inputs, the results list, the table of shares with the
    // exact figures, and the chart, whose value labels stand clear of the exact marks.
    void mainReportIsWholeInBothLanguages() {
        for (int i = 0; i < 7; ++i) setField(field(i), QStringList{"200", "2", "3", "1500", "10", "3", "500"}[i]);
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        // The series and the exact shares are awaited separately, because the report prints both
        // and either may be the last to arrive.
        QTRY_VERIFY(!form->shownRun().series.empty());
        QTRY_VERIFY(form->shownRun().exact.expectation.has_value());
        QTemporaryDir dir;
        for (const LanguageCase& l : kLanguages) {
            QVERIFY(applyLanguage(l.language));
            QApplication::processEvents();
            const QString path = dir.filePath(QStringLiteral("main-%1.pdf").arg(QLatin1String(l.name)));
            savePdf(path, [&](QPagedPaintDevice& d) { paintRunReport(d, form->shownRun(), QDateTime::currentDateTime()); });
            // Read inside the loop, after the switch, so that the expected figures follow the
            // decimal sign of the language being printed.
            const QLocale locale = readingLocale();
            QStringList figures, captions;
            for (const auto& s : form->shownRun().series) {
                const auto counts = groupCounts(s.tally, s.trials);
                // The percent sign stands apart from the number in this report and reads back as a
                // word of its own. Only the part before the blank is looked up, «17,940» out of
                // «17,940 %».
                for (std::int32_t c : counts) figures << shareText(percentValue(c, s.trials), locale).split(u' ').at(0);
            }
            for (int g = 0; g < kExactGroups; ++g) captions << groupCaption(g);
            expectWhole(path, figures, captions);
            // Stops before the other language is tried, as a failure inside expectWhole() does not
            // end this loop.
            if (QTest::currentTestFailed()) return;
        }
    }

    // The large chart as the report draws it: no value label crossed by its bar's exact mark.
    void chartLabelsStandClearOfTheExactMarks() {
        for (int i = 0; i < 7; ++i) setField(field(i), QStringList{"200", "2", "3", "1500", "10", "3", "500"}[i]);
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        QTRY_VERIFY(form->shownRun().exact.expectation.has_value());
        action("ChartWindowItem")->trigger();
        ChartWindow* large = form->chartWindow();
        QVERIFY(large && QTest::qWaitForWindowExposed(large));
        // Bars, marks and labels move when the scale changes, so the fixed and the fitted scale
        // are both checked. Events are processed before fitTexts() so that it works on the settled
        // layout.
        for (const bool fit : {false, true}) {
            large->setFitScale(fit);
            QApplication::processEvents();
            large->fitTexts();
            int marks = 0;
            for (int k = 0; k < 3; ++k) {
                for (int o = 0; o < ChartWindow::kGroups; ++o) {
                    const QLineSeries* mark = large->exactMark(k, o);
                    const QGraphicsSimpleTextItem* label = large->valueLabel(k, o);
                    // A bar without an exact mark has nothing to collide with and is passed over.
                    if (mark->count() == 0) continue;
                    ++marks;
                    QVERIFY(label->isVisible());
                    // The mark is stored in axis values while the label's box is in scene pixels,
                    // so the mark's first point is converted before comparing. The cast is needed
                    // because mapToPosition() takes a non-const series.
                    const QPointF at = large->chart()->mapToPosition(mark->at(0), const_cast<QLineSeries*>(mark));
                    // y grows downward, and half the pen lies on each side of the line. A mark at
                    // 100 covers 98.5 to 101.5: a label ending at 98 is clear above it, one ending
                    // at 99 is touched.
                    const QRectF box = label->sceneBoundingRect();
                    // The mark's pen is 3 pixels wide.
                    QVERIFY2(at.y() - 1.5 > box.bottom() || at.y() + 1.5 < box.top(),
                             qPrintable(QStringLiteral("series %1, outcome %2: mark at %3, label «%4» from %5 to %6")
                                            .arg(k).arg(o).arg(at.y()).arg(label->text()).arg(box.top()).arg(box.bottom())));
                }
            }
            // Keeps the test from passing on a chart where every mark was skipped as empty.
            QVERIFY(marks > 0);
        }
    }

    // The study's curve (by trials) and its map of 20 × 20 points (exact): every point's
    // figures whole, the chosen measure among them, in both languages.
    void studyReportsAreWholeInBothLanguages_data() {
        QTest::addColumn<bool>("map");
        QTest::addColumn<QString>("method");
        // The method is given by its Russian caption, which works because the study is run before
        // the loop switches the language.
        QTest::newRow("curve by trials") << false << QStringLiteral("испытания");
        QTest::newRow("map exact 20x20") << true << QStringLiteral("точный расчёт");
    }
    void studyReportsAreWholeInBothLanguages() {
        QFETCH(bool, map);
        QFETCH(QString, method);
        StudyWindow* w = study();
        QVERIFY(w);
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid for the whole of runStudy().
        runStudy(w, map, method.toUtf8().constData(), 300);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(w->study().pointCount(), std::size_t{map ? 400u : 11u});
        QTemporaryDir dir;
        for (const LanguageCase& l : kLanguages) {
            QVERIFY(applyLanguage(l.language));
            QApplication::processEvents();
            const QString path = dir.filePath(QStringLiteral("study-%1.pdf").arg(QLatin1String(l.name)));
            savePdf(path, [&](QPagedPaintDevice& d) { paintStudyReport(d, w->reportContent(), QDateTime::currentDateTime()); });
            const QLocale locale = readingLocale();
            const std::string decimal = locale.decimalPoint().toStdString();
            const Study& s = w->study();
            QStringList figures;
            QStringList captions = {QString::fromUtf8(measureCaption(Measure::AircraftDestroyed)),
                                    QString::fromUtf8(fieldCaption(s.vary[0].field))};
            if (map) {
                // Only a map has a second varied field, so vary[1] is read in this branch alone.
                captions << QString::fromUtf8(fieldCaption(s.vary[1].field));
                for (const ExactPoint& p : w->exactPoints()) {
                    QVERIFY(!p.failed());
                    // Unlike the main report, the table here sets the percent sign against the
                    // number, so the sign is part of the word looked up. The shares may be
                    // dereferenced because the point was just checked not to have failed.
                    figures << locale.toString(*p.share(Measure::AircraftDestroyed), 'f', 3) + u'%';
                    for (int k = 0; k < kExactGroups; ++k) figures << locale.toString(*p.share(k), 'f', 3) + u'%';
                }
            } else {
                for (const PointResult& p : w->points()) {
                    QVERIFY(!p.failed);
                    // The measure's count goes first and the outcome groups follow; all are turned
                    // into shares of the same number of trials.
                    std::vector<std::int32_t> counts = {static_cast<std::int32_t>(measureCount(Measure::AircraftDestroyed, p.tally, s.trials))};
                    for (std::int32_t c : groupCounts(p.tally, s.trials)) counts.push_back(c);
                    for (std::int32_t c : counts) figures << QString::fromStdString(percentText(c, s.trials, decimal)) + u'%';
                }
            }
            expectWhole(path, figures, captions);
            if (QTest::currentTestFailed()) return;
        }
        w->close();
    }

    // Hovering over a point names the chosen measure and the uncounted share beside the
    // four outcomes, by trials and exactly.
    void hoverNamesTheChosenMeasureAndTheUncounted_data() {
        QTest::addColumn<bool>("map");
        QTest::addColumn<QString>("method");
        QTest::newRow("curve by trials") << false << QStringLiteral("испытания");
        // With «оба» neither condition in the test excludes the point, so the hover text must hold
        // the figures by trials and the exact ones together.
        QTest::newRow("curve, both") << false << QStringLiteral("оба");
        QTest::newRow("map exact") << true << QStringLiteral("точный расчёт");
    }
    void hoverNamesTheChosenMeasureAndTheUncounted() {
        QFETCH(bool, map);
        QFETCH(QString, method);
        StudyWindow* w = study();
        QVERIFY(w);
        runStudy(w, map, method.toUtf8().constData(), 300);
        if (QTest::currentTestFailed()) return;
        const Study& s = w->study();
        const QLocale locale = readingLocale();
        // The two ends of the study: points 0 and 10 of the curve, 0 and 399 of the map.
        for (const std::size_t index : {std::size_t{0}, s.pointCount() - 1}) {
            const QString text = w->pointText(index);
            QStringList expected;
            if (method != u"точный расчёт") {
                // Looked up by its index field, so the test does not depend on the order in which
                // the points are stored.
                std::optional<PointResult> found;
                for (const PointResult& r : w->points())
                    if (r.index == index) found = r;
                QVERIFY(found);
                const PointResult p = *found;
                const auto share = [&](Measure m) {
                    return QString::fromStdString(percentText(static_cast<std::int32_t>(measureCount(m, p.tally, s.trials)), s.trials, ","));
                };
                // The pattern supplies the blank and percent sign that percentText() leaves out,
                // whereas shareText() in the exact branch brings its own. The comma passed to
                // percentText() fits the Russian window.
                expected << QStringLiteral("Самолёт поражён: %1 %").arg(share(Measure::AircraftDestroyed))
                         << QStringLiteral("5. Исход не засчитан: %1 %").arg(share(Measure::None));
            }
            if (method != u"испытания") {
                // Computed afresh from the study, so the hover text is compared with the
                // calculation and not with the window's own copy. Groups count from 0, hence
                // share(4) for the outcome captioned 5.
                const ExactPoint p = exactPoint(s, index);
                expected << QStringLiteral("Самолёт поражён: %1").arg(shareText(*p.share(Measure::AircraftDestroyed), locale))
                         << QStringLiteral("5. Исход не засчитан: %1").arg(shareText(*p.share(4), locale));
            }
            for (const QString& e : expected) QVERIFY2(text.contains(e), qPrintable(QStringLiteral("«%1» not in:\n%2").arg(e, text)));
        }
        w->close();
    }
};

int main(int argc, char** argv) { return runWindowTests<PageReadBackTest>(argc, argv); }

#include "test_pagereadback.moc"
