// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter study window driven as a user would: the menu, the inputs, «Построить»,
// «Отмена», hovering, and saving through the file dialog.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QValueAxis>
#include <QtTest>

#include <cmath>
#include <functional>

#include "measures/outcomes.h"
#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "measures/measures.h"
#include "qtshared/testing/errorboxes.h"
#include "report/percent.h"
#include "report/reportlines.h"
#include "report/studytable.h"
#include "report/uncounted.h"
#include "sim/random.h"
#include "study/study.h"
#include "study/studyrun.h"
#include "ui/app/programtitle.h"
#include "ui/common/backgroundjob.h"
#include "ui/common/chartaxis.h"
#include "ui/common/fonts.h"
#include "ui/main/mainwindow.h"
#include "ui/study/convergencewindow.h"
#include "ui/study/studycurve.h"
#include "ui/study/studyexport.h"
#include "ui/study/studymap.h"
#include "ui/study/studywindow.h"
#include "windowtesting.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// Runs `action`, which is expected to open one error box; returns its text.
QString closeErrorBox(const std::function<void()>& action) {
    const QStringList seen = texts(closeErrorBoxes(action));
    return seen.size() == 1 ? seen[0] : QStringLiteral("<%1 boxes>").arg(seen.size());
}

// Clicks `button`, which opens a save dialog, and answers it with `path`.
void saveThroughDialog(QPushButton* button, const QString& path) {
    bool answered = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer.stop();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) return;
        answered = true;
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    timer.start();
    QTest::mouseClick(button, Qt::LeftButton);
    timer.stop();
    QVERIFY(answered);
}

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

class StudyWindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

