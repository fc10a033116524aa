// SPDX-License-Identifier: GPL-3.0-or-later
// Results tied to the inputs they came from, driven as a user would: an edited field or an
// opened scenario greys the list and the charts and names the inputs of the results until
// the next Calculate; every copy, save and picture of results carries those inputs and the
// seed; scenario files get their ".dat" and both dialogs offer the same two filters.

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "ui/app/programtitle.h"
#include "ui/chart/chartwindow.h"
#include "ui/common/fonts.h"
#include "ui/main/comparisonwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/study/studyexport.h"
#include "ui/study/studywindow.h"
#include "windowtesting.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// The window's first inputs, the fixture's seed and the first Calculate, as every caption
// of the main window's results must name them.
const QString kShort = QStringLiteral("200, 2, 3, 1000, 10, 3, 1400; зерно 7, расчёт № 1");
// The seven numbers follow the order of field(0) to field(6), so 1400 belongs to field(6). The
// calculation number counts the Calculates made with one seed, so a test expecting this caption
// must press Calculate exactly once first.
const QString kCaption = QStringLiteral(
    "самолёт: скорость 200, интервал 2, ракет 3, дальность 1000; ЗРУ: интервал 10, ракет 3, дальность 1400; зерно 7, "
    "расчёт № 1");
// The same after a second Calculate: the state carried over, so the seed alone is not enough.
const QString kSecondCaption = QStringLiteral(
    "самолёт: скорость 200, интервал 2, ракет 3, дальность 1000; ЗРУ: интервал 10, ракет 3, дальность 1400; зерно 7, "
    "расчёт № 2");

// A file that can't be opened reads as empty instead of failing, so a polling check can call this
// before the file has been written.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Does `act` to the next file dialog once it is up (Qt's own: native ones are off here).
void onFileDialog(std::function<void(QFileDialog*)> act, bool* done) {
    *done = false;
    // Polling from a timer works even while the dialog runs its own modal event loop inside
    // trigger(). It has to be armed before the action that opens the dialog, and `done` must stay
    // alive until `act` has run, since only the pointer is captured.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act, done] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Another modal widget, or a dialog whose name field can't be found yet, is left alone and
        // looked at again 20 ms later.
        if (!dialog || !dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) return;
        // `done` turns true only after `act` has returned, so a caller waiting on it finds
        // everything `act` stored already in place.
        act(dialog);
        *done = true;
        timer->stop();
        // The timer is still emitting its signal here, so its deletion is put off until control is
        // back in the event loop.
        timer->deleteLater();
    });
    timer->start();
}

}  // namespace

// QObject must stay the first base, as moc requires. The class is defined in a .cpp, so its moc
// output is included at the end of the file, after the definition.
class OutdatedTest : public QObject, MainWindowFixture {
    Q_OBJECT

private:
    // Looked up again at each call and not kept in a member, because init() opens the window anew
    // for each test and data row.
    QLabel* outdatedLine() const { return child<QLabel>(form.get(), "OutdatedLine"); }
    QWidget* uncountedBar() const { return child<QWidget>(form.get(), "UncountedBar"); }

    // Everything that shows the results is current, or marked as belonging to other inputs.
    void verifyMarked(bool outdated) {
        QCOMPARE(form->resultsOutdated(), outdated);
        QCOMPARE(outdatedLine()->isVisible(), outdated);
        // This bar and the outdated line are never visible together: one appears exactly when the
        // other goes.
        QCOMPARE(uncountedBar()->isVisible(), !outdated);
        QCOMPARE(form->chart().dimmed(), outdated);
        QCOMPARE(resultsList()->count(), 18);  // the lines stay, only greyed
        // An item without a colour of its own has a NoBrush foreground; any other style means the
        // line has been greyed. Each line is checked, so a partly greyed list fails.
        for (int i = 0; i < resultsList()->count(); ++i)
            QCOMPARE(resultsList()->item(i)->foreground().style() != Qt::NoBrush, outdated);
        // The chart and comparison windows are checked only if they exist. A test that wants them
        // covered has to open them before calling this.
        if (ChartWindow* large = form->chartWindow()) QCOMPARE(large->outdated(), outdated);
        if (ComparisonWindow* c = form->comparisonWindow())
            QCOMPARE(child<QTableWidget>(c, "comparisonTable")->isEnabled(), !outdated);
    }

private slots:
    // Qt Test runs init() and cleanup() around each data row too, so calculation numbers start
    // again from 1 in each row.
    void init() { open(true); }
    void cleanup() { close(); }

