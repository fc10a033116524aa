// SPDX-License-Identifier: GPL-3.0-or-later
// «Исследование → Чувствительность…» driven as a user would: the tornado on the initial
// inputs and after r or the step is changed, the Sobol indices with a seed repeated, a long
// run cancelled, the saved pictures, tables and pages, and the window in English.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "qtshared/testing/errorboxes.h"

#include "qtshared/testing/russianleft.h"
#include "sensitivity/sensitivitytable.h"
#include "sensitivity/sensitivitytext.h"
#include "ui/main/mainwindow.h"
#include "ui/sensitivity/barrowsview.h"
#include "ui/sensitivity/sensitivitywindow.h"
#include "windowtesting.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// One expected row of the tornado: the value tried at each end of the input and the share it
// gives, in percent with three decimals. In the first row below, 1 missile gives 42.000 % and 5
// give 96.581 %.
struct ExpectedBar {
    const char* caption;  // the row's caption: the input and its value
    std::int64_t lowValue;
    double lowPercent;
    std::int64_t highValue;
    double highPercent;
};

// Shares to the batch program's rounding.
double rounded(double percent) { return std::round(percent * 1000) / 1000; }

// A file that cannot be opened reads as empty, so a picture or table that was never written fails
// its comparison instead of needing a check of its own.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The two tabs behave differently, and the helpers follow that. The tornado recalculates by itself
// after a change, so tests poll tornadoSettled(); the Sobol indices are computed only on the
// button, so runSobol() clicks it and waits for the end signal.
class SensitivityWindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

private:
    // The window from the Study menu, once its first tornado is on show (null if none came).
    SensitivityWindow* openSensitivity() {
        auto* w = openFromMenu<SensitivityWindow>("SensitivityAction");
        if (!w) return nullptr;
        // The first tornado may be finished before the spy is connected, so the window's state is
        // asked first and the signal awaited only if there is none yet.
        QSignalSpy shown(w, &SensitivityWindow::tornadoShown);
        return w->tornado() || shown.wait(30000) ? w : nullptr;
    }
    // The tornado for the settings as they stand.
    static bool tornadoSettled(const SensitivityWindow* w) {
        // A finished tornado is not enough: after r goes from 50 to 10 the old one can still be on
        // show. Its own settings must equal those now entered, in measure, percentage and step.
        if (!w->tornado() || w->tornadoBusy()) return false;
        const TornadoSettings now = w->tornadoSettings(), shown = w->tornado()->settings;
        return now.measure == shown.measure && now.percent == shown.percent && now.step == shown.step;
    }
    // Runs the Sobol indices with N samples and the seed typed in, as a user would.
    static bool runSobol(SensitivityWindow* w, int samples, const char* seed) {
        child<QTabWidget>(w, "sensitivityTabs")->setCurrentIndex(1);
        setSpin(child<QSpinBox>(w, "sobolSamples"), samples);
        setField(child<QLineEdit>(w, "sobolSeed"), QString::fromLatin1(seed));
        QSignalSpy ended(w, &SensitivityWindow::sobolEnded);
        QTest::mouseClick(child<QPushButton>(w, "sobolRun"), Qt::LeftButton);
        // The signal also comes when a run is cancelled, so success needs the indices as well.
        return ended.wait(60000) && w->sobol().has_value();
    }

