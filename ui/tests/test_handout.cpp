// SPDX-License-Identifier: GPL-3.0-or-later
// What a teacher hands out, driven as a user would: the line of trials counted nowhere under
// the results list, the large chart's fifth group and its axis, the report saved as PDF and
// read back as text, and printing.

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsSimpleTextItem>
#include <QTextDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QValueAxis>
#include <QtTest>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <vector>

#include "measures/outcomes.h"
#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "qtshared/languagechoice.h"
#include "qtshared/testing/contrast.h"
#include "qtshared/testing/errorboxes.h"
#include "exact/expectation.h"
#include "report/expectedtext.h"
#include "report/percent.h"
#include "report/seriessizes.h"
#include "report/uncounted.h"
#include "sim/random.h"
#include "sim/trials.h"
#include "ui/app/programtitle.h"
#include "ui/chart/chartwindow.h"
#include "ui/common/fonts.h"
#include "ui/main/comparisonwindow.h"
#include "ui/main/mainwindow.h"
#include "report/launchplantext.h"
#include "ui/main/runreport.h"
#include "ui/print/pagewriter.h"
#include "ui/study/studyreport.h"
#include "ui/study/studywindow.h"
#include "windowtesting.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// The example: most trials end in a mixed outcome whose hit-time test fails.
const Scenario kMostlyNowhere{200, 2, 3, 1500, 10, 3, 500};
// The same seven inputs as kMostlyNowhere, as a user types them and in the order of the scenario's
// members. The two must change together: calculate types these into the window, while coreRun and
// expectRunReport take the numbers from the struct, so a difference would compare two unrelated
// runs.
const QStringList kMostlyNowhereTexts = {"200", "2", "3", "1500", "10", "3", "500"};

// The first Calculate of a window with this seed, straight from the core.
std::vector<FinishedSeries> coreRun(std::uint64_t seed, const Scenario& s) {
    // One state and one random source serve the whole command. Each series goes on in the random
    // sequence where the one before stopped, so the tallies depend on the order of the series as
    // well as on the seed.
    EngagementState state;
    PcgSource source(seed);
    std::vector<FinishedSeries> out;
    // Runs the sizes in the order of kSeriesSizes and keeps each size beside its tally, since the
    // tests need it to turn counts into shares. A new source for each series would start the
    // sequence again and give other counts from the second series on.
    for (std::int32_t n : kSeriesSizes) out.push_back({n, runTrialSeries(s, state, source, n)});
    return out;
}

// Every text must be found in the PDF's text, as a reader would find it.
void expectTexts(const QString& pdf, const QStringList& texts) {
    // Whitespace is collapsed in the wanted text but not in the PDF's, which is searched as given.
    // A failed check leaves this helper and not the test that called it, so a caller that must not
    // go on afterwards has to ask QTest::currentTestFailed().
    for (const QString& t : texts)
        QVERIFY2(pdf.contains(t.simplified()), qPrintable(QStringLiteral("«%1» not in: %2").arg(t, pdf.left(3000))));
}

// The report as the printer would get it, into a PDF file read back as text.
template <class Paint>
QString printedText(const QTemporaryDir& dir, const QString& name, Paint paint) {
    // The file is read as soon as paint returns, so paint has to have ended its painting by then.
    // The result is plain text and outlives the temporary directory, which is deleted with the
    // file when dir goes out of scope.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(name));
    paint(printer);
    return pdfText(printer.outputFileName());
}

// A PDF's first page as a PNG among the screenshots (under Xvfb only, as the others).
void savePageShot(const QString& pdf, const QString& name) {
    // On any other platform this returns before a check is made, so such a run needs neither the
    // screenshot directory nor pdftoppm.
    if (QGuiApplication::platformName() != u"xcb") return;
    QDir().mkpath(QStringLiteral(AIRDUEL_SCREENSHOTS));
    const QString stem = QStringLiteral(AIRDUEL_SCREENSHOTS "/") + name;
    QProcess png;
    // With -singlefile the program writes exactly stem.png; without it a page number would be
    // added to the name and the image check below would find no file. At 80 dots per inch an A4
    // page, 8.27 inches wide, comes out about 661 pixels wide, well over the 500 asked for.
    png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                           QStringLiteral("-singlefile"), pdf, stem});
    QVERIFY(png.waitForFinished(60000) && png.exitCode() == 0);
    QVERIFY(QImage(stem + QStringLiteral(".png")).width() > 500);
}

}  // namespace

// Drives the main window through its fields, buttons and menus, and takes the expected numbers
// from the core with seed 7. As coreRun starts the random sequence afresh, its tallies match the
// first Calculate of a window and no later one; a test that compares against it must not calculate
// anything else first.
class HandoutTest : public QObject, MainWindowFixture {
    Q_OBJECT

private:
    template <class W = QWidget>
    W* part(const QString& name) const {
        return child<W>(form.get(), name);
    }

