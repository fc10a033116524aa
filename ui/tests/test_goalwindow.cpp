// SPDX-License-Identifier: GPL-3.0-or-later
// «Исследование → Подбор параметра…» driven as a user would: the answer to the question a
// teacher brings, a goal that is met, «Подставить» into the main window, the range typed
// kept per input, the saved table, the batch program's answer over every value of a long
// range, and a run that fails.

#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "qtshared/testing/errorboxes.h"
#include "tests/runprogram.h"
#include "ui/common/backgroundjob.h"
#include "ui/app/programtitle.h"
#include "ui/common/fonts.h"
#include "scenariotext/fieldnames.h"
#include "ui/goal/goalwindow.h"
#include "ui/main/mainwindow.h"
#include "windowtesting.h"

using namespace airduel;
using namespace airduel::testing;

class GoalWindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

private:
    // The window from the Study menu, once its first answer is on show (null if none came).
    GoalWindow* openGoal() {
        GoalWindow* w = openFromMenu<GoalWindow>("GoalSeekAction");
        if (!w) return nullptr;
        QSignalSpy answered(w, &GoalWindow::answered);
        return !w->answer().isEmpty() || answered.wait(60000) ? w : nullptr;
    }
    static void waitForAnswer(GoalWindow* w, const QString& startsWith) {
        QTRY_VERIFY2_WITH_TIMEOUT(w->answer().startsWith(startsWith) && !w->busy(), qPrintable(w->answer()), 60000);
    }
    // The batch program's goal summary for the initial inputs with one input over FROM:TO.
    static QJsonObject batchGoal(const char* field, int from, int to, const char* goal) {
        const std::string vary =
            std::string(field) + "=" + std::to_string(from) + ":" + std::to_string(to) + (from > to ? ":-1" : "");
        const ProgramRun run = runProgram(AIRDUEL_CLI, {"--inputs", "200,2,3,1000,10,3,1400", "--vary", vary, "--method", "exact",
                                                         "--goal", goal, "--format", "json"});
        if (run.status != 0) return {{QStringLiteral("failed"), QString::fromStdString(run.err)}};
        return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object().value(QStringLiteral("goalSummary")).toObject();
    }