private slots:
    void init() { open(true); }
    void cleanup() {
        close();
        // The window's choices are kept between windows, so a measure or step picked in one test
        // would be the starting state of the next. Removing them after close() also catches
        // whatever is stored on closing.
        QSettings(QStringLiteral("airduel"), QStringLiteral("airduel")).remove(QStringLiteral("sensitivity"));
    }

    // The tornado on the initial inputs, by r and by one step: the bars sorted by swing, as
    // the core and the batch program have them, with each end's value and share.
    void tornadoMatchesTheCore() {
        QCOMPARE(action("SensitivityAction")->text(), QStringLiteral("Чувствительность…"));
        SensitivityWindow* w = openSensitivity();
        QVERIFY(w);
        verifyEveryPartNamed(w);
        QCOMPARE(child<QTabWidget>(w, "sensitivityTabs")->count(), 2);
        QCOMPARE(child<QComboBox>(w, "measure")->currentText(), QStringLiteral("Самолёт поражён"));
        QCOMPARE(child<QDoubleSpinBox>(w, "tornadoPercent")->value(), 50.0);

        // A change made to the window as a user would make it, and the tornado that must follow.
        // The cases run in order on one window, so each starts from the settings the one before
        // left.
        struct Case {
            const char* name;
            std::function<void()> set;
            std::vector<ExpectedBar> bars;  // literal: airduel-cli --method exact --tornado[-step] … --format json
        };
        // The change is rounded to a whole number and is at least 1: at 50 % an input of 3 moves
        // by 1.5, taken as 2, to 1 and 5; at 10 % it moves by 0.3, taken as 1, to 2 and 4. Rows go
        // by falling swing, 54.581 first, and equal swings keep the order of the inputs.
        const std::vector<Case> cases = {
            {"r 50 %", [] {},
             {{"Кол-во ракет в боекомплекте самолета (3)", 1, 42.0, 5, 96.581},
              {"Интервал м/у пусками ракет ЗРУ (10)", 5, 92.818, 15, 65.52},
              {"Интервал м/у пусками ракет самолета (2)", 1, 65.52, 3, 86.519},
              {"Кол-во ракет в боекомплекте ЗРУ (3)", 1, 65.52, 5, 86.519},
              {"Мак. дальность полета ракеты самолета (1000)", 500, 86.519, 1500, 69.995},
              {"Мак. дальность полета ракеты ЗРУ (1400)", 700, 69.995, 2100, 86.519},
              {"Скорость самолета (200)", 100, 86.519, 300, 86.519}}},
            {"step 1",
             [w] {
                 // The mode is switched before the number is entered, so the step applies in place
                 // of the percentage.
                 QTest::mouseClick(child<QRadioButton>(w, "tornadoByStep"), Qt::LeftButton);
                 setSpin(child<QSpinBox>(w, "tornadoStep"), 1);
             },
             {{"Кол-во ракет в боекомплекте самолета (3)", 2, 58.8, 4, 89.207},
              {"Интервал м/у пусками ракет самолета (2)", 1, 65.52, 3, 86.519},
              {"Скорость самолета (200)", 199, 86.519, 201, 86.519},
              {"Мак. дальность полета ракеты самолета (1000)", 999, 86.519, 1001, 86.519},
              {"Интервал м/у пусками ракет ЗРУ (10)", 9, 86.519, 11, 86.519},
              {"Кол-во ракет в боекомплекте ЗРУ (3)", 2, 86.519, 4, 86.519},
              {"Мак. дальность полета ракеты ЗРУ (1400)", 1399, 86.519, 1401, 86.519}}},
            {"r 10 %",
             [w] {
                 // The window still works by step here, left so by the case before. No radio
                 // button is clicked: typing a percentage alone has to bring back the mode by r,
                 // or the speed would not run from 180 to 220.
                 auto* r = child<QDoubleSpinBox>(w, "tornadoPercent");
                 r->setFocus();
                 r->selectAll();
                 QTest::keyClicks(r, QStringLiteral("10"));
                 // Leaving the box with Tab commits the typed number.
                 QTest::keyClick(r, Qt::Key_Tab);
             },
             {{"Кол-во ракет в боекомплекте самолета (3)", 2, 58.8, 4, 89.207},
              {"Интервал м/у пусками ракет самолета (2)", 1, 65.52, 3, 86.519},
              {"Скорость самолета (200)", 180, 86.519, 220, 86.519},
              {"Мак. дальность полета ракеты самолета (1000)", 900, 86.519, 1100, 86.519},
              {"Интервал м/у пусками ракет ЗРУ (10)", 9, 86.519, 11, 86.519},
              {"Кол-во ракет в боекомплекте ЗРУ (3)", 2, 86.519, 4, 86.519},
              {"Мак. дальность полета ракеты ЗРУ (1400)", 1260, 86.519, 1540, 86.519}}},
        };
        for (const Case& c : cases) {
            c.set();
            QTRY_VERIFY2_WITH_TIMEOUT(tornadoSettled(w), c.name, 30000);
            const Tornado& shown = *w->tornado();
            // Calculated by the test from the settings the window reports. The literal shares
            // catch a change in the core, and this second result catches a window that differs
            // from it.
            const Tornado core = runTornado(w->tornadoSettings());
            const auto& rows = child<BarRowsView>(w, "tornadoView")->chart().rows;
            // Both sizes are checked before the loop, which indexes the rows, the bars and the
            // core's bars by the same i.
            QCOMPARE(rows.size(), c.bars.size());
            QCOMPARE(shown.bars.size(), c.bars.size());
            for (std::size_t i = 0; i < c.bars.size(); ++i) {
                const ExpectedBar& e = c.bars[i];
                const TornadoBar& bar = shown.bars[i];
                // Put in front of both sides of the caption comparison, so that a failure message
                // tells which case and which bar it was.
                const QString at = QStringLiteral("%1, bar %2").arg(QLatin1String(c.name)).arg(i);
                QCOMPARE(at + u' ' + rows[i].caption, at + u' ' + QString::fromUtf8(e.caption));
                QCOMPARE(bar.field, core.bars[i].field);
                QCOMPARE(bar.low.value, e.lowValue);
                QCOMPARE(bar.high.value, e.highValue);
                // A missing share becomes -1, which no expected share equals. The literals have
                // three decimals, hence the rounding; the comparisons with the core just below use
                // the full values.
                QCOMPARE(rounded(bar.low.percent().value_or(-1)), e.lowPercent);
                QCOMPARE(rounded(bar.high.percent().value_or(-1)), e.highPercent);
                QCOMPARE(bar.low.percent(), core.bars[i].low.percent());
                QCOMPARE(bar.high.percent(), core.bars[i].high.percent());
                // Drawn from the base share to each end's share.
                QCOMPARE(rows[i].bars[0].from, *shown.base.percent);
                // The first bar of a row belongs to the low end and the second to the high end.
                // Either may lie on the smaller side: for the battery's launch interval at 50 %
                // the low end gives 92.818 and the high end 65.52.
                QCOMPARE(rows[i].bars[0].to, *bar.low.percent());
                QCOMPARE(rows[i].bars[1].to, *bar.high.percent());
                QVERIFY2(rows[i].bars[0].label.startsWith(QStringLiteral("при %1: ").arg(e.lowValue)), qPrintable(rows[i].bars[0].label));
            }
            QCOMPARE(w->tornadoText(), QString::fromStdString(tornadoSentence(core, ",")));
            QCOMPARE(child<QLabel>(w, "tornadoSentence")->text(), w->tornadoText());
        }

        // Back to r = 50 %: the sentence names the leader and why, in the reader's numbers.
        auto* r = child<QDoubleSpinBox>(w, "tornadoPercent");
        r->setValue(50);
        // Waits for the mode by percentage as well, since the sentence below is the one for r and
        // not for a step.
        QTRY_VERIFY_WITH_TIMEOUT(tornadoSettled(w) && !w->tornadoSettings().step, 30000);
        // The swing is 96,581 − 42,000 = 54,581 points. Speed is the only input named as changing
        // nothing, because both of its ends give 86,519 %.
        QCOMPARE(w->tornadoText(),
                 QStringLiteral("Сильнее всего долю «Самолёт поражён» меняет «Кол-во ракет в боекомплекте самолета»: 42,000 % "
                                "при 1, 96,581 % при 5 (размах 54,581 п. п.). При 1: ЗРУ успевает выпустить 1 ракету из 3 "
                                "(окно стрельбы 4), самолёт — 1 из 1; при 5: ЗРУ успевает выпустить 3 ракеты из 3 (окно "
                                "стрельбы 20), самолёт — 5 из 5. Не меняют её: «Скорость самолета»"));
        // Another measure is drawn at once.
        child<QComboBox>(w, "measure")->setCurrentIndex(2);
        // The combo box alone triggers the new tornado; nothing else is clicked.
        QTRY_VERIFY_WITH_TIMEOUT(tornadoSettled(w), 30000);
        QCOMPARE(w->tornado()->settings.measure, Measure::AircraftSurvives);
        QVERIFY2(w->tornadoText().contains(QStringLiteral("«Самолёт уцелел»")), qPrintable(w->tornadoText()));
        // The picture is taken only on a real X11 display, after going back to the first measure
        // so that it shows the window in its usual state.
        if (QGuiApplication::platformName() == u"xcb") {
            child<QComboBox>(w, "measure")->setCurrentIndex(0);
            QTRY_VERIFY_WITH_TIMEOUT(tornadoSettled(w), 30000);
            saveWidgetShot(w, QStringLiteral("sensitivity"));
        }
    }

    // The Sobol indices over ±50 % of every input: the core's for the same settings, the
    // same again with the same seed, other intervals with another.
    void sobolRepeatsWithTheSeed() {
        SensitivityWindow* w = openSensitivity();
        QVERIFY(w);
        // The default ranges follow the tornado's rounding at 50 %: 3 missiles become 1 to 5, and
        // a range of 1400 becomes 700 to 2100.
        QCOMPARE(child<QSpinBox>(w, "sobolFromAircraftMissileCount")->value(), 1);
        QCOMPARE(child<QSpinBox>(w, "sobolToAircraftMissileCount")->value(), 5);
        QCOMPARE(child<QSpinBox>(w, "sobolFromBatteryMissileRange")->value(), 700);
        QCOMPARE(child<QSpinBox>(w, "sobolToBatteryMissileRange")->value(), 2100);
        QVERIFY(runSobol(w, 16, "5"));
        // Copied, because the runs that follow replace the window's result and are compared with
        // this one.
        const Sobol first = *w->sobol();
        QCOMPARE(first.settings.ranges.size(), 7u);
        QCOMPARE(first.settings.samples, 16u);
        QCOMPARE(first.settings.seed, 5u);
        // N · (k + 2) evaluations for k inputs: 16 · (7 + 2) = 144.
        QCOMPARE(first.settings.evaluations(), 144u);
        // Qualified with the namespace, as this class has a runSobol() of its own that would be
        // found first.
        const Sobol core = airduel::runSobol(w->sobolSettings());
        for (std::size_t i = 0; i < 7; ++i) {
            // Compared exactly: with equal settings, seed included, the window and the core must
            // arrive at the same numbers, interval bounds among them.
            QCOMPARE(first.indices.total[i].estimate, core.indices.total[i].estimate);
            QCOMPARE(first.indices.first[i].low, core.indices.first[i].low);
        }
        QCOMPARE(w->sobolText(), QString::fromStdString(sobolSentence(core, ",") + ". " + sobolPlanReason(core, ",")));
        QVERIFY2(w->sobolText().contains(QStringLiteral(". При 1 (прочие входы как в исходном сценарии): ЗРУ успевает выпустить "
                                                        "1 ракету из 3 (окно стрельбы 4), самолёт — 1 из 1; при 5:")),
                 qPrintable(w->sobolText()));
        QCOMPARE(child<QLabel>(w, "sobolSentence")->text(), w->sobolText());
        // A fixed number for the third input, the aircraft's missile count. The comparison with
        // the core alone would not notice both changing together.
        QCOMPARE(QString::fromStdString(indexText(first.indices.total[2].estimate, ".")), QStringLiteral("0.461"));
        QCOMPARE(child<BarRowsView>(w, "sobolView")->chart().rows.size(), 7u);

        QVERIFY(runSobol(w, 16, "5"));
        for (std::size_t i = 0; i < 7; ++i) {
            QCOMPARE(w->sobol()->indices.total[i].estimate, first.indices.total[i].estimate);
            // The bounds come from random resampling, so it is their equality that shows the seed
            // was really used.
            QCOMPARE(w->sobol()->indices.total[i].low, first.indices.total[i].low);
            QCOMPARE(w->sobol()->indices.first[i].high, first.indices.first[i].high);
        }
        QVERIFY(runSobol(w, 16, "6"));
        // One moved bound among the seven is enough, since another seed need not shift every
        // interval.
        bool intervalMoved = false;
        for (std::size_t i = 0; i < 7; ++i) {
            QCOMPARE(w->sobol()->indices.total[i].estimate, first.indices.total[i].estimate);  // the design has no seed
            intervalMoved |= w->sobol()->indices.total[i].low != first.indices.total[i].low;
        }
        QVERIFY(intervalMoved);

        // An input left out is left out of the design.
        child<QCheckBox>(w, "sobolUseAircraftSpeed")->setChecked(false);
        QVERIFY(runSobol(w, 16, "5"));
        // Without the speed, field 0, six ranges remain and the first of them is field 1, so the
        // others keep their numbers.
        QCOMPARE(w->sobol()->settings.ranges.size(), 6u);
        QCOMPARE(w->sobol()->settings.ranges.front().field, 1);
    }

    // A number typed beyond what a run takes stays as typed and is refused with the range:
    // the Sobol run does not start, the tornado shows the reason in place of its bars.
    void anEntryOutOfRangeIsRefusedAsTyped_data() {
        // The tab to work on, the object name of the box, the text typed into it and the complete
        // refusal expected. The upper limit of 111111 for N holds while all seven inputs are in
        // the design.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("N 0") << 1 << "sobolSamples" << "0" << "«Базовых точек N»: можно от 2 до 111111, введено 0.";
        QTest::newRow("N 1") << 1 << "sobolSamples" << "1" << "«Базовых точек N»: можно от 2 до 111111, введено 1.";
        QTest::newRow("resamples 100001") << 1 << "sobolBootstrap" << "100001"
                                          << "«Повторных выборок»: можно от 0 до 100000, введено 100001.";
        QTest::newRow("step 0") << 0 << "tornadoStep" << "0" << "«Шаг d»: можно от 1 до 2147483647, введено 0.";
        QTest::newRow("r 0") << 0 << "tornadoPercent" << "0" << "«Изменение r»: можно от 0,1 % до 1000 %, введено 0 %.";
        QTest::newRow("r 1500") << 0 << "tornadoPercent" << "1500" << "«Изменение r»: можно от 0,1 % до 1000 %, введено 1500 %.";
    }
    void anEntryOutOfRangeIsRefusedAsTyped() {
        QFETCH(int, tab);
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        SensitivityWindow* w = openSensitivity();
        QVERIFY(w);
        child<QTabWidget>(w, "sensitivityTabs")->setCurrentIndex(tab);
        // Looked up by the common base class, because the entries are whole-number boxes except
        // for r, which is a decimal one.
        auto* box = child<QAbstractSpinBox>(w, entry);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
        // Kept as typed: the number, in the box's own decimals.
        const auto* spin = qobject_cast<QSpinBox*>(box);
        const auto* real = qobject_cast<QDoubleSpinBox*>(box);
        QCOMPARE(spin ? double(spin->value()) : real->value(), typed.toDouble());
        if (tab == 1) {
            // The refusal appears in a message box, so the click is made inside closeErrorBoxes(),
            // which returns the boxes it met. Exactly one is expected, with exactly this text.
            const QStringList boxes = texts(closeErrorBoxes([w] {
                QTest::mouseClick(child<QPushButton>(w, "sobolRun"), Qt::LeftButton);
                QApplication::processEvents();
            }));
            QCOMPARE(boxes, QStringList{refusal});
            // Neither a run under way nor a result: the click was refused before anything started.
            QVERIFY(!w->sobolBusy());
            QVERIFY(!w->sobol());
        } else {
            // There is no button to click on this tab. The reason turns up where the sentence
            // normally stands, possibly after a delay, so it is polled.
            QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(w, "tornadoSentence")->text(), refusal, 5000);
            QVERIFY(!w->tornado());
        }
        // On both tabs the box itself also gives the reason as its tooltip.
        QCOMPARE(box->toolTip(), refusal);
    }

    // Seven inputs and a long run (N = 100,000: 900,000 evaluations): the window answers while
    // it runs, «Отмена» stops it and leaves no indices, and the tornado goes on being drawn.
    void cancelStopsALongRun() {
        SensitivityWindow* w = openSensitivity();
        QVERIFY(w);
        child<QTabWidget>(w, "sensitivityTabs")->setCurrentIndex(1);
        setSpin(child<QSpinBox>(w, "sobolSamples"), 4096);
        // 4096 · (7 + 2) = 36864; the label follows the number typed without a run.
        QCOMPARE(child<QLabel>(w, "sobolEvaluations")->text(), QStringLiteral("точек N·(k + 2): 36864"));
        // N kept to 10⁶ evaluations: 111,111 for seven inputs, more for fewer; one more is
        // refused as typed.
        auto* samples = child<QSpinBox>(w, "sobolSamples");
        // 111111 · 9 = 999,999 still fits under a million evaluations, while 111112 · 9 =
        // 1,000,008 does not.
        setSpin(samples, 111112);
        QCOMPARE(samples->toolTip(), QStringLiteral("«Базовых точек N»: можно от 2 до 111111, введено 111112."));
        // With six inputs each base point costs 8 evaluations, so the limit rises to 125000. The
        // 111112 already in the box becomes valid, and its refusal must vanish without retyping.
        child<QCheckBox>(w, "sobolUseAircraftSpeed")->setChecked(false);
        QVERIFY(samples->toolTip().isEmpty());
        setSpin(samples, 125001);
        QCOMPARE(samples->toolTip(), QStringLiteral("«Базовых точек N»: можно от 2 до 125000, введено 125001."));
        // Seven inputs again, and the 100000 set next is within their limit.
        child<QCheckBox>(w, "sobolUseAircraftSpeed")->setChecked(true);
        setSpin(samples, 100000);
        auto* run = child<QPushButton>(w, "sobolRun");
        auto* cancel = child<QPushButton>(w, "cancel");
        QVERIFY(!cancel->isEnabled());
        QTest::mouseClick(run, Qt::LeftButton);
        // Busy at once after the click, with no events processed in between, so a second click
        // cannot start another run.
        QVERIFY(w->sobolBusy());
        QVERIFY(!run->isEnabled());
        auto* progress = child<QProgressBar>(w, "sobolProgress");
        // Waits for real progress, so that «Отмена» later meets a run in full work and not one
        // about to begin.
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 30000);
        // The window's thread is free: the tornado follows a new step while the run goes on.
        child<QTabWidget>(w, "sensitivityTabs")->setCurrentIndex(0);
        setSpin(child<QSpinBox>(w, "tornadoStep"), 2);
        QTRY_VERIFY_WITH_TIMEOUT(tornadoSettled(w), 30000);
        // The tornado is finished and the Sobol run is not: this is what proves that the two do
        // not wait for each other.
        QVERIFY(w->sobolBusy());
        child<QTabWidget>(w, "sensitivityTabs")->setCurrentIndex(1);
        // Connected just before the click on «Отмена». Had the run completed by itself instead,
        // indices would be there and the check on sobol() below would fail.
        QSignalSpy ended(w, &SensitivityWindow::sobolEnded);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(ended.wait(10000));
        QVERIFY(!w->sobolBusy());
        QVERIFY(!w->sobol());
        QCOMPARE(w->sobolText(), QStringLiteral("Расчёт отменён."));
        QVERIFY(run->isEnabled());
        QVERIFY(!cancel->isEnabled());
        // The Sobol tab is in front and has nothing to save. The tornado has a result all this
        // time, so the button must go by the tab on show.
        QVERIFY(!child<QPushButton>(w, "csvButton")->isEnabled());
        // And runs again.
        QVERIFY(runSobol(w, 8, "1"));
    }

    // PNG, SVG, CSV and PDF of each tab: the CSV is the batch program's table, the pictures
    // and pages say what they came from.
    void savesPicturesTablesAndPages() {
        SensitivityWindow* w = openSensitivity();
        QVERIFY(w);
        QTemporaryDir dir;
        const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
        QVERIFY(child<QPushButton>(w, "csvButton")->isEnabled());
        w->exportCsv(path("tornado.csv"));
        // Compared byte for byte with the table built from the same result, so separators and line
        // ends count too.
        QCOMPARE(fileBytes(path("tornado.csv")), QByteArray::fromStdString(tornadoCsv(*w->tornado())));
        QVERIFY(fileBytes(path("tornado.csv")).startsWith("field,base,lowValue,lowPercent,highValue,highPercent,swing,"));
        w->exportPng(path("tornado.png"));
        // An image that is missing or cannot be read has width 0, so this also proves that the PNG
        // loads.
        QVERIFY(QImage(path("tornado.png")).width() > 400);
        w->exportSvg(path("tornado.svg"));
        const QByteArray svg = fileBytes(path("tornado.svg"));
        QVERIFY(svg.contains("<svg"));
        // The picture must state the inputs it was drawn from, either as the plain list of numbers
        // or with captions; both forms are accepted.
        QVERIFY2(svg.contains("200, 2, 3, 1000, 10, 3, 1400") || svg.contains("Скорость самолета: 200"), svg.left(400).constData());

        // The Sobol tab saves its own.
        QVERIFY(runSobol(w, 8, "11"));
        // The run left the Sobol tab in front, and the same three export calls now have to save
        // the indices instead of the tornado.
        QVERIFY(child<QPushButton>(w, "csvButton")->isEnabled());
        w->exportCsv(path("sobol.csv"));
        QCOMPARE(fileBytes(path("sobol.csv")), QByteArray::fromStdString(sobolCsv(*w->sobol())));
        QVERIFY(fileBytes(path("sobol.csv")).startsWith("field,from,to,first,firstLow,firstHigh,total,totalLow,totalHigh\n"));
        w->exportPng(path("sobol.png"));
        QVERIFY(QImage(path("sobol.png")).height() > 300);
        w->exportSvg(path("sobol.svg"));
        // The seed is printed in the picture, so that the run behind it can be repeated.
        QVERIFY(fileBytes(path("sobol.svg")).contains("зерно 11"));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("sensitivity.pdf"));
        w->paintReport(printer);
        // A range wrapped after its "…" reads back with a blank after it.
        const QString pdf = pdfText(printer.outputFileName()).replace(QStringLiteral("… "), QStringLiteral("…"));
        // One report covers both tabs whichever is in front. The 72 points are 8 · (7 + 2), and
        // both sentences are taken from the window itself. simplified() folds white space into
        // single blanks before the search.
        for (const QString& text :
             {QStringLiteral("Чувствительность"), QStringLiteral("Исходный сценарий — Скорость самолета: 200;"),
              QStringLiteral("Мак. дальность полета ракеты ЗРУ: 1400"),
              QStringLiteral("каждый вход уменьшен и увеличен на 50,0 % своего значения"),
              QStringLiteral("испытаний в серии: 10000"), QStringLiteral("N = 8, точек 72, повторных выборок 1000, зерно 11"),
              QStringLiteral("Кол-во ракет в боекомплекте самолета 1…5"), w->tornadoText(), w->sobolText()})
            QVERIFY2(pdf.contains(text.simplified()), qPrintable(text + QStringLiteral(" not in: ") + pdf));
    }

    // The settings chosen come back in the next window.
    void remembersTheSettings() {
        SensitivityWindow* w = openSensitivity();
        QVERIFY(w);
        // Each choice differs from what a new window starts with, so finding it again cannot be a
        // coincidence of defaults.
        child<QComboBox>(w, "measure")->setCurrentIndex(1);
        QTest::mouseClick(child<QRadioButton>(w, "tornadoByStep"), Qt::LeftButton);
        setSpin(child<QSpinBox>(w, "tornadoStep"), 5);
        child<QTabWidget>(w, "sensitivityTabs")->setCurrentIndex(1);
        setSpin(child<QSpinBox>(w, "sobolSamples"), 32);
        setSpin(child<QSpinBox>(w, "sobolBootstrap"), 200);
        setField(child<QLineEdit>(w, "sobolSeed"), QStringLiteral("9"));
        w->close();
        QApplication::processEvents();
        // Opened from the menu like the first; the helper returns only once a tornado is there, so
        // its settings can be read straight away.
        SensitivityWindow* again = openSensitivity();
        QVERIFY(again);
        QCOMPARE(child<QTabWidget>(again, "sensitivityTabs")->currentIndex(), 1);
        const TornadoSettings t = again->tornado()->settings;
        QCOMPARE(t.measure, Measure::BatteryDestroyed);
        // A step that was not remembered reads as 0 and fails the comparison. The Sobol settings
        // below are read from the entries, with no run needed.
        QCOMPARE(t.step.value_or(0), 5);
        const SobolSettings s = again->sobolSettings();
        QCOMPARE(s.samples, 32u);
        QCOMPARE(s.bootstrap, 200);
        QCOMPARE(s.seed, 9u);
    }

    // In English: no Russian left in the window, its charts or its sentences.
    void speaksEnglish() {
        SensitivityWindow* w = openSensitivity();
        QVERIFY(w);
        // Run before the language changes, so that the Sobol chart and sentence exist and have to
        // be translated while on show.
        QVERIFY(runSobol(w, 8, "3"));
        // Every caption whole, in Russian as in English.
        const auto verifyShownWhole = [w] {
            for (int tab : {0, 1}) {
                // A tab is brought to the front and its events handled before measuring, because
                // widgets on a hidden tab have not been laid out.
                child<QTabWidget>(w, "sensitivityTabs")->setCurrentIndex(tab);
                QApplication::processEvents();
                const QStringList clipped = clippedTexts(*w);
                QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
            }
        };
        verifyShownWhole();
        // Switched from the main window's menu while this window stays open, so its texts must
        // change in place; the title is polled as the sign that they have.
        child<QAction>(form.get(), "languageEnglish")->trigger();
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("Sensitivity"));
        QApplication::processEvents();
        for (int tab : {0, 1}) {
            child<QTabWidget>(w, "sensitivityTabs")->setCurrentIndex(tab);
            QApplication::processEvents();
            // Texts by the name of their place. The charts paint their captions themselves, so
            // those are added by hand below, with the view's name in front to keep the two charts'
            // entries apart.
            std::map<QString, QString> texts = shownTexts(*w);
            for (const char* view : {"tornadoView", "sobolView"}) {
                const BarChart& c = child<BarRowsView>(w, view)->chart();
                const QString at = QString::fromLatin1(view);
                texts[at + QStringLiteral(" title")] = c.title;
                texts[at + QStringLiteral(" axis")] = c.axisTitle;
                texts[at + QStringLiteral(" base")] = c.baseLabel;
                for (std::size_t i = 0; i < c.rows.size(); ++i) {
                    texts[at + QStringLiteral(" row %1").arg(i)] = c.rows[i].caption;
                    for (std::size_t j = 0; j < 2; ++j)
                        texts[at + QStringLiteral(" row %1 label %2").arg(i).arg(j)] = c.rows[i].bars[j].label;
                }
                for (qsizetype i = 0; i < c.legend.size(); ++i) texts[at + QStringLiteral(" legend %1").arg(i)] = c.legend[i].second;
            }
            // Whatever is still Russian is listed with its place in the failure message.
            const QStringList left = russianLeft(texts);
            QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
        }
        // Repeated in English, as captions of another length may no longer fit where the Russian
        // ones did.
        verifyShownWhole();
        QCOMPARE(child<QPushButton>(w, "sobolRun")->text(), QStringLiteral("Run"));
        QCOMPARE(child<QPushButton>(w, "cancel")->text(), QStringLiteral("Cancel"));
        // The number shows the language too: 42.000 with a point, where the Russian sentence has
        // 42,000.
        QVERIFY2(w->tornadoText().startsWith(QStringLiteral("The share “Aircraft destroyed” changes most with “Aircraft missiles carried”: 42.000 % at 1")),
                 qPrintable(w->tornadoText()));
        QVERIFY2(w->sobolText().startsWith(QStringLiteral("Most of the spread of the share “Aircraft destroyed” comes from")),
                 qPrintable(w->sobolText()));
        if (QGuiApplication::platformName() == u"xcb" && w->devicePixelRatio() == 1) {
            // A larger N for the picture, 256 · 9 = 2304 evaluations; nothing after it depends on
            // these indices.
            QVERIFY(runSobol(w, 256, "1"));
            saveWidgetShot(w, QStringLiteral("sensitivity-sobol-en"));
        }
        // Switched back here because cleanup() does not touch the language, and the other tests
        // expect Russian captions.
        child<QAction>(form.get(), "languageRussian")->trigger();
        QTRY_COMPARE(w->windowTitle(), QStringLiteral("Чувствительность"));
    }
};

int main(int argc, char** argv) { return runWindowTests<SensitivityWindowTest>(argc, argv); }

#include "test_sensitivitywindow.moc"
