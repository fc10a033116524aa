// SPDX-License-Identifier: GPL-3.0-or-later
// The exact figures in the windows, driven as a user would: the results list's tooltips,
// the comparison window, the large chart's marks, the study's exact method and the
// convergence view.

#include <QAreaSeries>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLogValueAxis>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "exact/expectation.h"
#include "measures/outcomes.h"
#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "qtshared/languagechoice.h"
#include "qtshared/testing/errorboxes.h"
#include "report/expectedtext.h"
#include "report/percent.h"
#include "report/seriessizes.h"
#include "sim/random.h"
#include "sim/trials.h"
#include "study/study.h"
#include "ui/app/programtitle.h"
#include "ui/chart/chartwindow.h"
#include "ui/common/exactfigures.h"
#include "ui/common/exactworker.h"
#include "ui/common/fonts.h"
#include "ui/goal/goalwindow.h"
#include "ui/main/comparisonwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/study/convergencewindow.h"
#include "ui/study/studycurve.h"
#include "ui/study/studymap.h"
#include "ui/study/studywindow.h"
#include "windowtesting.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// Drives the main window and the windows opened from it by clicks, menu actions and typed fields,
// then compares what they show with figures computed here directly from the core. Each test gets a
// new main window from init and loses it in cleanup. The seeds are known, so a test can replay the
// same trials with its own state and random source, kept in step with the window's. The helpers
// below gather a window's texts under stable keys, measure whether captions fit, and look into
// save dialogs.
const Scenario kInitial{200, 2, 3, 1000, 10, 3, 1400};

// What a window shows beyond its widgets' own texts: its charts' titles, axes and series, its
// table's headings, cells and their tooltips, a map's drawn texts and a point's tooltip.
void addChartTexts(std::map<QString, QString>& out, const QString& where, const QChart* chart) {
    // The keys are built from place and index, not from the text itself, as the language test
    // looks up the same keys after every text has changed.
    out[where + QStringLiteral(" title")] = chart->title();
    for (const QAbstractAxis* axis : chart->axes())
        out[where + QStringLiteral(" axis %1").arg(axis->orientation())] = axis->titleText();
    for (qsizetype i = 0; i < chart->series().size(); ++i)
        out[where + QStringLiteral(" series %1").arg(i)] = chart->series()[i]->name();
}

// Keys cells by row and column, so that texts taken in two languages can be paired. Each column
// needs a heading item, as it is read without a null check, while a cell without an item is left
// out.
void addTableTexts(std::map<QString, QString>& out, const QTableWidget* table) {
    for (int c = 0; c < table->columnCount(); ++c)
        out[QStringLiteral("heading %1").arg(c)] = table->horizontalHeaderItem(c)->text();
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (const QTableWidgetItem* item = table->item(r, c)) {
                out[QStringLiteral("cell %1,%2").arg(r).arg(c)] = item->text();
                out[QStringLiteral("cell %1,%2 tooltip").arg(r).arg(c)] = item->toolTip();
            }
        }
    }
}

// Every caption of `window` shown whole: a label's line as wide as its text (a wrapped one as
// tall as its lines), a button as wide as its text needs, each combo box item within the box,
// and the window within the screen.
void verifyTextsFit(QWidget* window) {
    // A failed check returns from this helper only, not from the test that called it. The caller
    // has to ask QTest::currentTestFailed() afterwards to stop.
    const QRect area = window->screen()->availableGeometry();
    // The whole frame has to lie within the area, so its height and position count too, not only
    // the widths that the message prints.
    QVERIFY2(area.contains(window->frameGeometry()),
             qPrintable(QStringLiteral("%1 wider than the screen: %2 > %3")
                            .arg(window->objectName()).arg(window->frameGeometry().width()).arg(area.width())));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Hidden widgets are passed over: the user sees none of their text, and a layout need not
        // have given them their room.
        if (!w->isVisible() || w->window()->windowType() == Qt::ToolTip) continue;  // a tooltip up by chance
        const QString at = w->objectName();
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            // A wrapped label can be narrower than its text, so its height is checked against what
            // the text needs at the present width.
            if (label->wordWrap())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(QStringLiteral("%1 %2: %3 high, needs %4")
                                        .arg(at, label->text())
                                        .arg(label->height())
                                        .arg(label->heightForWidth(label->width()))));
            else
                QVERIFY2(label->contentsRect().width() >= fm.horizontalAdvance(label->text()), qPrintable(at + u' ' + label->text()));
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
            // The ampersand marks the shortcut letter and isn't drawn, so it is taken out before
            // measuring.
            QVERIFY2(fm.horizontalAdvance(QString(button->text()).remove(u'&')) < button->width(), qPrintable(at + u' ' + button->text()));
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(at + u' ' + button->text()));
        }
        if (auto* box = qobject_cast<QComboBox*>(w); box && !box->isEditable()) {
            // The room for text is what the style leaves beside the arrow, so the style is asked
            // for the edit field's rectangle. All items are measured, not only the current one, as
            // the user can choose any of them.
            QStyleOptionComboBox option;
            option.initFrom(box);
            const int room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
            for (int i = 0; i < box->count(); ++i)
                QVERIFY2(fm.horizontalAdvance(box->itemText(i)) <= room, qPrintable(at + u' ' + box->itemText(i)));
        }
    }
}

// Clicks `button`, which opens a save dialog, and cancels it: every text the dialog shows,
// and under "title" and "filters" its title and its filters.
std::map<QString, QString> saveDialogFrom(QPushButton* button) {
    std::map<QString, QString> seen;
    // The click does not return while the modal dialog is open, so the dialog has to be handled
    // from inside its own event loop. The timer ticks there every 20 ms.
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The dialog isn't up yet; the next tick looks again.
        if (!dialog) return;
        timer.stop();
        seen = shownTexts(*dialog);
        seen[QStringLiteral("filters")] = dialog->nameFilters().join(QStringLiteral(";;"));
        // Rejecting the dialog ends its event loop, lets the click below return and saves nothing.
        dialog->reject();
    });
    timer.start();
    QTest::mouseClick(button, Qt::LeftButton);
    // Stops the timer if the click opened no file dialog. The map is then empty, which a caller
    // can test for.
    timer.stop();
    return seen;
}

// The language change reaches every widget, which asks its layout again, which places
// the new captions: a few rounds of events.
void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The series of one Calculate from `state`, which they carry on.
std::vector<OutcomeTally> calculate(const Scenario& s, EngagementState& state, PcgSource& source) {
    std::vector<OutcomeTally> out;
    // The order of the sizes matters: each series takes the state and the random stream where the
    // one before left them, so another order would give other tallies.
    for (std::int32_t n : kSeriesSizes) out.push_back(runTrialSeries(s, state, source, n));
    return out;
}

}  // namespace