private:
    QTemporaryDir dir;

    StudyWindow* openStudy() { return openFromMenu<StudyWindow>("StudyAction"); }

    // Builds and waits for the result.
    static bool build(StudyWindow* w) {
        QSignalSpy done(w, &StudyWindow::studyFinished);
        QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton);
        return done.wait(120000);
    }

    static void oneInput(StudyWindow* w) {
        choose(child<QComboBox>(w, "firstField"), "Мак. дальность полета ракеты ЗРУ");
        setRange(w, "first", 500, 5000, 250);
        setSpin(child<QSpinBox>(w, "trials"), 4000);
        setField(child<QLineEdit>(w, "seed"), QStringLiteral("2024"));
    }

    static void twoInputs(StudyWindow* w) {
        choose(child<QComboBox>(w, "firstField"), "Мак. дальность полета ракеты самолета");
        setRange(w, "first", 400, 3000, 100);
        QTest::mouseClick(child<QCheckBox>(w, "secondOn"), Qt::LeftButton);
        QVERIFY(child<QComboBox>(w, "secondField")->isEnabled());
        choose(child<QComboBox>(w, "secondField"), "Мак. дальность полета ракеты ЗРУ");
        setRange(w, "second", 400, 3000, 100);
        setSpin(child<QSpinBox>(w, "trials"), 2000);
        setField(child<QLineEdit>(w, "seed"), QStringLiteral("2024"));
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }
    void init() { open(true); }
    void cleanup() { close(); }

    void menuOpensAResizableWindowOnTheFields() {
        QCOMPARE(menu("StudyMenu")->title(), QStringLiteral("&Исследование"));  // Alt+И opens it
        QCOMPARE(action("StudyAction")->text(),
                 QStringLiteral("Зависимость от параметра…"));
        setField(field(0), QStringLiteral(" $FA"));  // converted as Calculate does: 250
        StudyWindow* w = openStudy();
        QVERIFY(w);
        QCOMPARE(child<QLabel>(w, "baseLabel")->text(), QStringLiteral("Исходный сценарий: 250, 2, 3, 1000, 10, 3, 1400"));
        verifyEveryPartNamed(w);
        QVERIFY(w->minimumSize() != w->maximumSize());
        const QSize before = child<QStackedWidget>(w, "views")->size();
        w->resize(w->width() + 200, w->height() + 100);
        QTRY_VERIFY(child<QStackedWidget>(w, "views")->width() > before.width());
        QCOMPARE(child<QComboBox>(w, "firstField")->count(), 7);
        QCOMPARE(child<QComboBox>(w, "firstField")->currentText(), QStringLiteral("Мак. дальность полета ракеты ЗРУ"));
        QVERIFY(!child<QPushButton>(w, "cancelButton")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "csvButton")->isEnabled());
    }

    void enterBuildsAndEscapeCloses() {
        StudyWindow* w = openStudy();
        QVERIFY(w);
        setSpin(child<QSpinBox>(w, "trials"), 100);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // From a field just typed into, as from the seed: Enter builds, as in a dialog.
        for (const char* name : {"firstStep", "seed"}) {
            QWidget* from = child<QWidget>(w, name);
            from->setFocus();
            QSignalSpy started(w, &StudyWindow::studyStarted);
            QSignalSpy done(w, &StudyWindow::studyFinished);
            QTest::keyClick(from, Qt::Key_Return);
            QCOMPARE(started.size(), 1);
            QVERIFY(done.wait(60000));
            QVERIFY2(!w->points().empty(), name);
        }
        QSignalSpy started(w, &StudyWindow::studyStarted);
        QTest::keyClick(child<QWidget>(w, "secondOn"), Qt::Key_Enter);
        QCOMPARE(started.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!w->running(), 60000);
        QPointer<StudyWindow> alive(w);
        QTest::keyClick(child<QWidget>(w, "firstTo"), Qt::Key_Escape);
        QTRY_VERIFY(!alive);  // closed and gone
    }

    void aBadFieldShowsTheErrorBoxAndOpensNothing() {
        setField(field(2), QStringLiteral("abc"));
        const QString text = closeErrorBox([&] { action("StudyAction")->trigger(); });
        QCOMPARE(text, QStringLiteral("'abc' is not a valid integer value."));
        QVERIFY(form->findChildren<StudyWindow*>().isEmpty());
    }

    // A number typed beyond what the study takes stays as typed and is refused with the
    // range: trials per point by the build, the target by the line under the views.
    void anEntryOutOfRangeIsRefusedAsTyped() {
        StudyWindow* w = openStudy();
        QVERIFY(w);
        auto* trials = child<QSpinBox>(w, "trials");
        setSpin(trials, 0);
        const QString refusal = QStringLiteral("«Испытаний в точке»: можно от 1 до 2147483647, введено 0.");
        QCOMPARE(closeErrorBox([w] { QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton); }), refusal);
        QCOMPARE(trials->value(), 0);
        QCOMPARE(trials->toolTip(), refusal);

        QTest::mouseClick(child<QCheckBox>(w, "studyTarget"), Qt::LeftButton);
        auto* target = child<QDoubleSpinBox>(w, "studyTargetPercent");
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, QStringLiteral("150"));
        QTest::keyClick(target, Qt::Key_Tab);
        QCOMPARE(target->value(), 150.0);
        QCOMPARE(child<QLabel>(w, "status")->text(), QStringLiteral("«Цель»: можно от 0 % до 100 %, введено 150 %."));
        target->setValue(80);
        QVERIFY(target->toolTip().isEmpty());
        QVERIFY(!child<QLabel>(w, "status")->text().startsWith(QStringLiteral("«Цель»")));
    }

    // The study's own check finds the fault; the window words it.
    void aStudyTheFormCannotRunShowsItsReason() {
        StudyWindow* w = openStudy();
        QVERIFY(w);
        auto spinNamed = [w](const char* name) { return child<QSpinBox>(w, name); };
        auto pressBuild = [w] {
            return closeErrorBox([w] { QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton); });
        };
        setSpin(spinNamed("firstFrom"), 0);
        setSpin(spinNamed("firstTo"), 2000000);
        setSpin(spinNamed("firstStep"), 1);
        // No full stop after a closing parenthesis (errorBoxText's rule).
        QCOMPARE(pressBuild(), QStringLiteral("Слишком много точек: 2000001 (можно не больше 1000000)"));

        setSpin(spinNamed("firstTo"), 1000);
        QTest::mouseClick(child<QCheckBox>(w, "secondOn"), Qt::LeftButton);
        choose(child<QComboBox>(w, "secondField"), "Мак. дальность полета ракеты ЗРУ");
        QCOMPARE(pressBuild(), QStringLiteral("Второй параметр совпадает с первым."));

        choose(child<QComboBox>(w, "secondField"), "Скорость самолета");
        setSpin(spinNamed("secondFrom"), 1);
        setSpin(spinNamed("secondTo"), 1000);
        setSpin(spinNamed("secondStep"), 1);
        QCOMPARE(pressBuild(), QStringLiteral("Слишком много точек: 1001000 (можно не больше 1000000)"));

        setSpin(spinNamed("secondTo"), 2);
        setField(child<QLineEdit>(w, "seed"), QStringLiteral("-1"));
        QCOMPARE(pressBuild(),
                 QStringLiteral("Зерно '-1' должно быть целым числом от 0 до 18446744073709551615."));
        QVERIFY(child<QPushButton>(w, "buildButton")->isEnabled());
    }

    void oneInputDrawsFourSharesWithTheirBands() {
        StudyWindow* w = openStudy();
        QVERIFY(w);
        StudyCurve* curve = child<StudyCurve>(w, "curve");
        oneInput(w);
        QVERIFY(build(w));
        QCOMPARE(w->currentView(), static_cast<QWidget*>(curve));
        QCOMPARE(child<QProgressBar>(w, "progress")->value(), 19);

        // The same study straight from the core.
        Study s;
        s.base = Scenario{200, 2, 3, 1000, 10, 3, 1400};
        s.vary = {{6, rangeValues(500, 5000, 250)}};
        s.trials = 4000;
        s.seed = 2024;
        const StudyRun run = runStudy(s);
        QCOMPARE(run.points.size(), std::size_t{19});

        QChart* chart = curve->chart();
        int lines = 0;
        for (QAbstractSeries* series : chart->series()) lines += qobject_cast<QLineSeries*>(series) != nullptr;
        QCOMPARE(lines, 5);  // the four outcomes and the trials counted in none
        for (int k = 0; k < 5; ++k) {
            const QLineSeries* line = curve->lines()[k];
            QCOMPARE(line->count(), 19);
            for (int i = 0; i < 19; ++i) {
                const OutcomeTally& t = run.points[i].tally;
                QCOMPARE(line->at(i).x(), 500.0 + 250 * i);
                QCOMPARE(line->at(i).y(), percentValue(k < 4 ? reportOrder(t)[k] : uncountedTrials(4000, t), 4000));
            }
        }
        QCOMPARE(curve->lines()[1]->name(), QStringLiteral("2. Самолет гибнет - батарея ПВО выживает"));
        QCOMPARE(curve->lines()[4]->name(), QStringLiteral("5. Исход не засчитан"));
        // Some trials of this scenario fall into no outcome: the fifth line is not flat at zero.
        QVERIFY(std::any_of(run.points.begin(), run.points.end(),
                            [](const PointResult& p) { return uncountedTrials(4000, p.tally) > 0; }));
        // Outcome 2, chosen at first, stands out.
        QVERIFY(curve->lines()[1]->pen().widthF() > curve->lines()[0]->pen().widthF());
        // The legend beneath the plot names the four shares in their colours, whole; the bands
        // have no entries of their own. The chart's own, which cuts captions short, is hidden.
        QVERIFY(!chart->legend()->isVisible());
        QWidget* legend = child<QWidget>(w, "curveLegend");
        QVERIFY(legend->isVisible());
        QCOMPARE(legend->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^curveLegendText"))).size(), 5);
        for (int k = 0; k < 5; ++k) {
            auto* text = child<QLabel>(legend, QStringLiteral("curveLegendText%1").arg(k + 1));
            QCOMPARE(text->text(), curve->lines()[k]->name());
            QVERIFY(text->height() >= text->heightForWidth(text->width()));
            const QImage swatch = child<QLabel>(legend, QStringLiteral("curveLegendSwatch%1").arg(k + 1))->pixmap().toImage();
            QCOMPARE(swatch.pixelColor(swatch.rect().center()), curve->lines()[k]->pen().color());
        }
        QCOMPARE(child<QLabel>(legend, "curveLegendText1")->text(), QStringLiteral("1. Батарея ПВО гибнет - самолет выживает"));
        const auto x = chart->axes(Qt::Horizontal);
        const auto y = chart->axes(Qt::Vertical);
        QCOMPARE(x.size(), 1);
        QCOMPARE(x[0]->titleText(), QStringLiteral("Мак. дальность полета ракеты ЗРУ"));
        // Fitted to the values 500…5000, not from zero.
        QCOMPARE(static_cast<QValueAxis*>(x[0])->min(), 500.0);
        QCOMPARE(static_cast<QValueAxis*>(x[0])->max(), 5000.0);
        QCOMPARE(y[0]->titleText(), QStringLiteral("Доля исходов, %"));

        // Hovering over a point of a line shows that point's figures.
        const QPointF at = chart->mapToPosition(curve->lines()[1]->at(4), curve->lines()[1]);
        const QPoint inView = curve->mapFromScene(chart->mapToScene(at));
        QTest::mouseMove(curve->viewport(), inView);
        QTRY_VERIFY(QToolTip::isVisible());
        const QString tip = QToolTip::text();
        QVERIFY2(tip.startsWith(QStringLiteral("Мак. дальность полета ракеты ЗРУ = 1500\nИспытаний: 4000\n1. ")), qPrintable(tip));
        const std::int32_t second = reportOrder(run.points[4].tally)[1];
        QVERIFY2(tip.contains(QStringLiteral("2. Самолет гибнет - батарея ПВО выживает: %1 %")
                                  .arg(QString::fromStdString(percentText(second, 4000, ",")))),
                 qPrintable(tip));
        // Resting there, the figures stay when the view is asked for a tooltip, as the pointer
        // resting on it makes happen a moment later.
        QHelpEvent help(QEvent::ToolTip, inView, curve->viewport()->mapToGlobal(inView));
        QApplication::sendEvent(curve->viewport(), &help);
        QTest::qWait(1000);  // a tooltip told to go goes within a third of a second
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
        // Off the lines they go.
        QTest::mouseMove(curve->viewport(), QPoint(2, 2));
        QTRY_VERIFY(!QToolTip::isVisible());
        if (QGuiApplication::platformName() == u"xcb") saveWidgetShot(w, QStringLiteral("study-curve"));
    }

    void twoInputsDrawAMapOfTheChosenOutcome() {
        StudyWindow* w = openStudy();
        QVERIFY(w);
        StudyMap* map = child<StudyMap>(w, "map");
        twoInputs(w);
        QVERIFY(build(w));
        QCOMPARE(w->currentView(), static_cast<QWidget*>(map));
        QCOMPARE(map->columns(), 27);
        QCOMPARE(map->rows(), 27);
        QCOMPARE(w->points().size(), std::size_t{27 * 27});
        QVERIFY(child<QComboBox>(w, "studyMeasure")->isEnabled());
        QCOMPARE(map->measure(), Measure::AircraftDestroyedOnly);
        choose(child<QComboBox>(w, "studyMeasure"), "Обе стороны гибнут");
        QCOMPARE(map->measure(), Measure::BothDestroyed);

        // Point 27 * 10 + 6: aircraft range 1400, battery range 1000; its cell shows its share.
        const std::size_t index = 27 * 10 + 6;
        const PointResult& p = w->points()[index];
        QCOMPARE(p.index, index);
        const QRectF cell = map->cellRect(index);
        QCOMPARE(map->pointAt(cell.center()), static_cast<int>(index));
        const QImage shot = map->grab().toImage();
        QCOMPARE(shot.pixelColor(cell.center().toPoint()),
                 StudyMap::shareColour(percentValue(p.tally.bothDestroyed, 2000)));
        QHelpEvent help(QEvent::ToolTip, cell.center().toPoint(), map->mapToGlobal(cell.center().toPoint()));
        QApplication::sendEvent(map, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().startsWith(QStringLiteral("Мак. дальность полета ракеты самолета = 1400\n"
                                                            "Мак. дальность полета ракеты ЗРУ = 1000\n")),
                 qPrintable(QToolTip::text()));
        if (QGuiApplication::platformName() == u"xcb") saveWidgetShot(w, QStringLiteral("study-map"));
    }

    // Any of the nine measures on the map: each cell its share of that measure as the core
    // counts it, the title naming it; on the scale fitted to the data, the colours run from the
    // least share shown to the greatest, and the marks say so.
    void theMapShowsAnyMeasureOnEitherScale() {
        StudyWindow* w = openStudy();
        QVERIFY(w);
        StudyMap* map = child<StudyMap>(w, "map");
        choose(child<QComboBox>(w, "firstField"), "Мак. дальность полета ракеты самолета");
        setRange(w, "first", 400, 3000, 400);
        QTest::mouseClick(child<QCheckBox>(w, "secondOn"), Qt::LeftButton);
        choose(child<QComboBox>(w, "secondField"), "Мак. дальность полета ракеты ЗРУ");
        setRange(w, "second", 400, 3000, 400);
        setSpin(child<QSpinBox>(w, "trials"), 1000);
        setField(child<QLineEdit>(w, "seed"), QStringLiteral("2024"));
        QVERIFY(build(w));
        QCOMPARE(map->columns() * map->rows(), 49);
        auto* measure = child<QComboBox>(w, "studyMeasure");
        QCOMPARE(measure->count(), 9);
        QCOMPARE(measure->itemText(0), QStringLiteral("Самолёт поражён"));
        QCOMPARE(measure->itemText(8), QStringLiteral("Исход не засчитан"));
        QVERIFY(!child<QCheckBox>(w, "studyTarget")->isEnabled());  // the target is the curve's
        struct Case {
            const char* item;
            Measure measure;
            const char* title;
        };
        const Case cases[] = {
            {"Самолёт поражён", Measure::AircraftDestroyed, "Доля «Самолёт поражён (2 + 3)», %"},
            {"ЗРУ уцелела", Measure::BatterySurvives, "Доля «ЗРУ уцелела (2 + 4)», %"},
            {"Батарея ПВО гибнет - самолет выживает", Measure::BatteryDestroyedOnly,
             "Доля исхода «1. Батарея ПВО гибнет - самолет выживает», %"},
            {"Исход не засчитан", Measure::None, "Доля исхода «5. Исход не засчитан», %"},
        };
        // Aircraft range 1600, battery range 2000: a point inside the map.
        const std::size_t index = 7 * 3 + 4;
        const PointResult p = w->points()[index];
        QCOMPARE(w->study().pointValues(index), (std::vector<std::int32_t>{1600, 2000}));
        for (const Case& c : cases) {
            choose(measure, c.item);
            QCOMPARE(map->measure(), c.measure);
            QCOMPARE(map->texts().value(0), QString::fromUtf8(c.title));
            const double expected = percentValue(static_cast<std::int32_t>(measureCount(c.measure, p.tally, 1000)), 1000);
            QCOMPARE(map->shareOf(index), expected);
            for (const bool fitted : {false, true}) {
                choose(child<QComboBox>(w, "mapScale"), fitted ? "по данным" : "0–100 %");
                double low = 100, high = 0;
                for (std::size_t i = 0; i < 49; ++i) {
                    low = std::min(low, map->shareOf(i));
                    high = std::max(high, map->shareOf(i));
                }
                const auto range = map->scaleRange();
                QCOMPARE(range.first, fitted ? low : 0.0);
                QCOMPARE(range.second, fitted ? high : 100.0);
                const QStringList marks = map->scaleMarks();
                QCOMPARE(marks.size(), 5);
                if (!fitted) QCOMPARE(marks, (QStringList{"0 %", "25 %", "50 %", "75 %", "100 %"}));
                const QImage shot = map->grab().toImage();
                const QColor colour = StudyMap::shareColour(fitted ? (expected - low) / (high - low) * 100 : expected);
                QCOMPARE(shot.pixelColor(map->cellRect(index).center().toPoint()), colour);
            }
            QCOMPARE(child<QComboBox>(w, "mapScale")->currentText(), QStringLiteral("по данным"));
            choose(child<QComboBox>(w, "mapScale"), "0–100 %");
        }
        // The fitted marks, in the reader's numbers, on a measure whose shares span a known range.
        choose(measure, "Самолёт поражён");
        choose(child<QComboBox>(w, "mapScale"), "по данным");
        const auto [low, high] = map->scaleRange();
        QVERIFY(high - low >= 4);  // marks with one decimal
        const int decimals = 1;
        QCOMPARE(map->scaleMarks().front(), QLocale(QLocale::Russian).toString(low, 'f', decimals) + QStringLiteral(" %"));
        QCOMPARE(map->scaleMarks().back(), QLocale(QLocale::Russian).toString(high, 'f', decimals) + QStringLiteral(" %"));
        if (QGuiApplication::platformName() == u"xcb") saveWidgetShot(w, QStringLiteral("study-map-fitted"));
    }

    // A sum chosen stands out as a line of its own; the target is drawn across the curve at
    // the percent typed, and goes when unticked.
    void theCurveShowsASumAndATargetLine() {
        StudyWindow* w = openStudy();
        QVERIFY(w);
        StudyCurve* curve = child<StudyCurve>(w, "curve");
        choose(child<QComboBox>(w, "firstField"), "Мак. дальность полета ракеты ЗРУ");
        setRange(w, "first", 700, 2800, 300);
        setSpin(child<QSpinBox>(w, "trials"), 1000);
        setField(child<QLineEdit>(w, "seed"), QStringLiteral("2024"));
        QVERIFY(build(w));
        QCOMPARE(curve->measureLine(), nullptr);  // an outcome: its own line is drawn thick
        choose(child<QComboBox>(w, "studyMeasure"), "Самолёт поражён");
        QLineSeries* group = curve->measureLine();
        QVERIFY(group);
        QCOMPARE(group->name(), QStringLiteral("Самолёт поражён (2 + 3)"));
        QCOMPARE(group->count(), 8);
        for (int i = 0; i < 8; ++i) {
            const PointResult p = w->points()[static_cast<std::size_t>(i)];
            QCOMPARE(group->at(i).x(), 700.0 + 300 * i);
            QCOMPARE(group->at(i).y(), percentValue(p.tally.aircraftDestroyedOnly + p.tally.bothDestroyed, 1000));
        }
        auto* x = static_cast<QValueAxis*>(curve->chart()->axes(Qt::Horizontal).value(0));
        QCOMPARE(x->min(), 500.0);  // 700…2800 on round bounds near it
        QCOMPARE(x->max(), 3000.0);
        QCOMPARE(curve->targetLine(), nullptr);
        auto* target = child<QCheckBox>(w, "studyTarget");
        auto* percent = child<QDoubleSpinBox>(w, "studyTargetPercent");
        QVERIFY(target->isEnabled() && !percent->isEnabled());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(8, target->height() / 2));
        QVERIFY(percent->isEnabled());
        struct Case {
            const char* typed;
            double percent;
            const char* legend;
        };
        for (const Case c : {Case{"75,5", 75.5, "Цель: 75,5 % (Самолёт поражён (2 + 3))"},
                             Case{"20", 20, "Цель: 20 % (Самолёт поражён (2 + 3))"}}) {
            percent->setFocus();
            percent->selectAll();
            QTest::keyClicks(percent, QString::fromUtf8(c.typed));
            QTest::keyClick(percent, Qt::Key_Tab);
            QCOMPARE(percent->value(), c.percent);
            QLineSeries* line = curve->targetLine();
            QVERIFY(line);
            QCOMPARE(line->count(), 2);
            QCOMPARE(line->at(0), QPointF(500, c.percent));
            QCOMPARE(line->at(1), QPointF(3000, c.percent));
            QCOMPARE(child<QLabel>(w, "curveLegendText7")->text(), QString::fromUtf8(c.legend));
        }
        QCOMPARE(child<QLabel>(w, "curveLegendText6")->text(), QStringLiteral("Самолёт поражён (2 + 3)"));
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(8, target->height() / 2));
        QCOMPARE(curve->targetLine(), nullptr);
        QVERIFY(!percent->isEnabled());
        QVERIFY(!child<QWidget>(w, "curveLegend")->findChild<QLabel*>(QStringLiteral("curveLegendText7")));
    }

    // The study's pages: the curve with one legend, the uncounted share's column and the
    // input's axis on round bounds near the values, as pdftotext reads them.
    void theReportHasOneLegendAndEveryShare() {
        StudyWindow* w = openStudy();
        QVERIFY(w);
        choose(child<QComboBox>(w, "firstField"), "Мак. дальность полета ракеты ЗРУ");
        setRange(w, "first", 700, 2800, 300);
        setSpin(child<QSpinBox>(w, "trials"), 1000);
        setField(child<QLineEdit>(w, "seed"), QStringLiteral("2024"));
        QVERIFY(build(w));
        const QString path = dir.filePath(QStringLiteral("study-report.pdf"));
        saveThroughDialog(child<QPushButton>(w, "reportButton"), path);
        QTRY_VERIFY(QFile::exists(path));
        const QString pdf = pdfText(path);
        // The legend under the curve, then the table's note: each caption twice, not three times.
        for (const char* caption : {"2. Самолет гибнет - батарея ПВО выживает", "5. Исход не засчитан"})
            QVERIFY2(pdf.count(QString::fromUtf8(caption)) == 2, qPrintable(QString::fromUtf8(caption) + u'\n' + pdf));
        QVERIFY2(pdf.contains(QStringLiteral("№ Параметр 1 Исход 1 Исход 2 Исход 3 Исход 4 Не засчитан")), qPrintable(pdf));
        // The input's axis under the plot: its marks, then its title (0…3000 would read "0 1000 2000 3000").
        QVERIFY2(pdf.contains(QStringLiteral("500 1000 1500 2000 2500 3000 Мак. дальность полета ракеты ЗРУ")), qPrintable(pdf));
        for (std::size_t i = 0; i < 8; ++i) {
            const PointResult p = w->points()[i];
            QString row = QStringLiteral("%1 %2").arg(i).arg(700 + 300 * i);
            for (std::int32_t count : reportOrder(p.tally))
                row += u' ' + QString::fromStdString(shareWithInterval(count, 1000, ","));
            row += u' ' + QString::fromStdString(shareWithInterval(uncountedTrials(1000, p.tally), 1000, ","));
            QVERIFY2(pdf.contains(row), qPrintable(row + u'\n' + pdf));
        }
    }

    // The map's axis titles whole in the window as it opens, on a small screen too (1024×600,
    // where the vertical one, in the window's type on one line, is longer than the plot is high).
    void theMapsAxisTitlesStayWhole() {
        StudyWindow* w = openStudy();
        QVERIFY(w);
        if (const QByteArray meant = qgetenv("AIRDUEL_EXPECTED_SCREEN"); !meant.isEmpty()) {
            const QRect area = w->screen()->availableGeometry();
            QCOMPARE(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()), QString::fromLatin1(meant));
        }
        // The inputs the window offers first: the battery's missile range across, the aircraft's up.
        setRange(w, "first", 400, 3000, 400);
        QTest::mouseClick(child<QCheckBox>(w, "secondOn"), Qt::LeftButton);
        setRange(w, "second", 400, 3000, 400);
        setSpin(child<QSpinBox>(w, "trials"), 200);
        QVERIFY(build(w));
        StudyMap* map = child<StudyMap>(w, "map");
        QCOMPARE(w->currentView(), static_cast<QWidget*>(map));
        const QRectF plot = map->plotRect();
        const QString title = QStringLiteral("Мак. дальность полета ракеты самолета");
        QFont bold = map->font();
        bold.setBold(true);
        if (qgetenv("AIRDUEL_EXPECTED_SCREEN") == "1024x600")
            QVERIFY2(QFontMetricsF(bold).horizontalAdvance(title) > plot.height(),
                     qPrintable(QStringLiteral("%1 in %2").arg(QFontMetricsF(bold).horizontalAdvance(title)).arg(plot.height())));
        // Laid out in lines no longer than the plot is high, every word kept.
        const StudyMap::TitleLayout layout = map->yTitleLayout();
        QCOMPARE(layout.lines.join(QLatin1Char(' ')), title);
        QVERIFY(layout.lines.size() <= 3);
        const QFontMetricsF fm(layout.font);
        for (const QString& line : layout.lines)
            QVERIFY2(fm.horizontalAdvance(line) <= plot.height(), qPrintable(line));
        // As drawn: the title's ink, left of the values' labels, lies within the plot's height.
        const QImage shot = map->grab().toImage();
        const int band = static_cast<int>(6 + fm.lineSpacing() * static_cast<double>(layout.lines.size()));
        QVERIFY(band < plot.left() - 20);
        int top = shot.height(), bottom = -1;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < band; ++x) {
                if (shot.pixelColor(x, y).lightness() < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        QVERIFY(bottom >= 0);
        QVERIFY2(top > plot.top() - 2 && bottom < plot.bottom() + 2,
                 qPrintable(QStringLiteral("ink %1…%2, plot %3…%4").arg(top).arg(bottom).arg(plot.top()).arg(plot.bottom())));
        QCOMPARE(map->texts().value(2), title);
        if (QGuiApplication::platformName() == u"xcb") saveWidgetShot(w, QStringLiteral("study-map-%1").arg(w->screen()->size().width()));
    }

    // Under an English system (LANG=en_US.UTF-8, as its own run sets) with the Russian
    // interface, the study's, the map's and the convergence view's numbers carry no group
    // separator: a Russian reader takes «1,400» for 1.4.
    void numbersHaveNoGroupSeparatorsUnderAnEnglishSystem() {
        if (qgetenv("LC_ALL").startsWith("en_US")) QCOMPARE(QLocale::system().name(), QStringLiteral("en_US"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // as the system's, whatever the run's
        auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        QStringList texts;
        auto collect = [&texts](QWidget* window) {
            for (const auto& [where, text] : shownTexts(*window)) texts << where + QStringLiteral(": ") + text;
            for (QAbstractSpinBox* box : window->findChildren<QAbstractSpinBox*>())
                texts << box->objectName() + QStringLiteral(": ") + box->text();
        };
        StudyWindow* w = openStudy();
        QVERIFY(w);
        setRange(w, "first", 1000, 5000, 1000);
        QTest::mouseClick(child<QCheckBox>(w, "secondOn"), Qt::LeftButton);
        setRange(w, "second", 1000, 3000, 1000);
        setSpin(child<QSpinBox>(w, "trials"), 1200);
        setField(child<QLineEdit>(w, "seed"), QStringLiteral("2024"));
        QVERIFY(build(w));
        StudyMap* map = child<StudyMap>(w, "map");
        for (std::size_t i = 0; i < w->study().pointCount(); ++i) texts << w->pointText(i);
        texts << map->texts() << map->scaleMarks();
        collect(w);
        QVERIFY2(w->pointText(4).startsWith(QStringLiteral("Мак. дальность полета ракеты ЗРУ = 2000\n"
                                                          "Мак. дальность полета ракеты самолета = 2000\nИспытаний: 1200\n")),
                 qPrintable(w->pointText(4)));
        ConvergenceWindow* convergence = openFromMenu<ConvergenceWindow>("ConvergenceAction");
        QVERIFY(convergence);
        setSpin(child<QSpinBox>(convergence, "trials"), 20000);
        QSignalSpy done(convergence, &ConvergenceWindow::runFinished);
        QTest::mouseClick(child<QPushButton>(convergence, "runButton"), Qt::LeftButton);
        QVERIFY(done.wait(60000));
        collect(convergence);
        QVERIFY(texts.join(u'\n').contains(QStringLiteral("20000")));
        // A grouped whole number («2,024.» at a sentence's end too): not a decimal's digits (after
        // a digit) nor a share («1,000 %»).
        const QRegularExpression grouped(QStringLiteral("(?<![\\d,.])\\d{1,3}([,\u00a0\u202f ]\\d{3})+(?![\\d,])(?! ?%)"));
        for (const QString& text : texts) {
            const QRegularExpressionMatch m = grouped.match(text);
            QVERIFY2(!m.hasMatch(), qPrintable(m.captured() + QStringLiteral(" in ") + text));
        }
        convergence->close();
    }

    // An input axis (the curve's, the study report's, the goal window's): round bounds close
    // to the values, and enough steps to read a value off.
    void inputAxesGetRoundBoundsAndEnoughSteps_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("step");
        QTest::newRow("700…2800") << 700.0 << 2800.0 << 500.0 << 3000.0 << 500.0;
        QTest::newRow("given high first") << 2800.0 << 700.0 << 500.0 << 3000.0 << 500.0;
        QTest::newRow("500…5000 as they are") << 500.0 << 5000.0 << 500.0 << 5000.0 << 500.0;
        QTest::newRow("1…1000 in four steps") << 1.0 << 1000.0 << 0.0 << 1000.0 << 250.0;
        QTest::newRow("1000…2000 not in one step") << 1000.0 << 2000.0 << 1000.0 << 2000.0 << 250.0;
        QTest::newRow("across zero") << -50.0 << 50.0 << -50.0 << 50.0 << 25.0;
        QTest::newRow("three whole steps only") << 0.0 << 3.0 << 0.0 << 3.0 << 1.0;
        QTest::newRow("one value") << 5.0 << 5.0 << 4.0 << 6.0 << 1.0;
        QTest::newRow("the widest range") << -2147483648.0 << 2147483647.0 << -2500000000.0 << 2500000000.0 << 500000000.0;
    }
    void inputAxesGetRoundBoundsAndEnoughSteps() {
        QFETCH(double, low);
        QFETCH(double, high);
        const AxisRange r = fittedRange(low, high);
        QTEST(r.low, "from");
        QTEST(r.high, "to");
        QTEST(r.step, "step");
    }

    // Runs of one colour up a column are one shape each; every cell still shows its share.
    void aMapDrawsRunsOfEqualCellsAsOneShape() {
        Study study;
        study.trials = 100;
        study.vary = {{0, {1, 2, 3}}, {1, {1, 2, 3, 4}}};
        // Shares by column, bottom to top; -1 a failed point.
        const int shares[3][4] = {{10, 10, 10, 10}, {10, 10, 70, 70}, {-1, -1, 10, 70}};
        std::vector<PointResult> points;
        for (std::size_t i = 0; i < 12; ++i) {
            PointResult p;
            p.index = i;
            const int share = shares[i / 4][i % 4];
            p.failed = share < 0;
            p.tally.bothDestroyed = std::max(share, 0);
            points.push_back(p);
        }
        StudyMap map;
        map.resize(500, 400);
        map.setData(study, cellShares(study, points, Measure::BothDestroyed, false), Measure::BothDestroyed, QStringLiteral("map"), QStringLiteral("x"),
                    QStringLiteral("y"));
        QCOMPARE(map.cellShapes(), 1 + 2 + 3);
        const QImage shot = map.grab().toImage();
        for (std::size_t i = 0; i < 12; ++i) {
            const int share = shares[i / 4][i % 4];
            const QRect cell = map.cellRect(i).toRect().adjusted(2, 2, -2, -2);
            const QColor colour = StudyMap::shareColour(share < 0 ? std::nan("") : share);
            // Failed cells are hatched in white: most of their pixels show the grey.
            int same = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x) same += shot.pixelColor(x, y) == colour;
            }
            QVERIFY2(same > cell.width() * cell.height() / 2, qPrintable(QString::number(i)));
        }
    }

    // 10^6 points of shares that change from cell to cell: one picture of the cells, not
    // a shape each (which made hundreds of megabytes of SVG).
    void aMillionPointMapIsASmallSvg() {
        Study study;
        study.trials = 1000;
        std::vector<std::int32_t> values(1000);
        for (int i = 0; i < 1000; ++i) values[static_cast<std::size_t>(i)] = i;
        study.vary = {{0, values}, {1, values}};
        std::vector<PointResult> points(1000000);
        for (std::size_t i = 0; i < points.size(); ++i) {
            points[i].index = i;
            points[i].tally.bothDestroyed = static_cast<std::int32_t>((i / 1000 * 7 + i % 1000 * 3) % 1001);
        }
        points[12345].failed = true;
        StudyMap map;
        map.resize(800, 600);
        map.setData(study, cellShares(study, points, Measure::BothDestroyed, false), Measure::BothDestroyed, QStringLiteral("map"), QStringLiteral("x"),
                    QStringLiteral("y"));
        QVERIFY(map.cellShapes() > StudyMap::kMostCellShapes);
        const QString path = dir.filePath(QStringLiteral("million.svg"));
        saveSvg(&map, path, QStringLiteral("map"));
        QVERIFY2(QFileInfo(path).size() < 8 * 1024 * 1024, qPrintable(QString::number(QFileInfo(path).size())));
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("<image"), 1);
        // The picture holds every cell's own colour: on a map of as many pixels as cells
        // (cells away from the plot's outline, which is drawn over the edge cells).
        map.resize(1000 + 200, 1000 + 96);
        const QImage shot = map.grab().toImage();
        for (const std::size_t i : {std::size_t{1001}, std::size_t{12345}, std::size_t{500500}, std::size_t{777777}}) {
            const double share = points[i].failed ? std::nan("") : percentValue(points[i].tally.bothDestroyed, 1000);
            QCOMPARE(shot.pixelColor(map.cellRect(i).topLeft().toPoint()), StudyMap::shareColour(share));
        }
    }

    void savesReadablePngSvgAndCsv() {
        StudyWindow* w = openStudy();
        QVERIFY(w);
        oneInput(w);
        QVERIFY(build(w));
        for (int view = 0; view < 2; ++view) {
            if (view == 1) {
                twoInputs(w);
                QVERIFY(build(w));
            }
            const QString base = dir.filePath(QStringLiteral("view%1").arg(view));
            saveThroughDialog(child<QPushButton>(w, "pngButton"), base + QStringLiteral(".png"));
            const QImage png(base + QStringLiteral(".png"));
            // The view, then the strip of its caption beneath.
            QCOMPARE(png.width(), w->currentView()->width() * w->currentView()->devicePixelRatio());
            QVERIFY(png.height() > w->currentView()->height() * w->currentView()->devicePixelRatio());
            QVERIFY(png.pixelColor(png.width() / 2, png.height() / 2) != png.pixelColor(1, 1) ||
                    png.pixelColor(png.width() / 3, png.height() / 3) != png.pixelColor(1, 1));

            saveThroughDialog(child<QPushButton>(w, "svgButton"), base + QStringLiteral(".svg"));
            QSvgRenderer svg(base + QStringLiteral(".svg"));
            QVERIFY(svg.isValid());
            QCOMPARE(svg.viewBox().width(), w->currentView()->width());
            QVERIFY(svg.viewBox().height() > w->currentView()->height());

            saveThroughDialog(child<QPushButton>(w, "csvButton"), base + QStringLiteral(".csv"));
            QFile csv(base + QStringLiteral(".csv"));
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QList<QByteArray> rows = csv.readAll().split('\n');
            QCOMPARE(rows.size(), static_cast<qsizetype>(w->points().size()) + 2);  // header, rows, empty tail
            // The batch program's rows, the scenario and seed after them.
            auto batch = [](std::string row) { return row.substr(0, row.size() - 1) + ","; };
            QVERIFY(rows[0].startsWith(batch(studyCsvHeader(w->study())).c_str()));
            QVERIFY(rows[5].startsWith(batch(studyCsvRow(w->study(), w->points()[4])).c_str()));
            QVERIFY(rows[5].endsWith(("," + std::to_string(w->study().seed)).c_str()));
        }
        const QString text = closeErrorBox([&] { guarded([&] { w->exportCsv(QStringLiteral("/nonexistent/study.csv")); }); });
        QVERIFY2(text.startsWith(QStringLiteral("Не удалось записать файл «/nonexistent/study.csv»: нет папки «/nonexistent».")), qPrintable(text));
        QVERIFY(text.endsWith(QLatin1Char('.')));
    }

    void cancelStopsTheStudyAndKeepsWhatFinished() {
        // A slow approach: each point takes a noticeable time, so the study is still running.
        const char* fields[7] = {"1", "3", "50", "1000", "7", "50", "30000"};
        for (int i = 0; i < 7; ++i) setField(field(i), QString::fromLatin1(fields[i]));
        StudyWindow* w = openStudy();
        QVERIFY(w);
        choose(child<QComboBox>(w, "firstField"), "Мак. дальность полета ракеты ЗРУ");
        setRange(w, "first", 20000, 39900, 100);
        setSpin(child<QSpinBox>(w, "trials"), 200000);
        PaintCounter counter;
        child<QProgressBar>(w, "progress")->installEventFilter(&counter);
        QSignalSpy done(w, &StudyWindow::studyFinished);
        QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton);
        QVERIFY(w->running());
        QVERIFY(!child<QPushButton>(w, "buildButton")->isEnabled());
        QVERIFY(child<QPushButton>(w, "cancelButton")->isEnabled());
        // The window thread is free: the progress bar moves and is repainted while the study runs.
        QTRY_VERIFY_WITH_TIMEOUT(child<QProgressBar>(w, "progress")->value() >= 1, 60000);
        QTRY_VERIFY(counter.paints >= 2);
        QVERIFY(w->running());
        QTest::mouseClick(child<QPushButton>(w, "cancelButton"), Qt::LeftButton);
        QVERIFY(done.wait(5000));
        QVERIFY(!w->running());
        const std::size_t finished = w->points().size();
        QVERIFY(finished >= 1 && finished < 200);
        QCOMPARE(static_cast<std::size_t>(child<QProgressBar>(w, "progress")->value()), finished);
        QCOMPARE(child<QLabel>(w, "status")->text(), QStringLiteral("Расчет прерван, готово точек: %1 из 200.").arg(finished));
        QCOMPARE(child<StudyCurve>(w, "curve")->lines()[0]->count(), static_cast<int>(finished));
        QVERIFY(child<QPushButton>(w, "buildButton")->isEnabled());
        QVERIFY(child<QPushButton>(w, "csvButton")->isEnabled());
    }

    // A run that fails outside its points (as out of memory would) shows the error box, and
    // the window carries on: its button is back, and the next run gives its points.
    void aFailedRunShowsTheErrorBoxAndTheWindowCarriesOn_data() {
        QTest::addColumn<bool>("study");  // else the convergence window
        QTest::addColumn<QString>("startButton");
        QTest::newRow("study") << true << QStringLiteral("buildButton");
        QTest::newRow("convergence") << false << QStringLiteral("runButton");
    }
    void aFailedRunShowsTheErrorBoxAndTheWindowCarriesOn() {
        QFETCH(bool, study);
        QFETCH(QString, startButton);
        QWidget* w = study ? static_cast<QWidget*>(openStudy()) : openFromMenu<ConvergenceWindow>("ConvergenceAction");
        QVERIFY(w);
        if (auto* trials = w->findChild<QSpinBox*>(QStringLiteral("trials"))) setSpin(trials, 1000);
        auto* job = w->findChild<BackgroundJob*>();
        QVERIFY(job);
        auto* start = child<QPushButton>(w, startButton);
        QSignalSpy ended(job, &BackgroundJob::ended);
        BackgroundJob::failNextRun("Недостаточно памяти");
        const QStringList boxes = texts(closeErrorBoxes([&] {
            QTest::mouseClick(start, Qt::LeftButton);
            QVERIFY(ended.wait(60000));
        }));
        QCOMPARE(boxes, QStringList{QStringLiteral("Недостаточно памяти.")});
        QVERIFY(w->isVisible());
        QVERIFY(start->isEnabled());
        QVERIFY(!job->running());
        QTest::mouseClick(start, Qt::LeftButton);
        QVERIFY(ended.wait(120000));
        QVERIFY(child<QPushButton>(w, "csvButton")->isEnabled());  // something to save
        w->close();
    }

    void closingARunningStudyEndsIt() {
        StudyWindow* w = openStudy();
        QVERIFY(w);
        setSpin(child<QSpinBox>(w, "trials"), 2000000000);
        QTest::mouseClick(child<QPushButton>(w, "buildButton"), Qt::LeftButton);
        QVERIFY(w->running());
        QPointer<StudyWindow> alive(w);
        w->close();
        QTRY_VERIFY(alive.isNull());
    }

    void theMainWindowsResultsAndStreamAreUntouched() {
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        const QStringList first = listLines(resultsList());
        StudyWindow* w = openStudy();
        QVERIFY(w);
        twoInputs(w);
        QVERIFY(build(w));
        QCOMPARE(listLines(resultsList()), first);
        QTest::mouseClick(calculateButton(), Qt::LeftButton);

        // Two Calculates in a row on one state and one source seeded 7, as if no study ran.
        EngagementState st;
        PcgSource source(7);
        QStringList expected;
        const Scenario s{200, 2, 3, 1000, 10, 3, 1400};
        for (int round = 0; round < 2; ++round) {
            expected.clear();
            for (std::int32_t n : {400, 800, 1000}) {
                for (const auto& line : reportLines(n, runTrialSeries(s, st, source, n), "."))
                    expected << QString::fromStdString(line);
            }
        }
        QCOMPARE(listLines(resultsList()), expected);
        QCOMPARE(form->scenario().batteryMissileRange, 1400);
    }
};

int main(int argc, char** argv) { return runWindowTests<StudyWindowTest>(argc, argv); }

#include "test_studywindow.moc"