    // The four rows pair each way of changing the fields with one that ends on the same texts.
    // What counts is whether the texts differ from those of the results, not whether an edit or an
    // open took place.
    void editOrOpenedScenarioMarksResultsUntilCalculate_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("outdated");
        QTest::newRow("a field edited") << "edit" << true;
        QTest::newRow("an edit undone to the same text") << "undo" << false;
        QTest::newRow("a scenario opened") << "open" << true;
        QTest::newRow("a scenario of the same texts opened") << "same" << false;
    }

    void editOrOpenedScenarioMarksResultsUntilCalculate() {
        QFETCH(QString, how);
        QFETCH(bool, outdated);
        // There must be results before anything can go out of date, and both extra windows are
        // opened now so that verifyMarked() covers them later.
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        action("ChartWindowItem")->trigger();
        action("ComparisonAction")->trigger();
        verifyMarked(false);
        QVERIFY(!outdatedLine()->isVisible());
        QCOMPARE(form->chartWindow()->inputsCaption(), kCaption);

        QTemporaryDir dir;
        if (how == u"edit" || how == u"undo") {
            setField(field(6), QStringLiteral("1500"));
            if (how == u"undo") {
                // The marks have to appear in between. Without this check the row would also pass
                // if an edit never marked anything.
                QVERIFY(form->resultsOutdated());
                setField(field(6), QStringLiteral("1400"));  // typed back as it was
            }
        } else {
            const QString path = dir.filePath(QStringLiteral("other.dat"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One value per line in field order. The second text repeats the inputs of the
            // results, 200 to 1400, so opening it must leave them current.
            f.write(how == u"open" ? "150\n3\n2\n1200\n6\n2\n1100\n" : "200\n2\n3\n1000\n10\n3\n1400\n");
            // Closing flushes the text to disk before the window reads the file.
            f.close();
            bool answered = false;
            // Armed before the trigger, because the dialog may hold up trigger() until it is
            // answered.
            answerFileDialog(path, &answered);
            action("OpenScenarioItem")->trigger();
            QTRY_VERIFY(answered);
            // The dialog must be gone before the fields are read.
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(field(0)->text(), QString::fromLatin1(how == u"open" ? "150" : "200"));
        }
        QApplication::processEvents();
        verifyMarked(outdated);
        // The "undo" and "same" rows end here: their results are still current, so there is no
        // outdated text to compare.
        if (!outdated) return;
        QCOMPARE(outdatedLine()->text(), QStringLiteral("Результаты устарели: они для %1. Нажмите «Вычислить».").arg(kShort));
        QCOMPARE(outdatedLine()->toolTip(), QStringLiteral("Результаты получены для исходных данных: %1.").arg(kCaption));
        // The large chart still names the inputs of its bars, not the fields'.
        QCOMPARE(form->chartWindow()->inputsCaption(), kCaption);
        QVERIFY(child<QLabel>(form->comparisonWindow(), "comparisonHeading")->text().contains(kCaption));
        // The client area keeps its size: the line takes the place of the uncounted one.
        QCOMPARE(form->centralWidget()->size(), QSize(693, 436));
        // The picture is taken from the screen itself, so the other two windows are hidden first
        // to keep them from covering this one. They are only hidden, not closed, and the checks
        // after the next Calculate still use them.
        if (how == u"edit" && QGuiApplication::platformName() == u"xcb") {
            form->chartWindow()->hide();
            form->comparisonWindow()->hide();
            form->activateWindow();
            QTest::qWait(500);  // the 3D chart's faded frame
            QDir().mkpath(QStringLiteral(AIRDUEL_SCREENSHOTS));
            const QRect frame = form->frameGeometry();
            // Window 0 stands for the whole screen. Cutting out frameGeometry() brings in the
            // title bar and borders, which grabbing the widget alone would leave out.
            const QPixmap shot = form->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
            QVERIFY(shot.save(QStringLiteral(AIRDUEL_SCREENSHOTS "/out-of-date.png")));
        }

        // The next Calculate clears every mark and names the new inputs.
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        verifyMarked(false);
        QVERIFY(form->chartWindow()->inputsCaption() != kCaption);
    }

    void copiesAndSavesCarryTheInputsOfTheResults() {
        // Two Calculates with the same seed: the copies must tell which one they are.
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        // Taken before the edit, so the comparison below also shows that editing leaves the text
        // of the lines as it was.
        const QStringList lines = listLines(resultsList());
        // Edited afterwards: what is copied or saved still names the inputs of the results.
        setField(field(0), QStringLiteral("300"));
        QVERIFY(form->resultsOutdated());

        action("CopyAllItem")->trigger();
        // The copied text is the seven inputs, the seed line, a blank line and then the result
        // lines, with a newline after the last one too.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Скорость самолета: 200\n"
                                "Интервал м/у пусками ракет самолета: 2\n"
                                "Кол-во ракет в боекомплекте самолета: 3\n"
                                "Мак. дальность полета ракеты самолета: 1000\n"
                                "Интервал м/у пусками ракет ЗРУ: 10\n"
                                "Кол-во ракет в боекомплекте ЗРУ: 3\n"
                                "Мак. дальность полета ракеты ЗРУ: 1400\n"
                                "Зерно генератора случайных чисел: 7; расчёт № 2 с этим зерном\n\n") +
                     lines.join(u'\n') + u'\n');

        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("results.csv"));
        bool answered = false;
        answerFileDialog(csv, &answered);
        action("SaveCsvItem")->trigger();
        QTRY_VERIFY(answered);
        QTRY_VERIFY(QFile::exists(csv));
        const QList<QByteArray> rows = readAll(csv).split('\n');
        // A header, 12 data rows and the empty piece that split() leaves after the final newline
        // make 14, which is why the loop below stops before index 13.
        QCOMPARE(rows.size(), 14);
        QCOMPARE(rows[0], QByteArray("series,trials,outcome,count,percent,ci95low,ci95high,aircraftSpeed,"
                                     "aircraftLaunchInterval,aircraftMissileCount,aircraftMissileRange,"
                                     "batteryLaunchInterval,batteryMissileCount,batteryMissileRange,seed,calculation"));
        // Each row ends with the seven inputs, then seed 7 and calculation 2. The 300 typed into
        // field(0) must not show up in place of 200.
        for (int i = 1; i < 13; ++i) QVERIFY2(rows[i].endsWith(",200,2,3,1000,10,3,1400,7,2"), rows[i].constData());

        // The report: the inputs of the results, not the edited field.
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        answerFileDialog(pdf, &answered);
        action("SaveReportItem")->trigger();
        QTRY_VERIFY(answered);
        QTRY_VERIFY(QFile::exists(pdf));
        const QString text = pdfText(pdf);
        // Finding 200 and not finding 300 are both needed: the first alone would pass if the
        // report listed the edited value as well. left(2000) only shortens the failure message.
        QVERIFY2(text.contains(QStringLiteral("Скорость самолета 200")), qPrintable(text.left(2000)));
        QVERIFY2(!text.contains(QStringLiteral("Скорость самолета 300")), qPrintable(text.left(2000)));
        QVERIFY2(text.contains(QStringLiteral("Зерно генератора случайных чисел: 7; расчёт № 2 с этим зерном")),
                 qPrintable(text.left(2000)));
        // The large chart on its page names them too.
        QVERIFY2(text.contains(kSecondCaption), qPrintable(text));
    }

    void studyPicturesAndTableCarryTheScenarioAndSeed() {
        StudyWindow* study = openFromMenu<StudyWindow>("StudyAction");
        QVERIFY(study);
        setRange(study, "first", 100, 300, 100);
        setSpin(child<QSpinBox>(study, "trials"), 200);
        QPushButton* build = child<QPushButton>(study, "buildButton");
        QTest::mouseClick(build, Qt::LeftButton);
        // Both conditions matter: running() alone can also be false before any points exist.
        QTRY_VERIFY_WITH_TIMEOUT(!study->running() && !study->points().empty(), 60000);
        // The seed is read from the finished study instead of assuming the fixture's 7. The
        // caption built from it has no calculation number, unlike those of the main window.
        const QString seed = QString::number(study->study().seed);
        const QString caption =
            QStringLiteral("Сценарий исследования — самолёт: скорость 200, интервал 2, ракет 3, дальность 1000; ЗРУ: "
                           "интервал 10, ракет 3, дальность 1400; зерно %1")
                .arg(seed);
        QTemporaryDir dir;
        const struct {
            const char* button;
            const char* file;
        } saves[] = {{"pngButton", "study.png"}, {"svgButton", "study.svg"}, {"csvButton", "study.csv"}};
        for (const auto& s : saves) {
            bool answered = false;
            answerFileDialog(dir.filePath(QString::fromLatin1(s.file)), &answered);
            QTest::mouseClick(child<QPushButton>(study, s.button), Qt::LeftButton);
            QTRY_VERIFY(answered);
            QTRY_VERIFY(QFile::exists(dir.filePath(QString::fromLatin1(s.file))));
        }
        const QImage png(dir.filePath(QStringLiteral("study.png")));
        // The caption is also stored as a text entry in the PNG, so it can be compared exactly
        // without reading pixels.
        QCOMPARE(png.text(QStringLiteral("Description")), caption);
        // The caption strip lies beneath the view.
        QVERIFY(png.height() > study->currentView()->height());
        const QString svg = QString::fromUtf8(readAll(dir.filePath(QStringLiteral("study.svg"))));
        QVERIFY2(svg.contains(QStringLiteral("<desc>%1</desc>").arg(caption)), qPrintable(svg.left(600)));
        const QList<QByteArray> rows = readAll(dir.filePath(QStringLiteral("study.csv"))).split('\n');
        // More than two pieces means a header, at least one data row and whatever follows it, so
        // rows[1] below is real data. A header with just its newline would split into two.
        QVERIFY(rows.size() > 2);
        QVERIFY2(rows[0].endsWith(",error,baseAircraftSpeed,baseAircraftLaunchInterval,baseAircraftMissileCount,"
                                  "baseAircraftMissileRange,baseBatteryLaunchInterval,baseBatteryMissileCount,"
                                  "baseBatteryMissileRange,seed"),
                 rows[0].constData());
        // The row closes with the seven base inputs and the study's seed, with no calculation
        // column after it.
        QVERIFY2(rows[1].endsWith(",200,2,3,1000,10,3,1400," + seed.toLatin1()), rows[1].constData());
        study->close();
    }

    // Only a name without any suffix is completed: "scen1" becomes "scen1.dat", while "scen3.txt"
    // stays as typed.
    void scenarioSaveAddsDat_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "scen1" << "scen1.dat";
        QTest::newRow(".dat kept") << "scen2.dat" << "scen2.dat";
        QTest::newRow("another suffix kept") << "scen3.txt" << "scen3.txt";
    }

    void scenarioSaveAddsDat() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir dir;
        bool answered = false;
        answerFileDialog(dir.filePath(typed), &answered);
        action("SaveScenarioItem")->trigger();
        QTRY_VERIFY(answered);
        // Polled, since a file not yet written reads as empty and simply doesn't match. Lines end
        // in CR LF, the last one included.
        QTRY_COMPARE(readAll(dir.filePath(written)), QByteArray("200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n"));
        // Exactly one file may be left, which rules out a stray "scen1" beside "scen1.dat" or an
        // extra "scen3.txt.dat".
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    }

    void scenarioDialogsOfferDatThenAllFiles() {
        for (const char* item : {"OpenScenarioItem", "SaveScenarioItem"}) {
            // Declared inside the loop so that the filters of the open dialog can't pass for those
            // of the save dialog.
            QStringList filters;
            bool seen = false;
            onFileDialog(
                [&filters](QFileDialog* d) {
                    // The filters are copied out while the dialog is still alive; rejecting it
                    // then ends the action with no file chosen.
                    filters = d->nameFilters();
                    d->reject();
                },
                &seen);
            action(item)->trigger();
            QTRY_VERIFY(seen);
            // The order is part of the check, as a file dialog starts on its first filter unless
            // told otherwise.
            QCOMPARE(filters, (QStringList{"Сценарии (*.dat)", "Все файлы (*)"}));
        }
    }
};

int main(int argc, char** argv) { return runWindowTests<OutdatedTest>(argc, argv); }

#include "test_outdated.moc"