// QTest calls init before and cleanup after each test slot, so no fields, results or open windows
// pass from one test to the next. The fixture provides the main window as form and the shortcuts
// to its fields, list and menus.
class ExactWindowsTest : public QObject, MainWindowFixture {
    Q_OBJECT

private:
    // Checks the comparison window against the core for a Calculate that started on `start`.
    static void compareWithCore(const ComparisonWindow* w, const Scenario& s, const EngagementState& start,
                                const std::vector<OutcomeTally>& tallies) {
        QTableWidget* table = child<QTableWidget>(w, "comparisonTable");
        // The expectation starts from the same state as the trials did. With a later state, such
        // as the one the trials left behind, the exact column would not match.
        const CommandExpectation e = expectCommand(s, start, kSeriesSizes);
        // Three series of five groups each: the four outcomes and the uncounted share.
        QCOMPARE(table->rowCount(), 15);
        for (int k = 0; k < 3; ++k) {
            const std::int32_t n = kSeriesSizes[static_cast<std::size_t>(k)];
            const auto counts = groupCounts(tallies[static_cast<std::size_t>(k)], n);
            // The counts are read without a check, so a caller may pass only a scenario whose
            // series cannot fault.
            const auto exact = groupCounts(*e.series[static_cast<std::size_t>(k)].counts);
            for (int g = 0; g < 5; ++g) {
                const int row = ComparisonWindow::row(k, g);
                const auto gi = static_cast<std::size_t>(g);
                QCOMPARE(table->item(row, ComparisonWindow::SeriesColumn)->text(), QString::number(n));
                QCOMPARE(table->item(row, ComparisonWindow::OutcomeColumn)->text(), groupCaption(g));
                // Inside an optional the numbers are compared by plain equality, without the
                // tolerance QCOMPARE grants to bare doubles. That holds because the expected value
                // comes from the same percentValue call on the same counts.
                QCOMPARE(w->value(row, ComparisonWindow::EstimateColumn), std::optional(percentValue(counts[gi], n)));
                // For the interval column the window's value is the lower bound of the two.
                QCOMPARE(w->value(row, ComparisonWindow::IntervalColumn), std::optional(wilson95(counts[gi], n).low));
                const double p = static_cast<double>(expectedPercent(exact[gi], n));
                QCOMPARE(w->value(row, ComparisonWindow::ExactColumn), std::optional(p));
                // The cell has three decimals and a decimal comma, such as "85,176 %", so the
                // point in the C-style number is replaced.
                QCOMPARE(table->item(row, ComparisonWindow::ExactColumn)->text(),
                         QString::number(p, 'f', 3).replace(u'.', u',') + QStringLiteral(" %"));
                const double q = p / 100;
                // The score divides by the standard error, which is zero when the expected share
                // is 0 or 100 %. Such a row has to show an empty score and no mark.
                if (q > 0 && q < 1) {
                    // The window shows the score the batch program prints with --method both.
                    const double z = *standardScore(counts[gi], n, exact[gi]);
                    QCOMPARE(w->value(row, ComparisonWindow::ScoreColumn), std::optional(z));
                    // The same score from its formula, with a small tolerance for rounding. With q
                    // = 0.5 and n = 400 the standard error is 0.025: an observed share of 0.55
                    // scores 2 and stays unmarked, 0.6 scores 4 and is marked.
                    QVERIFY(std::abs(z - (static_cast<double>(counts[gi]) / n - q) / std::sqrt(q * (1 - q) / n)) < 1e-9);
                    QCOMPARE(w->marked(row), std::abs(z) > 3);
                } else {
                    QVERIFY(!w->value(row, ComparisonWindow::ScoreColumn));
                    QCOMPARE(table->item(row, ComparisonWindow::ScoreColumn)->text(), QString());
                    QVERIFY(!w->marked(row));
                }
            }
        }
    }

private slots:
    // The save dialogs must be Qt's own widgets: saveDialogFrom finds them as the active modal
    // widget and reads their texts, which a platform's native dialog would not allow.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void init() { open(true); }
    void cleanup() { close(); }

    void tooltipsCarryTheExactShare() {
        // The click runs the trials, and the tooltips are read straight after it without waiting
        // for events, so for this quick scenario the exact figures have to be there when the click
        // returns.
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        // The first Calculate on a fresh state: the figures worked out by hand, series of 400.
        const QString both = resultsList()->item(3)->toolTip();
        QVERIFY2(both.startsWith(QStringLiteral("95 % доверительный интервал: ")), qPrintable(both));
        // The launch plan says why more missiles in store would not move the shares.
        const QString plan = QStringLiteral("\nЗРУ успевает выпустить 2 ракеты из 3 (окно стрельбы 12), самолёт — 3 из 3.");
        QVERIFY2(both.endsWith(QStringLiteral("\nТочное ожидаемое значение: 85,176 %") + plan), qPrintable(both));
        QVERIFY(resultsList()->item(2)->toolTip().endsWith(QStringLiteral("значение: 1,309 %") + plan));
        // Six rows make up a series, so item 8 is the outcome of item 2 one series later. Its
        // share differs from 1,309 % although the inputs are the same, because the second series
        // does not start on a fresh state.
        QVERIFY(resultsList()->item(8)->toolTip().endsWith(QStringLiteral("значение: 1,344 %") + plan));  // series of 800
        // The first row heads its series and stands for no outcome, so it has no tooltip.
        QCOMPARE(resultsList()->item(0)->toolTip(), QString());
        // The rows themselves must still be the plain results of seed 7: the exact figures may add
        // tooltips but change neither the trials nor their lines.
        QCOMPARE(listLines(resultsList()), expectedFor(7, kInitial, QStringLiteral(".")).lines);

        // A series that can fault has no exact share: the tooltip says why, with the odds.
        const std::array<std::int32_t, 1> one{1};
        // A single trial is enough to fault with a chance of 70 %. The C locale prints it with a
        // point, as 70.000.
        const SeriesExpectation faulting = expectCommand(Scenario{-3755, 10, 2, 0, 10, 3, 5}, EngagementState{}, one).series[0];
        QCOMPARE(exactShareLine(faulting, 2, QLocale::c()),
                 QStringLiteral("Точного значения нет: серия может завершиться ошибкой (вероятность ошибки к концу "
                                "серии 70.000 %)"));
    }