private slots:
    void init() { open(true); }
    void cleanup() {
        close();
        QSettings(QStringLiteral("airduel"), QStringLiteral("airduel")).remove(QStringLiteral("goalSeek"));
    }

    // The initial inputs: no number of battery missiles brings the aircraft down in 90 % of
    // trials, and the answer says why.
    void answersTheTeachersQuestion() {
        QCOMPARE(action("GoalSeekAction")->text(), QStringLiteral("Подбор параметра…"));
        GoalWindow* w = openGoal();
        QVERIFY(w);
        QCOMPARE(child<QComboBox>(w, "goalMeasure")->currentText(), QStringLiteral("Самолёт поражён"));
        QCOMPARE(child<QComboBox>(w, "goalInput")->currentIndex(), 5);
        QCOMPARE(child<QSpinBox>(w, "goalFrom")->value(), 1);
        QCOMPARE(child<QSpinBox>(w, "goalTo")->value(), 1000);
        QCOMPARE(w->answer(), QStringLiteral("Цель «Самолёт поражён ≥ 90 %» не достигается: наибольшая доля 86,519 % при "
                                             "2…1000. ЗРУ успевает выпустить 2 ракеты из 1000 (окно стрельбы 12), "
                                             "самолёт — 3 из 3"));
        QCOMPARE(child<QLabel>(w, "goalAnswer")->text(), w->answer());
        QVERIFY(!child<QPushButton>(w, "applyButton")->isEnabled());
        QCOMPARE(w->points().size(), 1000u);
        if (QGuiApplication::platformName() == u"xcb") saveWidgetShot(w, QStringLiteral("goal-seek"));

        // The pages to hand out carry the question, the answer and the values.
        QVERIFY(child<QPushButton>(w, "reportButton")->isEnabled());
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("goal.pdf")));
        w->paintReport(printer);
        const QString pdf = pdfText(printer.outputFileName()).simplified();
        for (const QString& text : {QStringLiteral("Подбор параметра"), QStringLiteral("Цель: Самолёт поражён ≥ 90 %"),
                                    w->answer(), QStringLiteral("Исходный сценарий — Скорость самолета: 200")})
            QVERIFY2(pdf.contains(text.simplified()), qPrintable(text + QStringLiteral(" not in: ") + pdf.left(2000)));
    }

    // A goal that is met: «Подставить» puts the smallest value into the main window, whose
    // results then go out of date.
    void aMetGoalIsPutIntoTheMainWindow() {
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        GoalWindow* w = openGoal();
        QVERIFY(w);
        child<QDoubleSpinBox>(w, "goalTarget")->setValue(80);
        waitForAnswer(w, QStringLiteral("Цель «Самолёт поражён ≥ 80 %» достигается"));
        QCOMPARE(w->answer(), QStringLiteral("Цель «Самолёт поражён ≥ 80 %» достигается при 2…1000; наименьшее значение 2, "
                                             "наибольшее 1000"));
        QCOMPARE(w->foundValue().value_or(-1), 2);
        auto* apply = child<QPushButton>(w, "applyButton");
        QVERIFY(apply->isEnabled());
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(field(5)->text(), QStringLiteral("2"));
        QVERIFY(form->resultsOutdated());

        // ≤ and another measure: the aircraft survives in at most 1 % of trials.
        child<QComboBox>(w, "goalMeasure")->setCurrentIndex(2);
        child<QComboBox>(w, "goalRelation")->setCurrentIndex(1);
        child<QDoubleSpinBox>(w, "goalTarget")->setValue(1);
        waitForAnswer(w, QStringLiteral("Цель «Самолёт уцелел ≤ 1 %»"));
        QCOMPARE(w->answer(), QStringLiteral("Цель «Самолёт уцелел ≤ 1 %» достигается при 2…1000; наименьшее значение 2, "
                                             "наибольшее 1000"));
        QCOMPARE(w->foundValue().value_or(-1), 1000);  // for at most, the largest
    }

    // «Подставить» on a window opened before «Начать вычисления»: the fields are uncovered
    // and the status line says what was put where; the answer then follows the fields as
    // they are edited, and a text that makes no scenario leaves it marked as for the values
    // before. Opening it again raises the same window.
    void theAnswerFollowsTheMainWindowsFields_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scenario");  // the window's scenario line
        QTest::addColumn<QString>("answer");    // in the answer; empty: the answer before
        QTest::addColumn<int>("answeredFor");   // the field's value in the scenario answered
        QTest::newRow("battery's missiles 1") << 5 << "1" << "Сценарий: 200, 2, 3, 1000, 10, 1, 1200"
                                              << "при 2701…2800" << 1;
        QTest::newRow("aircraft's speed 250") << 0 << "250" << "Сценарий: 250, 2, 3, 1000, 10, 3, 1200"
                                              << "Цель «Самолёт поражён ≥ 80 %»" << 250;
        QTest::newRow("a speed that is no number")
            << 0 << "2x0" << "Сценарий: 200, 2, 3, 1000, 10, 3, 1200 (поле «Скорость самолета» главного окна не читается"
            << "" << 200;
    }
    void theAnswerFollowsTheMainWindowsFields() {
        QFETCH(int, entry);
        QFETCH(QString, text);
        QFETCH(QString, scenario);
        QFETCH(QString, answer);
        QFETCH(int, answeredFor);
        close();
        open(false);  // the splash picture still covers the fields
        GoalWindow* w = openGoal();
        QVERIFY(w);
        auto* shown = child<QLabel>(w, "goalScenario");
        QCOMPARE(shown->text(), QStringLiteral("Сценарий: 200, 2, 3, 1000, 10, 3, 1400"));
        child<QComboBox>(w, "goalInput")->setCurrentIndex(6);
        child<QSpinBox>(w, "goalFrom")->setValue(700);
        child<QSpinBox>(w, "goalTo")->setValue(2800);
        child<QDoubleSpinBox>(w, "goalTarget")->setValue(80);
        waitForAnswer(w, QStringLiteral("Цель «Самолёт поражён ≥ 80 %» достигается"));
        QCOMPARE(w->foundValue().value_or(-1), 1200);
        QTest::mouseClick(child<QPushButton>(w, "applyButton"), Qt::LeftButton);
        QVERIFY(!child<QWidget>(form.get(), "Chart1")->isHidden());  // uncovered
        QCOMPARE(field(6)->text(), QStringLiteral("1200"));
        QCOMPARE(form->statusBar()->currentMessage(),
                 QStringLiteral("Поле «Мак. дальность полета ракеты ЗРУ» = 1200 (из подбора параметра). Нажмите «Вычислить»."));
        QTRY_COMPARE_WITH_TIMEOUT(shown->text(), QStringLiteral("Сценарий: 200, 2, 3, 1000, 10, 3, 1200"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->busy() && !w->answer().isEmpty(), 60000);
        const QString before = w->answer();

        setField(field(entry), text);
        QTRY_VERIFY2_WITH_TIMEOUT(shown->text().startsWith(scenario), qPrintable(shown->text()), 5000);
        QTest::qWait(300);  // past the pause before a new answer is asked for
        QTRY_VERIFY2_WITH_TIMEOUT(!w->busy() && !w->answer().isEmpty(), qPrintable(w->answer()), 60000);
        if (answer.isEmpty()) QCOMPARE(w->answer(), before);
        else QVERIFY2(w->answer().contains(answer), qPrintable(w->answer()));
        QCOMPARE(w->answeredBase().values()[static_cast<std::size_t>(entry)], answeredFor);

        // The menu again: the same window, raised.
        action("GoalSeekAction")->trigger();
        QApplication::processEvents();
        QCOMPARE(form->findChildren<GoalWindow*>().size(), 1);
    }

    // A target typed beyond 0…100 % stays as typed and is refused with the range, never
    // answered for another target; one within is answered again.
    void aTargetOutOfRangeIsRefusedAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("150") << "150" << "«Цель»: можно от 0 % до 100 %, введено 150 %.";
        QTest::newRow("100,5") << "100,5" << "«Цель»: можно от 0 % до 100 %, введено 100,5 %.";
        QTest::newRow("-1") << "-1" << "«Цель»: можно от 0 % до 100 %, введено -1 %.";
    }
    void aTargetOutOfRangeIsRefusedAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        GoalWindow* w = openGoal();
        QVERIFY(w);
        auto* target = child<QDoubleSpinBox>(w, "goalTarget");
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, typed);
        QTest::keyClick(target, Qt::Key_Tab);
        QCOMPARE(target->value(), QString(typed).replace(u',', u'.').toDouble());
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(w, "goalAnswer")->text(), refusal, 5000);
        QCOMPARE(target->toolTip(), refusal);
        QVERIFY(w->answer().isEmpty());
        QVERIFY(w->points().empty());
        QVERIFY(!w->busy());
        QVERIFY(!child<QPushButton>(w, "applyButton")->isEnabled());
        target->setValue(80);
        waitForAnswer(w, QStringLiteral("Цель «Самолёт поражён ≥ 80 %»"));
        QVERIFY(target->toolTip().isEmpty());
    }

    // The range typed for an input is kept when another input is chosen and back, and in
    // the next window with the question asked.
    void theRangeTypedIsKeptPerInput() {
        GoalWindow* w = openGoal();
        QVERIFY(w);
        auto* from = child<QSpinBox>(w, "goalFrom");
        auto* to = child<QSpinBox>(w, "goalTo");
        from->setValue(3);
        to->setValue(40);
        auto* input = child<QComboBox>(w, "goalInput");
        input->setCurrentIndex(6);
        QCOMPARE(from->value(), 700);   // half the battery's missile range of 1400
        QCOMPARE(to->value(), 2800);    // and twice it
        input->setCurrentIndex(5);
        QCOMPARE(from->value(), 3);
        QCOMPARE(to->value(), 40);
        // The question too: the measure, ≤ and the target.
        child<QComboBox>(w, "goalMeasure")->setCurrentIndex(2);
        child<QComboBox>(w, "goalRelation")->setCurrentIndex(1);
        child<QDoubleSpinBox>(w, "goalTarget")->setValue(5);
        QTRY_COMPARE_WITH_TIMEOUT(w->points().size(), 38u, 60000);
        w->close();
        QApplication::processEvents();
        GoalWindow* again = openGoal();
        QVERIFY(again);
        QCOMPARE(child<QSpinBox>(again, "goalFrom")->value(), 3);
        QCOMPARE(child<QSpinBox>(again, "goalTo")->value(), 40);
        QCOMPARE(child<QComboBox>(again, "goalMeasure")->currentIndex(), 2);
        QCOMPARE(child<QComboBox>(again, "goalRelation")->currentIndex(), 1);
        QCOMPARE(child<QDoubleSpinBox>(again, "goalTarget")->value(), 5.0);
    }

    // The table saved is the batch program's with a goal column and the base inputs.
    void savesTheTableWithTheGoal() {
        GoalWindow* w = openGoal();
        QVERIFY(w);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("goal.csv"));
        w->exportCsv(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> rows = f.readAll().split('\n');
        QCOMPARE(rows.size(), 1002);  // header, 1000 points, empty tail
        QVERIFY(rows[0].startsWith("index,batteryMissileCount,trials,batteryDestroyedOnlyExpected,"));
        QVERIFY2(rows[0].contains(",faultProbability,goal,error,baseAircraftSpeed,"), rows[0].constData());
        QVERIFY2(rows[2].contains(",false,,200,2,3,1000,10,3,1400,"), rows[2].constData());
    }

    // The window walks every value of the range it is given, as the batch program does: the
    // answer, the values found and the runs that meet the goal are the batch program's, also
    // over more values than the curve draws.
    void answersAsTheBatchProgramOverEveryValue_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("relation");  // 0 ≥, 1 ≤
        QTest::addColumn<double>("target");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<int>("found");
        QTest::newRow("battery's range, 2,101 values") << 6 << 700 << 2800 << 0 << 80.0
                                                       << "aircraftDestroyed>=80" << 1200;
        QTest::newRow("battery's range, 100,000 values") << 6 << 1 << 100000 << 0 << 80.0
                                                         << "aircraftDestroyed>=80" << 1200;
        QTest::newRow("aircraft's range downwards, at most") << 3 << 3000 << 1 << 1 << 75.0
                                                             << "aircraftDestroyed<=75" << 3000;
    }
    void answersAsTheBatchProgramOverEveryValue() {
        QFETCH(int, field);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, relation);
        QFETCH(double, target);
        QFETCH(QString, goal);
        QFETCH(int, found);
        GoalWindow* w = openGoal();
        QVERIFY(w);
        child<QComboBox>(w, "goalInput")->setCurrentIndex(field);
        child<QComboBox>(w, "goalRelation")->setCurrentIndex(relation);
        child<QDoubleSpinBox>(w, "goalTarget")->setValue(target);
        child<QSpinBox>(w, "goalFrom")->setValue(from);
        child<QSpinBox>(w, "goalTo")->setValue(to);
        const std::size_t values = static_cast<std::size_t>(std::abs(to - from)) + 1;
        // The answer to this question, not to one asked on the way.
        const QString caption = QStringLiteral("Цель «Самолёт поражён %1 %2 %»")
                                    .arg(relation == 0 ? QStringLiteral("≥") : QStringLiteral("≤"))
                                    .arg(target);
        QTRY_VERIFY2_WITH_TIMEOUT(!w->busy() && w->points().size() == values && w->answer().startsWith(caption),
                                  qPrintable(w->answer()), 120000);
        QCOMPARE(w->study().vary[0].values.front(), from);

        const QJsonObject batch = batchGoal(kFieldNames[static_cast<std::size_t>(field)], from, to, qPrintable(goal));
        QVERIFY2(!batch.isEmpty() && !batch.contains(QStringLiteral("failed")), qPrintable(batch.value(QStringLiteral("failed")).toString()));
        // The same sentence, its decimals as the window's language writes them.
        QString expected = batch.value(QStringLiteral("answer")).toString();
        expected.replace(QRegularExpression(QStringLiteral("(\\d)\\.(\\d)")), QStringLiteral("\\1,\\2"));
        QCOMPARE(w->answer(), expected);
        QCOMPARE(w->foundValue().value_or(-1), found);
        QCOMPARE(batch.value(relation == 0 ? QStringLiteral("smallest") : QStringLiteral("largest")).toInt(), found);
        QJsonArray met;
        for (const auto& [a, b] : w->summary().met) met.append(QJsonArray{a, b});
        QCOMPARE(met, batch.value(QStringLiteral("met")).toArray());
        // The curve may be thinned; the table saved holds every value.
        QVERIFY(child<QChartView>(w, "goalView")->chart()->series().size() >= 1);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("goal.csv"));
        w->exportCsv(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(static_cast<std::size_t>(f.readAll().count('\n')), values + 1);
    }

    // More values than a study may have are refused with the reason, never sampled; a range
    // within the limit is answered again.
    void aRangeBeyondTheLimitIsRefused() {
        GoalWindow* w = openGoal();
        QVERIFY(w);
        child<QComboBox>(w, "goalInput")->setCurrentIndex(6);
        child<QSpinBox>(w, "goalFrom")->setValue(1);
        child<QSpinBox>(w, "goalTo")->setValue(1000001);
        auto* answer = child<QLabel>(w, "goalAnswer");
        QTRY_COMPARE_WITH_TIMEOUT(answer->text(), QStringLiteral("Слишком много значений: 1000001 (можно не больше 1000000). "
                                                                 "Сузьте диапазон."),
                                  60000);
        QVERIFY(!w->busy());
        QVERIFY(w->points().empty());
        QVERIFY(w->answer().isEmpty());
        QVERIFY(!child<QPushButton>(w, "applyButton")->isEnabled());
        child<QSpinBox>(w, "goalTo")->setValue(3000);
        waitForAnswer(w, QStringLiteral("Цель «Самолёт поражён ≥ 90 %»"));
        QCOMPARE(w->points().size(), 3000u);
    }

    // A run that fails outside its points (as out of memory would) shows the error box; the
    // window stays, and answers the next question.
    void aFailedRunShowsTheErrorBoxAndTheWindowCarriesOn() {
        GoalWindow* w = openGoal();
        QVERIFY(w);
        auto* job = w->findChild<BackgroundJob*>();
        QVERIFY(job);
        QSignalSpy ended(job, &BackgroundJob::ended);
        BackgroundJob::failNextRun("Недостаточно памяти");
        const QStringList boxes = texts(closeErrorBoxes([&] {
            child<QDoubleSpinBox>(w, "goalTarget")->setValue(85);
            QVERIFY(ended.wait(60000));
        }));
        QCOMPARE(boxes, QStringList{QStringLiteral("Недостаточно памяти.")});
        QVERIFY(!w->busy());
        QVERIFY(w->isVisible());
        child<QDoubleSpinBox>(w, "goalTarget")->setValue(80);
        waitForAnswer(w, QStringLiteral("Цель «Самолёт поражён ≥ 80 %» достигается"));
    }
};

int main(int argc, char** argv) { return runWindowTests<GoalWindowTest>(argc, argv); }

#include "test_goalwindow.moc"