    // Fills the fields in order and clicks the button, as the user would. texts needs at least
    // seven entries, since the loop indexes it without asking its size. The callers read the
    // results straight after this returns, so they rely on the click being handled before then.
    void calculate(const QStringList& texts) {
        for (int i = 0; i < 7; ++i) setField(field(i), texts[i]);
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
    }

private slots:
    // Qt Test calls this before each test function, so each starts with a window in which nothing
    // has been calculated. The waiting events are handled first, before a test looks at sizes or
    // visibility.
    void init() {
        open(true);
        QApplication::processEvents();
    }
    // Qt Test calls this after a failed test as well, so a window left in the middle of a check
    // does not reach the next test.
    void cleanup() { close(); }

    // Checks the line twice: against the core's own wording for the same run, and by adding up the
    // shares the list shows. The second way would also notice a list and a line that each look
    // right but do not make up 100 % together.
    void uncountedShareUnderTheListWithItsReason() {
        auto* line = part<QLabel>(QStringLiteral("UncountedLine"));
        auto* why = part<QLabel>(QStringLiteral("UncountedWhy"));
        QVERIFY(line && why);
        QCOMPARE(line->text(), QString());
        QVERIFY(!why->isVisible());

        calculate(kMostlyNowhereTexts);
        const std::vector<FinishedSeries> core = coreRun(7, kMostlyNowhere);
        QCOMPARE(line->text(), QString::fromStdString(uncountedLine(core, ",")));
        // The share the list's four lines leave over, series by series.
        const QStringList lines = listLines(resultsList());
        for (std::size_t k = 0; k < core.size(); ++k) {
            double listed = 0;
            for (int o = 1; o <= 4; ++o) {
                const QString& l = lines[static_cast<int>(k) * 6 + o];
                listed += l.mid(l.lastIndexOf(u' ') + 1).chopped(1).toDouble();
            }
            // The fifth share comes from the core's counts, not from the window's text. The
            // tolerance of 1e-9 covers no more than the error of adding doubles, so a list that
            // rounded its shares to too few digits would fail here.
            const double nowhere = percentValue(uncountedTrials(core[k].trials, core[k].tally), core[k].trials);
            QVERIFY2(std::abs(listed + nowhere - 100) < 1e-9, qPrintable(line->text()));
            QVERIFY(nowhere > 50);  // most trials, as the issue found
        }

        // The main window's layout stays: the line lies beneath the client area.
        QCOMPARE(form->centralWidget()->size(), QSize(693, 436));
        // Exact pixels on purpose: a line added inside the client area, or one that squeezed the
        // list, would change these sizes even if it looked right.
        QCOMPARE(resultsList()->geometry(), QRect(8, 194, 677, 235));
        QCOMPARE(resultsList()->count(), 18);
        // Both rectangles are brought into the window's coordinates first, because a widget's own
        // geometry is relative to its parent and the two have different parents. QRect::bottom()
        // is the last row inside a rectangle, its top plus its height less one.
        const QRect client(form->centralWidget()->mapTo(form.get(), QPoint(0, 0)), form->centralWidget()->size());
        const QRect under(line->mapTo(form.get(), QPoint(0, 0)), line->size());
        QVERIFY2(under.top() >= client.bottom() && under.bottom() < form->height(),
                 qPrintable(QStringLiteral("%1 under %2").arg(under.top()).arg(client.bottom())));
        QVERIFY(under.right() < form->width());
        // Equal smallest and largest sizes mean that the user cannot resize the window.
        QCOMPARE(form->minimumSize(), form->maximumSize());

        // «Почему?» says why in its tooltip, and at once when clicked.
        QVERIFY(why->isVisible());
        QVERIFY(why->text().contains(QStringLiteral("Почему?")));
        // The tool tip is HTML, so the plain reason is escaped before it is looked for; a
        // character such as < or & in it would otherwise never match.
        const QString reason = QString::fromStdString(uncountedReason());
        QVERIFY(why->toolTip().contains(reason.toHtmlEscaped()));
        QTest::mouseClick(why, Qt::LeftButton, {}, why->rect().center());
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().contains(reason.toHtmlEscaped()));
        // The tip belongs to the whole application, so it is taken down here instead of being left
        // on show during the steps that follow.
        QToolTip::hideText();