    // The exact figures are worked out off the window's thread: a newer job's figures win
    // over an older one's, whichever ends first, and each job hands its figures over once.
    void exactFiguresOfTheNewestJobWin() {
        // The three pairs cover each order of finishing: the old job outlasts the new one, ends
        // before it, or takes about as long.
        struct Case {
            const char* name;
            Scenario older, newer;
        };
        const Case cases[] = {
            {"slow, then fast", Scenario{-2147483648, 13246, 4, 999, 0, 1000, 21039}, kInitial},
            {"fast, then slow", kInitial, Scenario{-355101441, -1708700561, 11, 0, 0, 1000, 21627}},
            {"the same twice", kInitial, kInitial},
        };
        for (const Case& c : cases) {
            ExactWorker worker;
            QSignalSpy ready(&worker, &ExactWorker::ready);
            // The second start comes while the first job may still be running. The last argument
            // is the job's number, which the ready signal carries as its first argument.
            worker.start(c.older, EngagementState{}, kSeriesSizes, 1);
            worker.start(c.newer, EngagementState{}, kSeriesSizes, 2);
            // No events have been processed since the start, so the worker has to count as busy
            // however fast the job was.
            QVERIFY2(worker.busy(), c.name);
            QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 60000);
            // One signal, and it is job 2's: the figures of job 1 must be dropped even where they
            // were ready first.
            QCOMPARE(ready.at(0).at(0).toInt(), 2);
            QVERIFY2(!worker.busy(), c.name);
            QTest::qWait(50);  // nothing more comes, from either job
            QCOMPARE(ready.count(), 1);
            // waitFor hands the figures over at once; a cancelled job never does.
            worker.start(c.newer, EngagementState{}, kSeriesSizes, 3);
            QVERIFY2(worker.waitFor(std::chrono::minutes(1)), c.name);
            // Checked with no event processing after waitFor, so the signal has to be sent from
            // within that call and not queued for later.
            QCOMPARE(ready.count(), 2);
            QCOMPARE(ready.at(1).at(0).toInt(), 3);
            worker.start(c.older, EngagementState{}, kSeriesSizes, 4);
            worker.cancel();
            // Cancelling takes effect at once, with no wait for the calculation to end. The pause
            // that follows gives a late result of job 4 the chance to show up wrongly.
            QVERIFY(!worker.busy());
            QTest::qWait(50);
            QCOMPARE(ready.count(), 2);
        }
    }

    // A Calculate whose exact figures take long shows its trials at once and the figures as
    // soon as they come; the tooltip says they are on their way meanwhile.
    void slowExactFiguresFollowTheTrials() {
        // The same inputs as the slow job of the worker test, typed into the seven fields.
        const QStringList slow = {"-2147483648", "13246", "4", "999", "0", "1000", "21039"};
        for (int i = 0; i < 7; ++i) setField(field(i), slow[i]);
        // Watches from before the click, so the signal is counted even if the figures are quick to
        // arrive.
        QSignalSpy shown(form.get(), &MainWindow::exactShown);
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        // All three series are listed as soon as the click returns, six rows each, whether or not
        // the exact figures are ready.
        QCOMPARE(resultsList()->count(), 18);
        // Checked only while the figures are pending, as a fast machine may have them already and
        // the tooltip is then the final one.
        if (form->exactPending())
            QVERIFY(resultsList()->item(3)->toolTip().endsWith(QStringLiteral("\nТочное значение ещё рассчитывается…")));
        QTRY_VERIFY_WITH_TIMEOUT(!form->exactPending(), 60000);
        QCOMPARE(shown.count(), 1);
        QVERIFY(form->exact().expectation.has_value());
        QVERIFY(!resultsList()->item(3)->toolTip().contains(QStringLiteral("рассчитывается")));
        // The text is cut short on purpose: it fits both the line with an exact value and the line
        // saying that there is none.
        QVERIFY(resultsList()->item(3)->toolTip().contains(QStringLiteral("\nТочно")));
    }

    // Keeps a state and a random source beside the window's and moves them on by the same series
    // after every Calculate. Each comparison therefore needs the ones before it, and the order of
    // the steps cannot be changed.
    void comparisonWindowFollowsEachCalculate() {
        QVERIFY(menu("StudyMenu")->actions().contains(action("ComparisonAction")));
        QCOMPARE(action("ComparisonAction")->text(),
                 QStringLiteral("Сравнение с точным расчётом…"));
        ComparisonWindow* w = openFromMenu<ComparisonWindow>("ComparisonAction");
        QVERIFY(w);
        QTableWidget* table = child<QTableWidget>(w, "comparisonTable");
        QLabel* heading = child<QLabel>(w, "comparisonHeading");
        QLabel* notes = child<QLabel>(w, "comparisonNotes");
        QLabel* longRun = child<QLabel>(w, "longRunLabel");
        // Before the first Calculate the window is open with an empty table and a heading that
        // says so.
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(heading->text().startsWith(QStringLiteral("Вычислений еще не было")));
        verifyEveryPartNamed(w);

        // A seeded first Calculate against the core, from a fresh state.
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        EngagementState state;
        PcgSource source(7);
        // A copy taken before the trials, because calculate changes the state and the exact
        // figures need the one the command began with.
        EngagementState start = state;
        std::vector<OutcomeTally> tallies = calculate(kInitial, state, source);
        compareWithCore(w, kInitial, start, tallies);
        // compareWithCore returns only from itself when a check fails, so the test has to stop
        // here on its own.
        if (QTest::currentTestFailed()) return;
        QVERIFY(heading->text().contains(QStringLiteral("№ 1, зерно 7")));
        QVERIFY(longRun->text().contains(QStringLiteral("85,176 %")));
        QVERIFY2(longRun->text().endsWith(QStringLiteral("\nЗРУ успевает выпустить 2 ракеты из 3 (окно стрельбы 12), "
                                                         "самолёт — 3 из 3.")),
                 qPrintable(longRun->text()));
        // Pictures are taken only on a real X display; on other platforms the checks run without
        // them.
        if (QGuiApplication::platformName() == u"xcb") saveWidgetShot(w, QStringLiteral("comparison"));

        // The next Calculate, on other inputs, starts where the first left the state: the
        // exact figures follow the window's history.
        const QStringList spread = {"150", "3", "2", "1200", "6", "2", "1100"};
        for (int i = 0; i < 7; ++i) setField(field(i), spread[i]);
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        const Scenario second{150, 3, 2, 1200, 6, 2, 1100};
        // The end of the first Calculate is the start of the second. The source isn't created
        // again either, so its stream goes on from the same draw as the window's.
        start = state;
        tallies = calculate(second, state, source);
        compareWithCore(w, second, start, tallies);
        if (QTest::currentTestFailed()) return;
        QVERIFY(heading->text().contains(QStringLiteral("после предыдущих вычислений")));
        // Shows that the check above can tell the difference: from a fresh state the expected
        // count would be another one, so a window that forgot its history would fail.
        QVERIFY(expectCommand(second, start, kSeriesSizes).series[0].counts->aircraftDestroyedOnly !=
                expectCommand(second, EngagementState{}, kSeriesSizes).series[0].counts->aircraftDestroyedOnly);

        // A Calculate that faults in its first series still updates it: nothing finished,
        // and the reason there are no exact figures either.
        setField(field(0), QStringLiteral("0"));
        // An aircraft speed of 0 faults in the first series. The error box is modal and would hold
        // the click, so the click runs inside closeErrorBoxes, which closes the box and returns
        // its text.
        const QStringList boxes = texts(closeErrorBoxes([&] { QTest::mouseClick(calculateButton(), Qt::LeftButton); }));
        QCOMPARE(boxes, QStringList{QStringLiteral("Floating point division by zero.")});
        // The rows of the earlier Calculate must be gone, or they would pass for results of the
        // failed one.
        QCOMPARE(table->rowCount(), 0);
        QVERIFY2(notes->text().contains(QStringLiteral("Вычисление прервано ошибкой")), qPrintable(notes->text()));
        QVERIFY(notes->text().contains(QStringLiteral("Точный расчет невозможен: Floating point division by zero")));

        // Esc closes it; the menu brings the same window back.
        w->activateWindow();
        // Activation goes through the window system and takes effect later, so the test waits for
        // it before it sends the key.
        QTRY_VERIFY(w->isActiveWindow());
        QTest::keyClick(table, Qt::Key_Escape);
        QTRY_VERIFY(!w->isVisible());
        // The pointer is the same as before, so closing only hides this window. The study and
        // convergence windows differ: they are gone once closed.
        QCOMPARE(openFromMenu<ComparisonWindow>("ComparisonAction"), w);
    }

    // Compares the marks of all series and groups with the core from a fresh state, which fits
    // because this is the first Calculate of a new main window.
    void largeChartMarksTheExactValueOnEveryBar() {
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        action("ChartWindowItem")->trigger();
        ChartWindow* large = form->chartWindow();
        QVERIFY(large);
        const CommandExpectation e = expectCommand(kInitial, EngagementState{}, kSeriesSizes);
        for (int k = 0; k < 3; ++k) {
            QList<double> marks;
            for (int o = 0; o < ChartWindow::kGroups; ++o) marks << *expectedShare(e.series[static_cast<std::size_t>(k)], o);
            QCOMPARE(large->exactMarks(k), marks);
            // Each mark spans its own bar: the groups' bars side by side in series order.
            const QLineSeries* mark = large->exactMark(k, 2);
            QCOMPARE(mark->count(), 2);
            // The three bars of a group share a width of 0.5 centred on the group's number. For
            // group 2 they span 1.75 to 1.917, 1.917 to 2.083 and 2.083 to 2.25; the 1e-9 only
            // absorbs rounding.
            QVERIFY(mark->at(0).x() >= 2 - 0.25 + k * 0.5 / 3 - 1e-9);
            QVERIFY(mark->at(1).x() <= 2 - 0.25 + (k + 1) * 0.5 / 3 + 1e-9);
        }
        QVERIFY(QTest::qWaitForWindowExposed(large));
        if (QGuiApplication::platformName() == u"xcb") saveWidgetShot(large, QStringLiteral("large-chart-exact"));
    }

    // Runs three studies: exact alone on a curve, both methods on the same curve, and an exact map
    // around a scenario that can fault. The first two share a window, so the second also shows
    // that a new run replaces the lines of the old.
    void studyWindowDrawsExactCurvesAndMaps() {
        action("StudyAction")->trigger();
        QApplication::processEvents();
        // value(0) gives null when no study window was opened, and the check below then fails
        // instead of reading past the list.
        StudyWindow* w = form->findChildren<StudyWindow*>().value(0);
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
        StudyCurve* curve = child<StudyCurve>(w, "curve");
        QCOMPARE(child<QComboBox>(w, "method")->count(), 3);
        choose(child<QComboBox>(w, "firstField"), "Мак. дальность полета ракеты ЗРУ");
        // From 500 to 5000 in steps of 250 makes 4500 / 250 + 1 = 19 points, the number expected
        // in all the checks below.
        setRange(w, "first", 500, 5000, 250);
        setSpin(child<QSpinBox>(w, "trials"), 4000);
        choose(child<QComboBox>(w, "method"), "точный расчёт");
        QSignalSpy done(w, &StudyWindow::studyFinished);
        QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton);
        QVERIFY(done.wait(60000));
        QCOMPARE(w->studyMethod(), ShareMethod::Exact);
        QCOMPARE(w->exactPoints().size(), std::size_t{19});
        // With the exact method no trials are run, so the list of trial points stays empty.
        QVERIFY(w->points().empty());

        // Each point's one series on a fresh state, straight from the core; lines, no bands.
        const QChart* chart = curve->chart();
        // The bands are area series drawn around the trials' estimates; exact figures have no
        // spread to show.
        for (QAbstractSeries* s : chart->series()) QVERIFY(!qobject_cast<QAreaSeries*>(s));
        for (int k = 0; k < 5; ++k) {  // the four outcomes and the uncounted share
            const QLineSeries* line = curve->exactLines()[k];
            QVERIFY(line);
            QCOMPARE(line->count(), 19);
            for (int i = 0; i < 19; ++i) {
                // The number of trials matters to an exact share as well, since the series begins
                // on a fresh state and its later trials do not. The core has to be given the same
                // 4000.
                const std::array<std::int32_t, 1> sizes{4000};
                const SeriesExpectation e =
                    expectCommand(w->study().pointScenario(static_cast<std::size_t>(i)), EngagementState{}, sizes).series[0];
                QCOMPARE(line->at(i).x(), 500.0 + 250 * i);
                QCOMPARE(line->at(i).y(), *expectedShare(e, k));
            }
            // The lines of the trials must be missing altogether, not merely empty.
            QVERIFY(!curve->lines()[k]);
        }
        QVERIFY(child<QLabel>(w, "status")->text().startsWith(QStringLiteral("Готово. Точек: 19, точный расчет")));
        // Its CSV: the batch program's for --method exact, then the scenario and the seed.
        QTemporaryDir dir;
        // Written to a temporary folder that is removed with its object at the end of the test.
        w->exportCsv(dir.filePath(QStringLiteral("exact.csv")));
        QFile csv(dir.filePath(QStringLiteral("exact.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> rows = csv.readAll().split('\n');
        QCOMPARE(rows.size(), 21);  // header, 19 points, empty tail
        QVERIFY(rows[0].startsWith("index,batteryMissileRange,trials,batteryDestroyedOnlyExpected,"));
        QVERIFY(rows[0].contains(",bothIntactExpectedPercent,noneExpectedPercent,aircraftDestroyedExpected,"));
        QVERIFY(rows[0].contains(",batterySurvivesExpectedPercent,faultProbability,error,baseAircraftSpeed,"));
        QVERIFY(rows[0].endsWith(",baseBatteryMissileRange,seed"));
        const QList<QByteArray> header = rows[0].split(',');
        // Row 0 is the header, so row 5 holds the fifth point, whose index is 4.
        const QList<QByteArray> fifth = rows[5].split(',');
        QCOMPARE(fifth.size(), header.size());
        QCOMPARE(fifth[0], QByteArray("4"));
        QCOMPARE(fifth[1], QByteArray("1500"));  // 500 + 4 steps of 250
        // Columns are found by their header name, so the check survives a new column before them.
        // The number in the file has to read back as the value the curve draws.
        QCOMPARE(fifth[header.indexOf("bothDestroyedExpectedPercent")].toDouble(), curve->exactLines()[2]->at(4).y());
        QCOMPARE(fifth[header.indexOf("faultProbability")], QByteArray("0"));
        QCOMPARE(fifth[header.indexOf("error")], QByteArray());

        // Both: the exact lines under the trials' points and their bands.
        setField(child<QLineEdit>(w, "seed"), QStringLiteral("2024"));
        // The window is used again as it stands: the range and the 4000 trials are kept, and only
        // the seed and the method change.
        choose(child<QComboBox>(w, "method"), "оба");
        QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton);
        // The wait is for a new signal, so the one left in the spy by the first run does not
        // satisfy it.
        QVERIFY(done.wait(60000));
        QCOMPARE(w->points().size(), std::size_t{19});
        QCOMPARE(w->exactPoints().size(), std::size_t{19});
        int bands = 0;
        for (QAbstractSeries* s : chart->series()) bands += qobject_cast<QAreaSeries*>(s) != nullptr;
        // One band for each of the four outcomes and one for the uncounted share.
        QCOMPARE(bands, 5);
        QCOMPARE(curve->trialPoints()[2]->count(), 19);
        // The drawn share comes from the point's own tally: its count of this outcome out of 4000,
        // in percent.
        QCOMPARE(curve->trialPoints()[2]->at(4).y(), percentValue(w->points()[4].tally.bothDestroyed, 4000));
        QCOMPARE(curve->exactLines()[2]->count(), 19);
        QVERIFY(w->pointText(4).contains(QStringLiteral("Точный расчет:\n1. ")));
        QVERIFY(w->pointText(4).contains(QStringLiteral("Испытаний: 4000")));
        if (QGuiApplication::platformName() == u"xcb") saveWidgetShot(w, QStringLiteral("study-both"));

        // An exact map: every cell its exact share, the point that can fault grey.
        w->close();
        // The old window must be gone first, or the search below would find it again instead of
        // the new one.
        QTRY_VERIFY(form->findChildren<StudyWindow*>().isEmpty());
        const QStringList faulting = {"-3755", "10", "2", "0", "10", "3", "5"};
        for (int i = 0; i < 7; ++i) setField(field(i), faulting[i]);
        action("StudyAction")->trigger();
        QApplication::processEvents();
        w = form->findChildren<StudyWindow*>().value(0);
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
        StudyMap* map = child<StudyMap>(w, "map");
        choose(child<QComboBox>(w, "firstField"), "Скорость самолета");
        // Three speeds, -3795, -3755 and -3715, against four ranges, 5, 1005, 2005 and 3005, make
        // the 12 cells checked below.
        setRange(w, "first", -3795, -3715, 40);
        QTest::mouseClick(child<QCheckBox>(w, "secondOn"), Qt::LeftButton);
        choose(child<QComboBox>(w, "secondField"), "Мак. дальность полета ракеты ЗРУ");
        setRange(w, "second", 5, 3005, 1000);
        setSpin(child<QSpinBox>(w, "trials"), 1000);
        choose(child<QComboBox>(w, "method"), "точный расчёт");
        QSignalSpy mapDone(w, &StudyWindow::studyFinished);
        QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton);
        QVERIFY(mapDone.wait(60000));
        // With a second input switched on the window shows the map in place of the curve.
        QCOMPARE(w->currentView(), static_cast<QWidget*>(map));
        QCOMPARE(map->columns() * map->rows(), 12);
        const QImage shot = map->grab().toImage();
        for (std::size_t i = 0; i < 12; ++i) {
            const ExactPoint p = exactPoint(w->study(), i);
            // A point without a share becomes NAN here, the value the map itself uses for a cell
            // that failed.
            const double share = p.share(map->measure()).value_or(NAN);
            // NAN equals nothing, not even itself, so the two sides are first compared on being
            // NAN, and the shares and colours only where there is a number.
            QCOMPARE(std::isnan(map->shareOf(i)), std::isnan(share));
            if (!std::isnan(share)) QCOMPARE(map->shareOf(i), share);
            // The pixel is read at the cell's centre, away from its edges. The cell is measured in
            // widget units and the picture in device pixels, so this check needs a display scale
            // of 100 %.
            if (!std::isnan(share)) QCOMPARE(shot.pixelColor(map->cellRect(i).center().toPoint()), StudyMap::shareColour(share));
        }
        // Speed -3755 with battery range 5: the first hit divides by zero.
        const std::size_t failing = 1 * 4 + 0;
        // The second input runs fastest, so a cell's index is the number of the speed times 4 plus
        // the number of the range: 1 * 4 + 0 = 4.
        QVERIFY(std::isnan(map->shareOf(failing)));
        QVERIFY2(w->pointText(failing).contains(QStringLiteral("может завершиться ошибкой (вероятность ошибки к концу серии 100")),
                 qPrintable(w->pointText(failing)));
    }

    // Builds the map for a picture, with few checks of its own: the study must finish and have all
    // its points.
    void anExactMapForTheReadme() {
        if (QGuiApplication::platformName() != u"xcb") QSKIP("a screenshot on a display only");
        action("StudyAction")->trigger();
        QApplication::processEvents();
        StudyWindow* w = form->findChildren<StudyWindow*>().value(0);
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
        QSpinBox* firstFrom = child<QSpinBox>(w, "firstFrom");
        QSpinBox* firstTo = child<QSpinBox>(w, "firstTo");
        QSpinBox* firstStep = child<QSpinBox>(w, "firstStep");
        QSpinBox* secondFrom = child<QSpinBox>(w, "secondFrom");
        QSpinBox* secondTo = child<QSpinBox>(w, "secondTo");
        QSpinBox* secondStep = child<QSpinBox>(w, "secondStep");
        choose(child<QComboBox>(w, "firstField"), "Мак. дальность полета ракеты самолета");
        setSpin(firstFrom, 400);
        setSpin(firstTo, 3000);
        // 400 to 3000 in steps of 26 gives 2600 / 26 + 1 = 101 values, and the second input has
        // the same range, so the map has 101 * 101 = 10201 points.
        setSpin(firstStep, 26);
        QTest::mouseClick(child<QCheckBox>(w, "secondOn"), Qt::LeftButton);
        choose(child<QComboBox>(w, "secondField"), "Мак. дальность полета ракеты ЗРУ");
        setSpin(secondFrom, 400);
        setSpin(secondTo, 3000);
        setSpin(secondStep, 26);
        setSpin(child<QSpinBox>(w, "trials"), 2000);
        choose(child<QComboBox>(w, "method"), "точный расчёт");
        QSignalSpy done(w, &StudyWindow::studyFinished);
        QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton);
        QVERIFY(done.wait(60000));
        QCOMPARE(w->exactPoints().size(), std::size_t{101 * 101});
        // Chosen after the run: the measure only selects which of the computed shares the map
        // shows, so the picture needs no second study.
        choose(child<QComboBox>(w, "studyMeasure"), "Обе стороны гибнут");
        saveWidgetShot(w, QStringLiteral("study-exact-map"));
    }

    // Has two parts: a full run whose last point must equal one uninterrupted series, then a long
    // run that is cancelled and must keep the part it reached.
    void convergenceViewRunsAndCancels() {
        QCOMPARE(action("ConvergenceAction")->text(), QStringLiteral("Сходимость…"));
        ConvergenceWindow* w = openFromMenu<ConvergenceWindow>("ConvergenceAction");
        QVERIFY(w);
        verifyEveryPartNamed(w);
        QCOMPARE(child<QSpinBox>(w, "trials")->value(), 100000);
        QCOMPARE(child<QSpinBox>(w, "trials")->maximum(), 10000000);
        QVERIFY(!child<QLineEdit>(w, "seed")->text().isEmpty());
        setField(child<QLineEdit>(w, "seed"), QStringLiteral("5"));
        // Connected before the click, so the end of the run cannot be missed.
        QSignalSpy done(w, &ConvergenceWindow::runFinished);
        QTest::mouseClick(child<QPushButton>(w, "runButton"), Qt::LeftButton);
        QVERIFY(done.wait(60000));
        const ConvergenceRun& run = w->result();
        QVERIFY(!run.stopped);
        // Far fewer points than trials are kept: between 150 and 200 for 100000 trials, from the
        // first trial to the last.
        QVERIFY(run.points.size() >= 150 && run.points.size() <= 200);
        QCOMPARE(run.points.back().trials, 100000);
        QCOMPARE(run.points.front().trials, 1);

        // The chunks are one long series: the same counts as a single call, seed 5.
        EngagementState state;
        PcgSource source(5);
        const auto whole = groupCounts(runTrialSeries(kInitial, state, source, 100000), 100000);
        // Equal counts need the same draws in the same order. If a chunk began on a new state or a
        // new random source, the totals would differ.
        QCOMPARE(run.points.back().counts, whole);
        const TrialExpectation e(kInitial, EngagementState{});
        for (int g = 0; g < 5; ++g) {
            const QLineSeries* share = w->shareLine(g);
            const QLineSeries* exact = w->exactLine(g);
            QCOMPARE(share->count(), static_cast<int>(run.points.size()));
            QCOMPARE(exact->count(), static_cast<int>(run.points.size()));
            // The first, the fifty-first and the last point stand for the whole line, which saves
            // computing the expectation at every one.
            for (int i : {0, 50, static_cast<int>(run.points.size()) - 1}) {
                const std::int32_t n = run.points[static_cast<std::size_t>(i)].trials;
                QCOMPARE(share->at(i), QPointF(n, percentValue(run.points[static_cast<std::size_t>(i)].counts[static_cast<std::size_t>(g)], n)));
                const long double expected = groupCounts(*e.countsWithin(n))[static_cast<std::size_t>(g)];
                // The division is done in long double and rounded to double last, so the expected
                // value loses no precision on the way.
                QCOMPARE(exact->at(i).y(), static_cast<double>(expected / n * 100));
            }
        }
        // The number of trials runs from 1 to 100000, and the axis has to be logarithmic for it.
        QVERIFY(qobject_cast<QLogValueAxis*>(child<QChartView>(w, "chartView")->chart()->axes(Qt::Horizontal).value(0)));
        QCOMPARE(child<QLabel>(w, "status")->text(), QStringLiteral("Готово: 100000 испытаний, зерно 5."));
        const std::string csv = w->csvText();
        // One line break for each point and one for the header, so the last row is ended as well.
        QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), static_cast<long>(run.points.size()) + 1);
        // The seed is the last column of each row, so the text closes with the 5 set above.
        QVERIFY(csv.ends_with(",5\n"));
        if (QGuiApplication::platformName() == u"xcb") saveWidgetShot(w, QStringLiteral("convergence"));

        // A long run of a slow scenario stops at «Отмена», keeping what it reached.
        w->close();
        // Waits until the closed window is gone, so the menu opens a new one that takes the fields
        // typed next as its scenario.
        QTRY_VERIFY(form->findChildren<ConvergenceWindow*>().isEmpty());
        // A thousand missiles a side, each likely to hit late: seconds for ten million trials.
        const QStringList slow = {"1", "1", "1000", "1000", "1", "1000", "21990"};
        for (int i = 0; i < 7; ++i) setField(field(i), slow[i]);
        w = openFromMenu<ConvergenceWindow>("ConvergenceAction");
        QVERIFY(w);
        setSpin(child<QSpinBox>(w, "trials"), 10000000);
        QSignalSpy stopped(w, &ConvergenceWindow::runFinished);
        QTest::mouseClick(child<QPushButton>(w, "runButton"), Qt::LeftButton);
        // The click returns while the run goes on elsewhere, so the window is running here and its
        // run button is off.
        QVERIFY(w->running());
        QVERIFY(!child<QPushButton>(w, "runButton")->isEnabled());
        // Cancels only after some progress; otherwise the run could stop before it had reached
        // anything to keep.
        QTRY_VERIFY_WITH_TIMEOUT(child<QProgressBar>(w, "progress")->value() > 0, 30000);
        QTest::mouseClick(child<QPushButton>(w, "cancelButton"), Qt::LeftButton);
        // The signal may have arrived already, and wait() counts only new ones, so it is called
        // just when the spy is still empty.
        if (stopped.isEmpty()) QVERIFY(stopped.wait(5000));
        QVERIFY(!w->running());
        QVERIFY(w->result().stopped);
        // A whole run may have up to 200 points, so a stopped one has to hold fewer.
        QVERIFY(w->result().points.size() < 200);
        const QString stoppedText = child<QLabel>(w, "status")->text();
        QVERIFY2(stoppedText.startsWith(QStringLiteral("Прервано после ")), qPrintable(stoppedText));
        QVERIFY(child<QPushButton>(w, "runButton")->isEnabled());

        // Esc closes it.
        QPointer<ConvergenceWindow> alive(w);
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        // The key goes to the trials box, not to the window, so this also shows that a focused
        // field lets Esc through.
        QTest::keyClick(child<QSpinBox>(w, "trials"), Qt::Key_Escape);
        QTRY_VERIFY(alive.isNull());
    }

    // Each window, open with its results, switches to English through the main window's menu
    // and back: no Cyrillic left but the user's own field contents, then every Russian text
    // as it was. In English every caption fits, at 100 % and (exact_windows.english_scale_200) 200 %.
    void windowsSwitchToEnglishAndBack() {
        // The language belongs to the whole application. A failed check returns early, and without
        // this guard the tests after it would look for Russian texts in English windows.
        auto restore = qScopeGuard([] { applyLanguage(Language::Russian); });
        // The screen the run is meant for, so that a set-up that fails to make it is noticed.
        if (const QByteArray meant = qgetenv("AIRDUEL_EXPECTED_SCREEN"); !meant.isEmpty()) {
            // Compares the usable area of the screen, written as width, x and height, with the
            // variable's text. The check is skipped when the variable is empty or not set.
            const QRect area = form->screen()->availableGeometry();
            QCOMPARE(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()), QString::fromLatin1(meant));
        }
        QAction* english = child<QAction>(form.get(), "languageEnglish");
        QAction* russian = child<QAction>(form.get(), "languageRussian");
        // One Calculate before any window opens, so the comparison window has results to show in
        // both languages.
        QTest::mouseClick(calculateButton(), Qt::LeftButton);

        // One window to test: how to open it with its results, which texts to add, its title in
        // both languages and a check of single English texts. A null from open means that it did
        // not open or that its run did not end in time.
        struct Case {
            const char* name;
            std::function<QWidget*()> open;
            std::function<void(QWidget*, std::map<QString, QString>&)> more;  // texts beyond shownTexts
            QString russianTitle, englishTitle;
            std::function<void(QWidget*)> inEnglish;  // a few texts as they must read
        };
        // Returns a function that opens a study and runs it to the end. It holds twoInputs by
        // value, because it is called long after studyWith has returned.
        auto studyWith = [this](bool twoInputs) {
            return [this, twoInputs]() -> QWidget* {
                auto* w = openFromMenu<StudyWindow>("StudyAction");
                if (!w) return nullptr;
                // Choices are made by their Russian captions, so the window has to open in
                // Russian; the loop below goes back to Russian before the next case.
                choose(child<QComboBox>(w, "firstField"), "Мак. дальность полета ракеты ЗРУ");
                setSpin(child<QSpinBox>(w, "firstFrom"), 500);
                // One input gives 19 points from 500 to 5000. Two give 4 ranges by 3 speeds, 12
                // cells.
                setSpin(child<QSpinBox>(w, "firstTo"), twoInputs ? 2000 : 5000);
                setSpin(child<QSpinBox>(w, "firstStep"), twoInputs ? 500 : 250);
                if (twoInputs) {
                    QTest::mouseClick(child<QCheckBox>(w, "secondOn"), Qt::LeftButton);
                    choose(child<QComboBox>(w, "secondField"), "Скорость самолета");
                    setRange(w, "second", 100, 300, 100);
                }
                setSpin(child<QSpinBox>(w, "trials"), 1000);
                setField(child<QLineEdit>(w, "seed"), QStringLiteral("2024"));
                choose(child<QComboBox>(w, "method"), "оба");
                QSignalSpy done(w, &StudyWindow::studyFinished);
                QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton);
                return done.wait(60000) ? w : nullptr;
            };
        };
        // Reads the curve and the map together, whichever is on show, so a text left in Russian in
        // the hidden view is noticed too.
        auto studyTexts = [](QWidget* window, std::map<QString, QString>& out) {
            auto* w = static_cast<StudyWindow*>(window);
            addChartTexts(out, QStringLiteral("curve"), child<StudyCurve>(w, "curve")->chart());
            const QStringList drawn = child<StudyMap>(w, "map")->texts();
            for (qsizetype i = 0; i < drawn.size(); ++i) out[QStringLiteral("map text %1").arg(i)] = drawn[i];
            out[QStringLiteral("point tooltip")] = w->pointText(1);
            out[QStringLiteral("picture caption")] = w->pictureCaption();
        };
        const Case cases[] = {
            {"study curve", studyWith(false), studyTexts, QStringLiteral("Зависимость от параметра"),
             QStringLiteral("Dependence on a parameter"),
             [](QWidget* window) {
                 auto* w = static_cast<StudyWindow*>(window);
                 QCOMPARE(child<QLabel>(w, "firstLabel")->text(), QStringLiteral("Parameter:"));
                 QCOMPARE(child<QComboBox>(w, "firstField")->currentText(), QStringLiteral("Max. battery missile range"));
                 QCOMPARE(child<QComboBox>(w, "method")->currentText(), QStringLiteral("both"));
                 QCOMPARE(child<QPushButton>(w, "buildButton")->text(), QStringLiteral("Plot"));
                 QCOMPARE(child<QLabel>(w, "seedLabel")->text(), QStringLiteral("Seed:"));
                 QCOMPARE(child<QLabel>(w, "status")->text(), QStringLiteral("Done. Points: 19, trials per point: 1000, seed: 2024."));
                 QCOMPARE(child<QLabel>(w, "curveLegendText2")->text(), QStringLiteral("2. Aircraft destroyed - battery survives"));
                 QCOMPARE(child<StudyCurve>(w, "curve")->chart()->axes(Qt::Vertical).value(0)->titleText(),
                          QStringLiteral("Share of outcomes, %"));
                 QCOMPARE(child<StudyCurve>(w, "curve")->chart()->axes(Qt::Horizontal).value(0)->titleText(),
                          QStringLiteral("Max. battery missile range"));
                 const QString tip = w->pointText(1);
                 // Index 1 is the second point, 500 + 250 = 750.
                 QVERIFY2(tip.startsWith(QStringLiteral("Max. battery missile range = 750\nTrials: 1000\n1. Battery destroyed - aircraft survives: ")),
                          qPrintable(tip));
                 QVERIFY2(tip.contains(QStringLiteral("\nExact calculation:\n1. ")), qPrintable(tip));
                 QVERIFY(w->pictureCaption().startsWith(QStringLiteral("Study scenario — aircraft: speed 200, ")));
                 // Its save dialogs (Qt's own, in English too) and error boxes.
                 const std::map<QString, QString> dialog = saveDialogFrom(child<QPushButton>(w, "svgButton"));
                 QVERIFY(!dialog.empty());
                 QCOMPARE(dialog.at(QStringLiteral("title")), QStringLiteral("Save the chart"));
                 QCOMPARE(dialog.at(QStringLiteral("filters")), QStringLiteral("SVG drawing (*.svg)"));
                 // Covers all the texts of the dialog, including the buttons and labels that Qt
                 // itself translates.
                 for (const auto& [where, text] : dialog) QVERIFY2(!text.contains(kCyrillic), qPrintable(where + u' ' + text));
                 // at() raises an exception if no dialog came up, so a missing dialog cannot pass
                 // for an empty filter.
                 QCOMPARE(saveDialogFrom(child<QPushButton>(w, "csvButton")).at(QStringLiteral("filters")),
                          QStringLiteral("CSV table (*.csv)"));
                 QList<SeenBox> boxes =
                     closeErrorBoxes([&] { guarded([&] { w->exportCsv(QStringLiteral("/nonexistent/study.csv")); }); });
                 QCOMPARE(texts(boxes), QStringList{QStringLiteral(
                                            "Could not write the file “/nonexistent/study.csv”: there is no folder “/nonexistent”.")});
                 QCOMPARE(boxes.value(0).buttonTexts, QStringList{QStringLiteral("OK")});
                 QLineEdit* seed = child<QLineEdit>(w, "seed");
                 // A negative seed is refused with a box, so no new study starts and the results
                 // on show stay those of seed 2024.
                 seed->setText(QStringLiteral("-1"));
                 boxes = closeErrorBoxes([&] { QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton); });
                 // Put back before anything is checked, because the Russian texts compared later
                 // were taken with this seed in the field.
                 seed->setText(QStringLiteral("2024"));
                 QCOMPARE(texts(boxes),
                          QStringList{QStringLiteral("The seed '-1' must be a whole number from 0 to 18446744073709551615.")});
                 // For the README, at 100 % like its other pictures.
                 if (QGuiApplication::platformName() == u"xcb" && w->devicePixelRatio() == 1)
                     saveWidgetShot(w, QStringLiteral("study-window-en"));
             }},
            {"study map", studyWith(true), studyTexts, QStringLiteral("Зависимость от параметра"),
             QStringLiteral("Dependence on a parameter"),
             [](QWidget* window) {
                 auto* w = static_cast<StudyWindow*>(window);
                 QCOMPARE(child<QLabel>(w, "measureLabel")->text(), QStringLiteral("Measure:"));
                 QCOMPARE(child<QComboBox>(w, "mapScale")->itemText(1), QStringLiteral("fitted to data"));
                 QCOMPARE(child<QCheckBox>(w, "secondOn")->text(), QStringLiteral("Second parameter:"));
                 // The whole list is compared, so an extra text on the map fails as well as a
                 // wrong one. The last entry explains the grey cells of failed points.
                 QCOMPARE(child<StudyMap>(w, "map")->texts(),
                          (QStringList{QStringLiteral("Exact share of outcome “2. Aircraft destroyed - battery survives”, %"),
                                       QStringLiteral("Max. battery missile range"), QStringLiteral("Aircraft speed"),
                                       QStringLiteral("grey: error")}));
             }},
            {"comparison", [this] { return static_cast<QWidget*>(openFromMenu<ComparisonWindow>("ComparisonAction")); },
             [](QWidget* w, std::map<QString, QString>& out) { addTableTexts(out, child<QTableWidget>(w, "comparisonTable")); },
             QStringLiteral("Сравнение с точным расчётом"), QStringLiteral("Comparison with the exact figures"),
             [](QWidget* w) {
                 const QTableWidget* table = child<QTableWidget>(w, "comparisonTable");
                 QCOMPARE(table->horizontalHeaderItem(ComparisonWindow::EstimateColumn)->text(), QStringLiteral("Estimate"));
                 // Row of the first series and its fifth group, the uncounted share.
                 QCOMPARE(table->item(ComparisonWindow::row(0, 4), ComparisonWindow::OutcomeColumn)->text(),
                          QStringLiteral("5. Outcome not counted"));
                 const QString heading = child<QLabel>(w, "comparisonHeading")->text();
                 // Calculation 1 with seed 7 is the single Calculate made at the start of this
                 // test.
                 QVERIFY2(heading.startsWith(QStringLiteral("Calculation 1, seed 7. The exact figures are computed without trials")),
                          qPrintable(heading));
                 QVERIFY2(child<QLabel>(w, "longRunLabel")->text().startsWith(QStringLiteral("With a very large number of trials: 1) ")),
                          qPrintable(child<QLabel>(w, "longRunLabel")->text()));
             }},
            {"goal seek",
             [this]() -> QWidget* {
                 auto* w = openFromMenu<GoalWindow>("GoalSeekAction");
                 if (!w) return nullptr;
                 QSignalSpy answered(w, &GoalWindow::answered);
                 // The answer may be there before the spy is connected, so the text is looked at
                 // first and the signal awaited only when it is empty. The window is returned if
                 // either succeeds.
                 return !w->answer().isEmpty() || answered.wait(60000) ? w : nullptr;
             },
             [](QWidget* window, std::map<QString, QString>& out) {
                 auto* w = static_cast<GoalWindow*>(window);
                 addChartTexts(out, QStringLiteral("curve"), child<QChartView>(w, "goalView")->chart());
                 out[QStringLiteral("answer")] = w->answer();
             },
             QStringLiteral("Подбор параметра"), QStringLiteral("Goal seek"),
             [](QWidget* window) {
                 auto* w = static_cast<GoalWindow*>(window);
                 QCOMPARE(child<QComboBox>(w, "goalMeasure")->currentText(), QStringLiteral("Aircraft destroyed"));
                 // The text depends on the initial scenario. The best share is already reached
                 // with 2 missiles, because the battery has no time for a third, so all numbers
                 // from 2 to 1000 do equally well.
                 QCOMPARE(w->answer(), QStringLiteral("Goal “Aircraft destroyed ≥ 90 %” is not met: the highest share is 86.519 % "
                                                      "at 2…1000. The battery has time to launch 2 missiles of 1000 (firing window 12), "
                                                      "the aircraft 3 of 3"));
                 QCOMPARE(child<QLabel>(w, "goalAnswer")->text(), w->answer());
                 // Like the study picture, taken only at a scale of 100 % on an X display.
                 if (QGuiApplication::platformName() == u"xcb" && w->devicePixelRatio() == 1)
                     saveWidgetShot(w, QStringLiteral("goal-seek-en"));
             }},
            {"convergence",
             [this]() -> QWidget* {
                 auto* w = openFromMenu<ConvergenceWindow>("ConvergenceAction");
                 if (!w) return nullptr;
                 // Only 2000 trials: this case looks at the texts and needs no long run.
                 setSpin(child<QSpinBox>(w, "trials"), 2000);
                 setField(child<QLineEdit>(w, "seed"), QStringLiteral("5"));
                 QSignalSpy done(w, &ConvergenceWindow::runFinished);
                 QTest::mouseClick(child<QPushButton>(w, "runButton"), Qt::LeftButton);
                 return done.wait(60000) ? w : nullptr;
             },
             [](QWidget* w, std::map<QString, QString>& out) { addChartTexts(out, QStringLiteral("chart"), child<QChartView>(w, "chartView")->chart()); },
             QStringLiteral("Сходимость"), QStringLiteral("Convergence"),
             [](QWidget* w) {
                 QCOMPARE(child<QPushButton>(w, "runButton")->text(), QStringLiteral("Run"));
                 QCOMPARE(child<QPushButton>(w, "cancelButton")->text(), QStringLiteral("Cancel"));
                 QCOMPARE(child<QPushButton>(w, "csvButton")->text(), QStringLiteral("Save CSV…"));
                 QCOMPARE(child<QLabel>(w, "trialsLabel")->text(), QStringLiteral("Trials:"));
                 QCOMPARE(child<QLabel>(w, "status")->text(), QStringLiteral("Done. Trials: 2000, seed 5."));
                 QCOMPARE(child<QLabel>(w, "chartLegendText5")->text(), QStringLiteral("5. Outcome not counted"));
                 const QChart* chart = child<QChartView>(w, "chartView")->chart();
                 QCOMPARE(chart->axes(Qt::Horizontal).value(0)->titleText(), QStringLiteral("Number of trials n"));
                 // The exact line has a name of its own with the word in brackets, which sets it
                 // apart from the trials' line of the same outcome.
                 QCOMPARE(static_cast<ConvergenceWindow*>(w)->exactLine(2)->name(), QStringLiteral("3. Both sides destroyed (exact)"));
             }},
        };

        for (const Case& c : cases) {
            QWidget* w = c.open();
            QVERIFY2(w, c.name);
            // Reads the window as it is at the moment of the call, so one function serves all
            // three readings. Its name hides the helper texts() inside this loop.
            auto texts = [&] {
                std::map<QString, QString> out = shownTexts(*w);
                c.more(w, out);
                return out;
            };
            // Taken before the first switch; both later readings are measured against it.
            const std::map<QString, QString> inRussian = texts();
            QCOMPARE(w->windowTitle(), c.russianTitle);

            english->trigger();
            // The widgets learn of the new language through events, so the title is awaited before
            // the rest is read.
            QTRY_COMPARE(w->windowTitle(), c.englishTitle);
            settle();
            const std::map<QString, QString> inEnglish = texts();
            // The same number of texts in both languages, so a caption that vanished with the
            // switch is noticed and not just one left untranslated.
            QCOMPARE(inEnglish.size(), inRussian.size());
            // Nothing Russian may be left, so the joined list must be empty. The case's name
            // stands on both sides only to tell which window failed.
            QCOMPARE(QLatin1String(c.name) + u' ' + russianLeft(inEnglish).join(u'\n'), QLatin1String(c.name) + u' ');
            c.inEnglish(w);
            // The checks inside inEnglish and verifyTextsFit return only from those functions, so
            // the loop stops here by itself.
            if (QTest::currentTestFailed()) return;
            verifyTextsFit(w);
            if (QTest::currentTestFailed()) return;

            russian->trigger();
            QTRY_COMPARE(w->windowTitle(), c.russianTitle);
            settle();
            // Read again after the return to Russian. Each text must equal the first reading,
            // which catches a caption rebuilt without its number or a field that lost its value.
            const std::map<QString, QString> back = texts();
            for (const auto& [where, text] : inRussian)
                QCOMPARE(QLatin1String(c.name) + u' ' + where + u' ' + back.at(where), QLatin1String(c.name) + u' ' + where + u' ' + text);
            const QPointer<QWidget> alive(w);
            w->close();
            // Some windows are deleted on closing and the comparison window is only hidden, so
            // either counts as closed.
            QTRY_VERIFY(alive.isNull() || !alive->isVisible());
            QTRY_VERIFY(form->findChildren<StudyWindow*>().isEmpty());  // gone, so the menu opens a new one
        }
    }
};

// Hands the class to the shared runner for window tests; the include below it brings in the code
// that moc generates for a Q_OBJECT class defined in a source file.
int main(int argc, char** argv) { return runWindowTests<ExactWindowsTest>(argc, argv); }

#include "test_exactwindows.moc"