        // A Calculate that fails in its first series leaves nothing to explain.
        SeenBox box = closeErrorBoxes([&] { calculate({"0", "2", "3", "1000", "10", "3", "1400"}); }).value(0);
        // A speed of 0 makes the calculation fail. If no box had appeared, value(0) would give a
        // default SeenBox, and this comparison would fail instead of reading past the end of an
        // empty list.
        QCOMPARE(box.text, QStringLiteral("Floating point division by zero."));
        QCOMPARE(line->text(), QString());
        QVERIFY(!why->isVisible());
    }

    void uncountedLineReadableUnderADarkTheme() {
        // A dark palette of the kind GTK's Adwaita dark gives Qt, for a window built under it.
        const QPalette original = QApplication::palette();
        // The palette is in place before open builds the window, because the window from init was
        // made under the ordinary one. The guard puts the old palette back even when a check
        // returns early; the palette is shared by the whole application.
        QPalette dark = darkPalette();
        dark.setColor(QPalette::Link, QColor(42, 130, 218));  // the theme's own link colour
        QApplication::setPalette(dark);
        auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
        open(true);
        calculate(kMostlyNowhereTexts);
        for (const char* name : {"UncountedLine", "UncountedWhy"}) {
            auto* label = part<QLabel>(QString::fromLatin1(name));
            // Measured on the pixels really drawn, so a colour fixed in the label's markup or
            // style counts as much as one from the palette. 4.5 : 1 is the least contrast WCAG
            // asks of text of normal size at level AA.
            const double ratio = textContrast(label->grab().toImage());
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: contrast %2 : 1").arg(QLatin1String(name)).arg(ratio)));
        }
    }

    // The large chart at its opening size and on a small screen, in both languages: every
    // group is named, the whole subtitle shows and no two texts are drawn over each other.
    void largeChartTextsNeverOverlap() {
        // The language belongs to the application, not to the window, so it would stay English for
        // the tests that follow. The guard puts Russian back however the function is left, also
        // when a check fails halfway through the loops.
        auto restore = qScopeGuard([] { applyLanguage(Language::Russian); });
        calculate({"200", "2", "3", "1000", "10", "3", "1400"});  // three close tall bars
        action("ChartWindowItem")->trigger();
        auto* large = form->findChild<ChartWindow*>(QStringLiteral("ChartWindow"));
        QVERIFY(large && QTest::qWaitForWindowExposed(large));
        const QSize sizes[] = {{920, 580}, {1024, 600}, {700, 460}};
        for (Language language : {Language::Russian, Language::English}) {
            QVERIFY(applyLanguage(language));
            for (const QSize& size : sizes) {
                large->resize(size);
                // A resize is a request that the window system may carry out later or differently.
                // Waiting for the exact size makes sure the texts are measured in the layout that
                // the message names.
                QTRY_COMPARE(large->size(), size);
                // Laying out the texts again may take further events after the resize or the
                // change of language. Handling events, pausing briefly and handling them once more
                // lets these take effect before positions are read.
                QApplication::processEvents();
                QTest::qWait(50);
                QApplication::processEvents();
                const QString where = QStringLiteral("%1×%2 %3 ").arg(size.width()).arg(size.height())
                                          .arg(language == Language::English ? QStringLiteral("en") : QStringLiteral("ru"));
                struct Shown {
                    QString text;
                    QRectF box;
                };
                std::vector<Shown> shown;
                for (QGraphicsItem* item : large->view()->scene()->items()) {
                    // Items that are hidden or fully transparent are left out: they may lie under
                    // another text without anyone seeing it, and one of them must not count as the
                    // label of a group.
                    if (!item->isVisible() || !item->opacity()) continue;
                    QString text;
                    QRectF box;
                    if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) {
                        text = t->toPlainText();
                        // The text's own extent, not the item's padding.
                        QTextDocument* doc = t->document();
                        // Takes the document's margin off on every side. With Qt's default margin
                        // of 4, a document of 100 × 24 leaves a box of 92 × 16 starting at (4, 4).
                        // The box is then mapped to the scene, so that texts with different
                        // parents, moved or rotated, can be compared.
                        box = t->mapRectToScene(QRectF(QPointF(doc->documentMargin(), doc->documentMargin()),
                                                       doc->size() - QSizeF(2 * doc->documentMargin(), 2 * doc->documentMargin())));
                    } else if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
                        text = t->text();
                        box = t->sceneBoundingRect();
                    }
                    if (!text.trimmed().isEmpty() && box.isValid()) shown.push_back({text, box});
                }
                for (const QString& name : large->outcomeNames()) {
                    const QString words = name.simplified();
                    // Both sides are compared with their whitespace collapsed, so a label broken
                    // over several lines still matches its one-line name.
                    const bool found = std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.text.simplified() == words; });
                    QVERIFY2(found, qPrintable(where + QStringLiteral("no label «%1»").arg(words)));
                }
                const QString title = large->chart()->title();
                QVERIFY2(!title.contains(u'…') && !title.contains(QStringLiteral("...")), qPrintable(where + title));
                for (std::size_t i = 0; i < shown.size(); ++i)
                    for (std::size_t j = i + 1; j < shown.size(); ++j) {
                        // Each pair is looked at once. Boxes may touch or share a strip less than
                        // one pixel thick: an overlap of 0.4 × 12 passes, one of 3 × 2 fails. For
                        // boxes that do not meet, intersected() gives an empty rectangle, which
                        // passes as well.
                        const QRectF both = shown[i].box.intersected(shown[j].box);
                        QVERIFY2(both.width() < 1 || both.height() < 1,
                                 qPrintable(where + QStringLiteral("«%1» over «%2»").arg(shown[i].text, shown[j].text)));
                    }
            }
        }
    }

    void largeChartShowsTheFifthGroupOnAFullAxis() {
        // Every outcome occurs and no share comes near 100 %.
        const QStringList spread = {"150", "3", "2", "1200", "6", "2", "1100"};
        calculate(spread);
        action("ChartWindowItem")->trigger();
        auto* large = form->findChild<ChartWindow*>(QStringLiteral("ChartWindow"));
        QVERIFY(large);
        QVERIFY(QTest::qWaitForWindowExposed(large));
        const std::vector<FinishedSeries> core = coreRun(7, Scenario{150, 3, 2, 1200, 6, 2, 1100});
        // Gathers the tallest bar of all three series, since one axis serves them all; the
        // expected height of the fitted axis is worked out from it below.
        double top = 0;
        for (int k = 0; k < 3; ++k) {
            const FinishedSeries& s = core[static_cast<std::size_t>(k)];
            const QList<double> bars = large->bars(k);
            QCOMPARE(bars.size(), 5);
            // The first four bars must equal those of the main window's small chart exactly, so
            // the two charts cannot show different shares for one run; the fifth, which the small
            // chart lacks, is checked against the core.
            QCOMPARE(bars.mid(0, 4), form->chart().bars(k));
            QCOMPARE(bars[4], percentValue(uncountedTrials(s.trials, s.tally), s.trials));
            for (double b : bars) top = std::max(top, b);
        }
        QCOMPARE(large->outcomeNames().value(4), QStringLiteral("5. Исход не засчитан"));

        // 0-100 % by default; the box fits the axis to the tallest bar and back.
        auto* axis = qobject_cast<QValueAxis*>(large->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->min(), 0.0);
        QCOMPARE(axis->max(), 100.0);
        auto* fit = large->findChild<QCheckBox*>(QStringLiteral("FitScaleBox"));
        QVERIFY(fit && !fit->isChecked());
        // Clicks at x = 8, on the box itself. A check box reacts on its box and caption alone, so
        // the middle of one stretched wider than its text could be a spot where a click does
        // nothing.
        QTest::mouseClick(fit, Qt::LeftButton, {}, QPoint(8, fit->height() / 2));
        QVERIFY(fit->isChecked());
        // Leaves 12 % of room above the tallest bar and rounds up to the next ten. A bar of 45
        // needs 50.4, so the axis ends at 60. The inputs must keep this below 100, or the fitted
        // axis could not be told from the full one; that holds for bars up to about 80.3.
        const double roof = std::ceil(top * 1.12 / 10) * 10;
        QVERIFY2(roof < 100, qPrintable(QString::number(top)));
        QCOMPARE(axis->max(), roof);
        // One tick for each ten and one for zero: an axis that ends at 60 has 7.
        QCOMPARE(axis->tickCount(), static_cast<int>(roof / 10) + 1);
        // A new Calculate keeps the user's choice and fits anew.
        calculate(kMostlyNowhereTexts);
        // A fitted axis is not capped at 100. By the formula above it passes 100 once the tallest
        // bar exceeds 100 / 1.12, about 89.3 %, which one share of this scenario does. An axis
        // still fitted to the earlier run would stay below 100.
        QVERIFY(axis->max() > 100);
        QTest::mouseClick(fit, Qt::LeftButton, {}, QPoint(8, fit->height() / 2));
        QCOMPARE(axis->max(), 100.0);
        QCOMPARE(axis->tickCount(), 11);
    }

    // What the report must hold: the seven captions and values, the seed, the date, the
    // lines of the list, the trials counted nowhere and why, every share's interval, and
    // the large chart's words.
    void expectRunReport(const QString& pdf) {
        // Although it stands among the slots, Qt Test does not run this as a test, because it
        // takes a parameter. It expects the report of a window's first Calculate with
        // kMostlyNowhere, written in Russian: it reads the captions and the list from the window
        // as they are now, and everything else from the core with seed 7.
        QStringList texts = {QStringLiteral("Зерно генератора случайных чисел: 7"),
                             QLocale(QLocale::Russian).toString(QDate::currentDate(), QStringLiteral("d MMMM yyyy")),
                             part<QLabel>(QStringLiteral("Label5"))->text(), part<QLabel>(QStringLiteral("Label6"))->text()};
        // Under the inputs' own captions, which name the side, not the form's labels.
        const char* const captions[] = {"Скорость самолета",
                                        "Интервал м/у пусками ракет самолета",
                                        "Кол-во ракет в боекомплекте самолета",
                                        "Мак. дальность полета ракеты самолета",
                                        "Интервал м/у пусками ракет ЗРУ",
                                        "Кол-во ракет в боекомплекте ЗРУ",
                                        "Мак. дальность полета ракеты ЗРУ"};
        const auto values = kMostlyNowhere.values();
        // The value must follow its caption directly, as in «Скорость самолета 200»; a value
        // printed beside the wrong caption is therefore caught, which looking for the numbers
        // alone would not do. The captions stand in the same order as the scenario's values().
        for (std::size_t i = 0; i < values.size(); ++i)
            texts << QString::fromUtf8(captions[i]) + u' ' + QString::number(values[i]);
        // Blank rows are left out because an empty text is contained in every text and would check
        // nothing.
        for (const QString& line : listLines(resultsList()))
            if (!line.isEmpty()) texts << line;
        const std::vector<FinishedSeries> core = coreRun(7, kMostlyNowhere);
        texts << QString::fromStdString(uncountedLine(core, ",")) << QString::fromStdString(uncountedReason());
        // Why the shares are what they are: what fits into a trial.
        texts << QString::fromStdString(launchPlanLine(launchSchedule(kMostlyNowhere, EngagementState{}), ","));
        // Each series' shares with their intervals, the exact values from the core beside them.
        auto comma = [](double v, int decimals) { return QString::number(v, 'f', decimals).replace(u'.', u','); };
        // Computed once for all series without any random numbers, so it does not disturb the
        // sequence that coreRun has to repeat.
        const CommandExpectation exact = expectCommand(kMostlyNowhere, EngagementState{}, kSeriesSizes);
        for (std::size_t k = 0; k < core.size(); ++k) {
            const FinishedSeries& s = core[k];
            const auto expected = expectedOrder(*exact.series[k].counts);
            for (int g = 0; g < 5; ++g) {
                // Groups 0 to 3 are the outcomes and group 4 the trials counted nowhere, hence the
                // number of trials is passed along with the tally.
                const std::int32_t count = groupCounts(s.tally, s.trials)[static_cast<std::size_t>(g)];
                const Interval w = wilson95(count, s.trials);
                const double p = static_cast<double>(expectedPercent(expected[static_cast<std::size_t>(g)], s.trials));
                // Builds the row as the PDF's text gives it, cell after cell. For 120 of 1000
                // trials and an exact share of 11.9 % it reads, after the caption, «12,000 %
                // 10,1–14,2 % 11,900 %»: shares with three decimals, the limits of the interval
                // with one, all with a comma.
                QString row = QStringLiteral("%1 %2 % %3–%4 % %5 %").arg(groupCaption(g), comma(percentValue(count, s.trials), 3),
                                                                       comma(w.low, 1), comma(w.high, 1), comma(p, 3));
                // The table names the number of trials once, in the first row of a series, so only
                // that row is expected to begin with it.
                if (g == 0) row = QString::number(s.trials) + u' ' + row;
                texts << row;
            }
        }
        texts << QStringLiteral("z — на сколько стандартных ошибок оценка отличается от точного значения;")
              << QStringLiteral("Доля исходов в сериях испытаний") << QStringLiteral("1000 испытаний");
        expectTexts(pdf, texts);
    }

    void reportSavedAsPdfHoldsInputsLinesAndIntervals() {
        QTemporaryDir dir;
        auto* save = action("SaveReportItem");
        QVERIFY(save);
        QCOMPARE(save->text(), QStringLiteral("Сохранить отчёт (PDF)…"));
        QVERIFY(!save->isEnabled());  // nothing to report before a Calculate
        calculate(kMostlyNowhereTexts);
        QVERIFY(save->isEnabled());
        // Under the File menu, as a user finds it.
        auto* fileMenu = part<QMenu>(QStringLiteral("N1"));
        QVERIFY(fileMenu && fileMenu->actions().contains(save));
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        bool answered = false;
        // Arranged before the action is triggered, because a modal dialog may hold up trigger()
        // until it is answered. The flag tells a dialog that was answered from one that never
        // opened.
        answerFileDialog(path, &answered);
        save->trigger();
        QTRY_VERIFY(answered);
        QTRY_VERIFY(QFile::exists(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every PDF starts with these five bytes; this tells an empty or half-made file from a
        // report whose words are wrong.
        QVERIFY(file.read(5) == "%PDF-");
        expectRunReport(pdfText(path));

        // The first page as a picture, for the README.
        savePageShot(path, QStringLiteral("report-page"));
    }

    void printOpensTheDialogAndPrintsTheSameReport() {
        auto* print = action("PrintItem");
        QVERIFY(print);
        QCOMPARE(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QVERIFY(!print->isEnabled());
        calculate(kMostlyNowhereTexts);
        QVERIFY(print->isEnabled());
        // Ctrl+P opens the print dialog; cancelling it prints nothing.
        bool seen = false;
        // A modal dialog runs its own event loop, so the key press below may not return until the
        // dialog is closed. The timer keeps firing inside that loop and closes it from there.
        QTimer timer;
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // Seen becomes true only for the dialog with this object name. Any other print dialog
            // is closed too, so the test fails at the check below instead of hanging.
            seen = dialog->objectName() == u"PrintDialog";
            dialog->reject();
            timer.stop();
        });
        timer.start();
        form->activateWindow();
        // A shortcut works in the active window, so the key must not be sent before the window
        // system has made this one active.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
        QTRY_VERIFY(seen);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // What the printer gets, sent to a PDF file instead of paper.
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        // The same run the window shows is painted without a dialog, so the printed pages can be
        // held to the same expectations as the saved PDF.
        paintRunReport(printer, form->shownRun(), QDateTime::currentDateTime());
        expectRunReport(pdfText(printer.outputFileName()));
    }

    // Printed to a file over an older report on a full device: the failure is told and the
    // older report stays whole; with room, the file is the report.
    void printToFileOverAnOldFileOnAFullDevice() {
        calculate(kMostlyNowhereTexts);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        const QByteArray old = "%PDF-1.4 an older report that must survive\n";
        {
            // The inner block closes the file, and so writes it out, before the printing starts on
            // the same path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // Takes any paged device, not just a QPrinter, so printReportOn is free to choose what it
        // paints on. The run is asked for anew at each call; nothing is calculated between the two
        // printings below, so both hold the same report.
        const PaintReport paint = [&](QPagedPaintDevice& d) { paintRunReport(d, form->shownRun(), QDateTime::currentDateTime()); };

        // A file size limit stands in for the full device: a write past it fails (EFBIG).
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        // By default SIGXFSZ ends the process. With the signal ignored, the write that crosses the
        // limit returns an error instead, as it would on a full device.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered, to 4096 bytes. The hard limit stays as it was, because a
        // process without privileges could not raise it again, and the soft one must go back up
        // below.
        const rlimit small{4096, before.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString message;
        // The exception is caught here and nothing is checked until the limit and the signal are
        // back. A check that returned earlier would leave 4096 bytes as the limit for every file
        // the later tests write.
        try {
            printReportOn(printer, paint);
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        }
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &before), 0);
        std::signal(SIGXFSZ, oldSignal);
        // If nothing was thrown the message is still empty, so this also fails when the printing
        // wrongly reports success.
        QVERIFY2(message.startsWith(QStringLiteral("Не удалось записать файл «%1»: ").arg(path)), qPrintable(message));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Compared byte for byte: printing that emptied the old file before it had the new one
        // whole would fail here, even with the right message.
        QCOMPARE(kept.readAll(), old);
        kept.close();

        // The same printer and path again, now without the limit: a failed attempt must not spoil
        // the printer for the next one, and the old file does get replaced.
        printReportOn(printer, paint);
        expectRunReport(pdfText(path));
    }

    void reportInEnglishThenRussianAgain() {
        auto restore = qScopeGuard([] { applyLanguage(Language::Russian); });
        calculate(kMostlyNowhereTexts);
        QTemporaryDir dir;
        // Taken once and given to the report and to the expected text alike, so that a minute
        // passing in between cannot make them differ.
        const QDateTime made = QDateTime::currentDateTime();
        QVERIFY(applyLanguage(Language::English));
        QApplication::processEvents();
        const QString pdf = printedText(dir, QStringLiteral("english.pdf"), [&](QPrinter& p) { paintRunReport(p, form->shownRun(), made); });
        // The inputs are numbers: nothing of the report is left in Russian.
        const QRegularExpressionMatch russian = kCyrillic.match(pdf);
        // The message shows 160 characters around the first Cyrillic letter: found at 500 it shows
        // 420 to 579, found at 20 it starts at 0, since mid() must not be given a negative start.
        QVERIFY2(!russian.hasMatch(), qPrintable(pdf.mid(std::max<qsizetype>(0, russian.capturedStart() - 80), 160)));
        QStringList texts = {QStringLiteral("Air defence battery repelling an air attack: a simulation"),
                             QStringLiteral("Calculated: ") + made.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                             QStringLiteral("Random number generator seed: 7; calculation 1 with this seed (airduel-cli --seed 7 "
                                            "repeats the window's first calculation)"),
                             QStringLiteral("Inputs"), QStringLiteral("Aircraft:"), QStringLiteral("Battery:"),
                             QStringLiteral("Aircraft speed 200"), QStringLiteral("Trial results"),
                             QStringLiteral("Outcome shares, their 95 % confidence intervals (Wilson) and the exact expected values"),
                             QStringLiteral("Trials Outcome Share 95 % interval Exact z"),
                             QStringLiteral("Share of outcomes in the trial series"), QStringLiteral("Report produced by airduel.")};
        for (const QString& line : listLines(resultsList()))
            if (!line.isEmpty()) texts << line;
        // Makes sure that the list itself has changed to English. Its rows are used as expected
        // texts, so a list left in Russian would ask the report for the wrong words.
        QVERIFY(texts.last().startsWith(QStringLiteral("4. Both sides survive")));
        expectTexts(pdf, texts);

        // Back in Russian, the report is as it always was.
        QVERIFY(applyLanguage(Language::Russian));
        QApplication::processEvents();
        // Paints the very run already printed in English. Its numbers must read in Russian again
        // without a new Calculate, which would go on in the random sequence and no longer match
        // the core.
        expectRunReport(printedText(dir, QStringLiteral("russian.pdf"), [&](QPrinter& p) { paintRunReport(p, form->shownRun(), made); }));
    }

    // Numbers read as the chosen language writes them, whatever the system's regional settings:
    // no group separator a reader could take for a decimal mark, inputs as typed.
    void numbersFollowTheLanguageNotTheSystem() {
        // Both the language and Qt's default locale belong to the whole process, so both are put
        // back, also after a failed check.
        auto restore = qScopeGuard([] {
            applyLanguage(Language::Russian);
            QLocale::setDefault(QLocale::c());
        });
        struct Case {
            QLocale system;
            Language language;
            QString decimalShare;  // the long-run share as the comparison window writes it
        };
        const Case cases[] = {
            {QLocale(QLocale::English, QLocale::UnitedStates), Language::Russian, QStringLiteral("85,176 %")},
            {QLocale(QLocale::Russian, QLocale::Russia), Language::English, QStringLiteral("85.176 %")},
        };
        // 1400 or 1000 with a separator after the thousands (a share's decimals, «91,000», is not one).
        const QRegularExpression grouped(QStringLiteral("(?<![\\d,.])1[,\u00a0\u202f ](400|000)(?![\\d%]| %)"));
        for (const Case& c : cases) {
            // The default locale changes first, then the window is told by an event that is sent,
            // not posted, and so is handled at once. The language is applied last and has to win:
            // each case pairs it with a system that writes decimals the other way.
            QLocale::setDefault(c.system);
            QEvent change(QEvent::LocaleChange);
            QApplication::sendEvent(form.get(), &change);
            QVERIFY(applyLanguage(c.language));
            QApplication::processEvents();
            calculate({"200", "2", "3", "1000", "10", "3", "1400"});
            QTemporaryDir dir;
            const QString pdf =
                printedText(dir, QStringLiteral("numbers.pdf"), [&](QPrinter& p) { paintRunReport(p, form->shownRun(), QDateTime::currentDateTime()); })
                    .simplified();
            QStringList shown = {pdf, resultsList()->item(3)->toolTip(), part<QLabel>(QStringLiteral("UncountedLine"))->text()};
            auto* comparison = openFromMenu<ComparisonWindow>("ComparisonAction");
            QVERIFY(comparison);
            for (const QLabel* label : comparison->findChildren<QLabel*>()) shown << label->text();
            // The pattern finds 1,400 and 1 000, the space being an ordinary or a narrow or wide
            // no-break one. It passes over 91,000, where a digit comes before the 1, and over
            // 1,000 %, which is a share with three decimals.
            for (const QString& text : shown)
                QVERIFY2(!grouped.match(text).hasMatch(), qPrintable(grouped.match(text).captured() + QStringLiteral(" in: ") + text));
            // Also asks for the plain numbers, with a space on either side; otherwise a report
            // that had lost its inputs would pass the check for separators.
            QVERIFY2(pdf.contains(QStringLiteral(" 1400 ")) && pdf.contains(QStringLiteral(" 1000 ")), qPrintable(pdf.left(800)));
            QVERIFY2(shown.join(u'\n').contains(c.decimalShare), qPrintable(shown.join(u'\n').left(2000)));
            comparison->close();
        }
    }

    void studyReportHoldsTheChartAndATableOfItsPoints() {
        calculate(kMostlyNowhereTexts);
        action("StudyAction")->trigger();
        QApplication::processEvents();
        StudyWindow* w = form->findChildren<StudyWindow*>().value(0);
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
        auto* pdfButton = w->findChild<QPushButton*>(QStringLiteral("reportButton"));
        auto* printButton = w->findChild<QPushButton*>(QStringLiteral("printButton"));
        QVERIFY(pdfButton && printButton);
        // Nothing can be saved or printed until a study has been built; both buttons are looked at
        // again after each build.
        QVERIFY(!pdfButton->isEnabled() && !printButton->isEnabled());

        // A curve of the battery's missile range, then a map of both ranges computed exactly.
        struct Case {
            bool map;
            const char* method;
        };
        // The curve comes first and the map second, in one window, so the second pass also shows
        // that the report follows the new study and keeps nothing of the old one.
        for (const Case c : {Case{false, "испытания"}, Case{true, "точный расчёт"}}) {
            setRange(w, "first", 400, 1400, 250);
            setSpin(w->findChild<QSpinBox*>(QStringLiteral("trials")), 300);
            auto* method = w->findChild<QComboBox*>(QStringLiteral("method"));
            choose(method, c.method);
            auto* second = w->findChild<QCheckBox*>(QStringLiteral("secondOn"));
            // Clicks only when the box is not yet as the case needs it, because a click turns it
            // over whatever its state.
            if (second->isChecked() != c.map) QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(8, second->height() / 2));
            if (c.map) {
                setRange(w, "second", 1000, 2000, 500);
            }
            QSignalSpy done(w, &StudyWindow::studyFinished);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("buildButton")), Qt::LeftButton);
            QVERIFY(done.wait(60000));
            QVERIFY(pdfButton->isEnabled() && printButton->isEnabled());

            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("study.pdf"));
            bool answered = false;
            answerFileDialog(path, &answered);
            QTest::mouseClick(pdfButton, Qt::LeftButton);
            QTRY_VERIFY(answered);
            QTRY_VERIFY(QFile::exists(path));
            const QString pdf = pdfText(path);
            const Study& study = w->study();
            // From 400 to 1400 in steps of 250 there are 5 values: 400, 650, 900, 1150 and 1400.
            // The second range adds 1000, 1500 and 2000, so the map has 5 × 3 = 15 points.
            QCOMPARE(study.pointCount(), std::size_t{c.map ? 15u : 5u});
            QStringList texts = {QStringLiteral("Зависимость от параметра"),
                                 QStringLiteral("параметр 1 — Мак. дальность полета ракеты ЗРУ"),
                                 QStringLiteral("испытаний в точке: 300")};
            if (c.map) {
                texts << QStringLiteral("параметр 2 — Мак. дальность полета ракеты самолета")
                      << QStringLiteral("Метод: точный расчёт");
                // Each point's row: number, both values, its four exact shares.
                for (const ExactPoint& p : w->exactPoints()) {
                    // Checked before the shares are read, since share(k) is dereferenced below
                    // without a further test.
                    QVERIFY(!p.failed());
                    QString row = QString::number(p.index);
                    for (std::int32_t v : study.pointValues(p.index)) row += u' ' + QString::number(v);
                    // Five shares, the last being the trials not counted. The percent sign follows
                    // without a space here, as in «12,500%», unlike in the table of the run
                    // report.
                    for (int k = 0; k < 5; ++k) row += u' ' + QString::number(*p.share(k), 'f', 3).replace(u'.', u',') + u'%';
                    texts << row;
                }
            } else {
                // The seed is expected for the curve alone, whose points come from random trials;
                // an exact calculation draws no random numbers.
                texts << QStringLiteral("зерно: %1").arg(study.seed);
                for (const PointResult& p : w->points()) {
                    QVERIFY(!p.failed);
                    QString row = QString::number(p.index) + u' ' + QString::number(study.pointValues(p.index)[0]);
                    // The counts are put into the report's order of outcomes before they are
                    // written with their intervals. The uncounted trials are not part of that
                    // order and follow as the last cell.
                    for (std::int32_t count : reportOrder(p.tally))
                        row += u' ' + QString::fromStdString(shareWithInterval(count, study.trials, ","));
                    row += u' ' + QString::fromStdString(shareWithInterval(uncountedTrials(study.trials, p.tally), study.trials, ","));
                    texts << row;
                }
            }
            expectTexts(pdf, texts);
            // A failure inside expectTexts leaves that helper alone. Without this the loop would
            // go on to the picture and the next case and pile further failures on the first.
            if (QTest::currentTestFailed()) return;
            savePageShot(path, c.map ? QStringLiteral("study-report-map") : QStringLiteral("study-report-curve"));

            // The report's own words in English; the curve or map is drawn as the window shows it.
            {
                // Back in Russian before the next case picks its method by name.
                auto restore = qScopeGuard([] {
                    applyLanguage(Language::Russian);
                    QApplication::processEvents();
                });
                QVERIFY(applyLanguage(Language::English));
                QApplication::processEvents();
                // The content is asked for inside the call, after the language has changed, so its
                // words are the English ones; the study itself is not built again.
                const QString english = printedText(dir, QStringLiteral("english.pdf"), [&](QPrinter& p) {
                    paintStudyReport(p, w->reportContent(), QDateTime::currentDateTime());
                });
                QStringList inEnglish = {QStringLiteral("Dependence on a parameter"),
                                         QStringLiteral("Varied: Max. battery missile range from 400 to 1400 (5 values)"),
                                         QStringLiteral("parameter 1: Max. battery missile range"),
                                         QStringLiteral("Base scenario: Aircraft speed: 200;"),
                                         QStringLiteral("Outcomes: 1. Battery destroyed - aircraft survives; 2. Aircraft destroyed - "
                                                        "battery survives; 3. Both sides destroyed; 4. Both sides survive; "
                                                        "5. Outcome not counted.")};
                if (c.map) {
                    // An exact map still names the trials per point, but gives no seed and no
                    // intervals, and it has a column for the second parameter.
                    inEnglish << QStringLiteral("Method: exact calculation; trials per point: 300")
                              << QStringLiteral("Points: exact expected outcome shares")
                              << QStringLiteral("No. Parameter 1 Parameter 2 Outcome 1 Outcome 2 Outcome 3 Outcome 4 Not counted");
                } else {
                    inEnglish << QStringLiteral("Method: trials; trials per point: 300; seed: %1").arg(study.seed)
                              << QStringLiteral("Points: outcome shares with their 95 % confidence intervals")
                              << QStringLiteral("No. Parameter 1 Outcome 1 Outcome 2 Outcome 3 Outcome 4 Not counted");
                }
                expectTexts(english, inEnglish);
                // The curve or map drawn into it follows the language too.
                const QRegularExpressionMatch russian = kCyrillic.match(english);
                QVERIFY2(!russian.hasMatch(), qPrintable(english.mid(std::max<qsizetype>(0, russian.capturedStart() - 80), 160)));
            }
        }
        w->close();
    }
};

// The class has Q_OBJECT in a .cpp file, so the code moc generates for it is included below, after
// the class it needs to see in full; without it the program would not link.
int main(int argc, char** argv) { return runWindowTests<HandoutTest>(argc, argv); }

#include "test_handout.moc"
