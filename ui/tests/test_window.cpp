// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a user would: menu, keyboard, typing, clicks, the error box,
// file dialogs, the clipboard.

#include <sys/stat.h>

#include <QAccessible>
#include <QAbstractAxis>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QScrollBar>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "airduel/version.h"
#include "handoff/viewerlaunch.h"
#include "measures/outcomes.h"
#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "qtshared/languagechoice.h"
#include "qtshared/testing/contrast.h"
#include "qtshared/testing/errorboxes.h"
#include "report/percent.h"
#include "report/reportlines.h"
#include "report/seriessizes.h"
#include "sim/random.h"
#include "sim/trials.h"
#include "tests/runprogram.h"
#include "ui/app/aboutwindow.h"
#include "ui/app/datafolder.h"
#include "ui/app/programtitle.h"
#include "ui/app/taskwindow.h"
#include "ui/chart/chartwindow.h"
#include "ui/common/fonts.h"
#include "ui/main/comparisonwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/study/convergencewindow.h"
#include "ui/sensitivity/sensitivitywindow.h"
#include "ui/study/studywindow.h"
#include "windowtesting.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// Runs `action`, which is expected to open the error box; the first box it opened (empty
// when there was none).
SeenBox closeErrorBox(const std::function<void()>& action) { return closeErrorBoxes(action).value(0); }

// Cuts the window out of the screen instead of rendering the widget, so the picture also shows its
// title bar, the native 3D chart and whatever lies on top of it. The window must therefore be
// visible and uncovered. A failed save marks the test as failed but returns only from this helper,
// and the caller runs on.
void saveScreenshot(QWidget* window, const QString& name) {
    QDir().mkpath(QStringLiteral(AIRDUEL_SCREENSHOTS));
    QApplication::processEvents();
    QTest::qWait(300);  // let the 3D chart render a frame
    // The frame rectangle is in screen coordinates and includes the window manager's border. That
    // matches the grab below, where window id 0 stands for the whole screen.
    const QRect frame = window->frameGeometry();
    const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY(shot.save(QStringLiteral(AIRDUEL_SCREENSHOTS "/%1.png").arg(name)));
}

// Given to the form in place of a real launcher: it starts no process and keeps each request in
// order, so a test can count the presses that got through and compare program, arguments and
// folder. The form gets a plain pointer, so the recorder must exist for as long as buttons are
// pressed.
struct RecordingLauncher : ViewerLauncher {
    QList<LaunchRequest> requests;
    void launch(const LaunchRequest& r) override { requests << r; }
};

// A file that cannot be opened gives the text <missing>, so a comparison tells it apart from a
// file that exists but is empty. It also lets a test poll for a file that another process has yet
// to write.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs the test body with a temporary current folder, restoring the old one afterwards.
struct InTemporaryFolder {
    // The order of the members matters. The temporary folder is made and the old current folder
    // noted before the constructor's body changes folder. The destructor's body runs before the
    // members are destroyed, so the process has left the folder by the time QTemporaryDir removes
    // it.
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    InTemporaryFolder() { QDir::setCurrent(dir.path()); }
    ~InTemporaryFolder() { QDir::setCurrent(previous); }
};

// Sets an environment variable for the guard's lifetime.
struct EnvGuard {
    // The pointer is kept, not the characters, so the name must outlive the guard; the tests pass
    // string literals.
    const char* name;
    QByteArray previous;
    // qgetenv gives an empty array both for an unset variable and for one set to nothing. This
    // flag keeps the two apart, so the destructor can remove a variable that was not there before.
    bool wasSet;
    // Members are initialised in the order of their declaration and before the body runs, so the
    // old value and the flag are read before qputenv overwrites them.
    EnvGuard(const char* n, const QByteArray& value) : name(n), previous(qgetenv(n)), wasSet(qEnvironmentVariableIsSet(n)) {
        qputenv(name, value);
    }
    ~EnvGuard() {
        if (wasSet) {
            qputenv(name, previous);
        } else {
            qunsetenv(name);
        }
    }
};

// Replaces the file's whole content. The permissions are applied after closing and replace the
// full set of bits, so a script can end up readable and executable but not writable. The empty
// default leaves the bits the system gave the new file. As with other helpers here, a failed
// QVERIFY leaves only this function.
void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {}) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    if (permissions) f.setPermissions(permissions);
}

// The batch program's standard output with `arguments`, in the C locale.
QByteArray runBatchProgram(const std::vector<std::string>& arguments) {
    // The batch program would otherwise take its language from the environment of the test run,
    // and its output is compared with the window's byte by byte or line by line.
    RunOptions options;
    options.set = {{"LC_ALL", "C"}};
    const ProgramRun run = runProgram(AIRDUEL_CLI, arguments, options);
    // A failed run becomes text that carries the program's error output, so the comparison in the
    // calling test fails and shows why, with no separate status to check.
    if (run.status != 0) return QByteArray("<failed: ") + QByteArray::fromStdString(run.err) + ">";
    return QByteArray::fromStdString(run.out);
}

// Every text the main window shows, the shared part plus the results' own items and context
// menu, which live only while shown.
std::map<QString, QString> shownTexts(QMainWindow& window) {
    // The call needs its qualifier: unqualified, the name would find this function first and call
    // itself. The window must hold ListBox1 and both results actions, since the pointers found
    // below are used without a check.
    std::map<QString, QString> out = testing::shownTexts(window);
    // Keys are built from object names, not from the texts, so maps taken before and after a
    // language switch can be compared key by key. The prefixes keep these entries apart from
    // shared ones of the same name.
    for (QAction* a : window.findChild<QListWidget*>(QStringLiteral("ListBox1"))->actions())
        out[QStringLiteral("list ") + a->objectName()] = a->text();
    for (const char* name : {"CopyAllItem", "SaveCsvItem"})
        out[QStringLiteral("results menu ") + QLatin1String(name)] = window.findChild<QAction*>(QLatin1String(name))->text();
    return out;
}


}  // namespace

// Each private slot is one test with a window of its own, because Qt Test calls init() before and
// cleanup() after every slot. The fixture supplies that window as form, along with the field,
// caption, action and menu lookups. Its generator runs from seed 7, which is why the expected
// results below are worked out for 7. The splash is still up when a test begins, so tests that use
// the covered controls call startCalculating() first.
class WindowTest : public QObject, MainWindowFixture {
    Q_OBJECT

private:
    // Uncovers the form through the same menu action a user would choose, then handles pending
    // events so that the controls are shown and laid out before the test goes on. Calling it again
    // on an uncovered form does no harm.
    void startCalculating() {
        action("N2")->trigger();
        QApplication::processEvents();
    }
    QWidget* splashPanel() const { return child<QWidget>(form.get(), "Panel1"); }
    QLabel* label(const char* name) const { return child<QLabel>(form.get(), name); }

private slots:
    void init() { open(false); }
    void cleanup() { close(); }

    // Checks the covered state from four sides: geometry, mouse, focus and the picture's pixels.
    // Then it uncovers the form twice to show that the second call leaves it uncovered.
    void splashCoversEverythingUntilStarted() {
        QVERIFY(splashPanel()->isVisible());
        QCOMPARE(splashPanel()->geometry(), QRect(0, 0, 693, 436));
        QVERIFY(!chartWidget()->isVisible());  // the native chart window would show through
        // A click where the Calculate button lies reaches the splash, not the button.
        QTest::mouseClick(form->centralWidget()->childAt(200, 160), Qt::LeftButton);
        // The point (200, 160) lies in the button's rectangle, which starts at (193, 152) and is
        // 80 by 25. A click that got through would have put 18 lines in this list.
        QCOMPARE(resultsList()->count(), 0);
        QCOMPARE(form->focusWidget(), field(3));
        // The picture itself covers the panel: the sky, not the silver background, at the top.
        QCOMPARE(QImage(QStringLiteral(":/airduel/splash/splash.jpg")).size(), QSize(1024, 768));
        // grab() renders the panel itself, so the colour check does not depend on what else is on
        // the screen or on the platform in use.
        const QImage panel = splashPanel()->grab().toImage();
        const QColor sky = panel.pixelColor(20, 20);
        // Silver has equal parts of red and blue, so a margin of 40 cannot come from the plain
        // background. It asks for a clearly blue pixel without fixing its exact shade.
        QVERIFY2(sky.blue() > sky.red() + 40, qPrintable(sky.name()));
        // Screen pictures are taken under X11 only, while the checks of each test run on every
        // platform.
        if (QGuiApplication::platformName() == u"xcb") saveScreenshot(form.get(), QStringLiteral("splash"));
        startCalculating();
        QVERIFY(!splashPanel()->isVisible());
        QVERIFY(chartWidget()->isVisible());
        startCalculating();  // choosing it again changes nothing
        QVERIFY(!splashPanel()->isVisible());
    }

    void layoutAndCaptions() {
        QCOMPARE(form->centralWidget()->size(), QSize(693, 436));
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form->windowTitle(), QStringLiteral("  Имитация модели отражения воздушной атаки батареей ПВО"));
        // Positions are compared to the pixel because the form is a fixed design placed by hand,
        // not by a layout. The coordinates are those of each widget's parent.
        const std::pair<const char*, QRect> places[] = {
            {"LabeledEdit1", {19, 35, 146, 15}}, {"LabeledEdit4", {19, 155, 146, 15}},
            {"LabeledEdit7", {196, 115, 145, 16}}, {"SpeedButton1", {193, 152, 80, 25}},
            {"SpeedButton2", {289, 152, 96, 25}}, {"Chart1", {456, 8, 225, 169}},
            {"ListBox1", {8, 194, 677, 235}}, {"Shape2", {7, 193, 679, 237}},
        };
        for (const auto& [name, rect] : places) {
            auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
            // The macro leaves the test when the widget is missing, so the next line does not
            // follow a null pointer, and the name tells which one it was.
            QVERIFY2(w, name);
            QCOMPARE(w->geometry(), rect);
        }
        verifyEveryPartNamed(form->centralWidget());
        // The starting texts in the order of the field index, which is also the order of the
        // numbers in Scenario, in config.dat and in the CSV columns.
        const QStringList initial = {"200", "2", "3", "1000", "10", "3", "1400"};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(field(i)->text(), initial[i]);
            QCOMPARE(caption(i)->y(), field(i)->y() - 16);
            // The buddy ties a caption to its input, so a caption's mnemonic or a screen reader
            // leads to the right field.
            QCOMPARE(caption(i)->buddy(), field(i));
        }
        QCOMPARE(label("Label2")->text(), QStringLiteral("- 800"));
        QCOMPARE(calculateButton()->text(), QStringLiteral("Вычислить"));
        // A button without focus leaves the keyboard where it was when clicked, and the Tab order
        // test relies on it being skipped.
        QCOMPARE(calculateButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(action("N2")->text(), QStringLiteral("Начать вычисления"));
        QCOMPARE(action("N5")->text(), QStringLiteral("Задание на выполнение КП"));
    }

    // Compares a real press of the button with results worked out separately from the same seed
    // and inputs, both in the list and in each of the three series of bars.
    void calculateFillsListAndChart() {
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        // The last argument is the decimal symbol. It is given here because the lines hold
        // formatted numbers, and the locale test repeats this comparison with a comma.
        const Expected e = expectedFor(7, Scenario{200, 2, 3, 1000, 10, 3, 1400}, QStringLiteral("."));
        QCOMPARE(listLines(resultsList()), e.lines);
        for (int k = 0; k < 3; ++k) QCOMPARE(form->chart().bars(k), e.bars[k]);
        QVERIFY(resultsList()->item(3)->toolTip().startsWith(QStringLiteral("95 % доверительный интервал: ")));
        QCOMPARE(resultsList()->item(0)->toolTip(), QString());
        if (QGuiApplication::platformName() == u"xcb") saveScreenshot(form.get(), QStringLiteral("main"));

        // A second press replaces everything; the state carries on, so compare with the
        // continued sequence.
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        // 18 and not 36: the old lines are replaced, not added to. The same goes for the bars,
        // four to a series and not eight.
        QCOMPARE(resultsList()->count(), 18);
        for (int k = 0; k < 3; ++k) QCOMPARE(form->chart().bars(k).size(), 4);
    }

    // Each text is a spelling the number reader accepts: leading spaces, a plus sign and a dollar
    // sign for hexadecimal. $3E8 is 3 × 256 + 14 × 16 + 8 = 1000, so the run must equal one with
    // plain decimal inputs.
    void typedInputsAreRead() {
        startCalculating();
        const QStringList texts = {"300", "  2", "+3", "$3E8", "10", "3", "1400"};
        for (int i = 0; i < 7; ++i) setField(field(i), texts[i]);
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        // Checked apart from the results, so a wrong reading shows up as the number stored and not
        // just as different statistics.
        QCOMPARE(form->scenario().values(), (std::array<std::int32_t, 7>{300, 2, 3, 1000, 10, 3, 1400}));
        QCOMPARE(listLines(resultsList()),
                 expectedFor(7, Scenario{300, 2, 3, 1000, 10, 3, 1400}, QStringLiteral(".")).lines);
    }

    // A malformed field stops the press before anything on show is touched. The list and one
    // series of bars are noted beforehand and compared afterwards.
    void invalidTextShowsErrorBoxAndKeepsResults() {
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        const QStringList before = listLines(resultsList());
        const QList<double> bars = form->chart().bars(1);
        setField(field(2), QStringLiteral("abc"));
        // A second bad field shows that reading goes in field order and stops at the first error:
        // the box names abc and says nothing of xyz.
        setField(field(5), QStringLiteral("xyz"));
        // The box is modal and would hold up the click until someone answers it, so the click is
        // passed as an action to the helper that closes the box and reports what it said.
        const SeenBox box = closeErrorBox([&] { QTest::mouseClick(calculateButton(), Qt::LeftButton); });
        QCOMPARE(box.text, QStringLiteral("'abc' is not a valid integer value."));
        QCOMPARE(box.title, programTitle());
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.format, Qt::PlainText);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(listLines(resultsList()), before);
        QCOMPARE(form->chart().bars(1), bars);
        // The fields before the invalid one were stored.
        QCOMPARE(form->scenario().aircraftMissileCount, 3);
    }

    // A speed of 0 is a well-formed integer, so it passes the field check and fails later, in the
    // calculation. By then the old results have been cleared, so the list and all three series end
    // up empty, in contrast to a malformed field, which keeps them.
    void errorInsideASeriesClearsAndStops() {
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        setField(field(0), QStringLiteral("0"));
        const SeenBox box = closeErrorBox([&] { QTest::mouseClick(calculateButton(), Qt::LeftButton); });
        QCOMPARE(box.text, QStringLiteral("Floating point division by zero."));
        QCOMPARE(resultsList()->count(), 0);
        for (int k = 0; k < 3; ++k) QVERIFY(form->chart().bars(k).isEmpty());
        // The program goes on.
        setField(field(0), QStringLiteral("200"));
        // A full set of 18 lines after the error shows that the failed press left nothing behind
        // that blocks the next one.
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        QCOMPARE(resultsList()->count(), 18);
    }

    // The missile count is checked before the results are cleared. 1001 is a valid integer, yet
    // the press is refused and the earlier lines stay, unlike the zero speed above, which is
    // noticed too late for that.
    void moreThanAThousandMissilesIsRefusedBeforeClearing() {
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        const QStringList before = listLines(resultsList());
        setField(field(5), QStringLiteral("1001"));
        const SeenBox box = closeErrorBox([&] { QTest::mouseClick(calculateButton(), Qt::LeftButton); });
        QVERIFY(box.text.contains(QStringLiteral("1001")));
        QCOMPARE(listLines(resultsList()), before);
    }

    void enterRunsNothing() {
        startCalculating();
        field(3)->setFocus();
        // Return and the keypad's Enter are two different keys in Qt, so both are tried.
        QTest::keyClick(field(3), Qt::Key_Return);
        QTest::keyClick(field(3), Qt::Key_Enter);
        QCOMPARE(resultsList()->count(), 0);
    }

    void tabOrderFollowsTheFields() {
        // The widgets the Tab key visits, in order: the focus chain, skipping what takes no
        // keyboard focus (the window may not be active under a display without a window
        // manager, so follow the chain Tab follows rather than pressing it).
        startCalculating();
        // Follows the focus chain from one widget to the next Tab stop. The chain is a ring, so
        // the test against the starting widget ends the loop when nothing else qualifies.
        // Visibility is asked relative to the form, which does not depend on the form itself being
        // on screen.
        auto nextTabStop = [this](QWidget* from) {
            QWidget* w = from->nextInFocusChain();
            while (w != from && !((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(form.get()) && w->isEnabled()))
                w = w->nextInFocusChain();
            return w;
        };
        // Eight stops that come back to field 3, where the walk began, so the list also proves
        // that the ring has no further stop, such as one of the buttons.
        const QList<QWidget*> expected = {field(2), field(1), field(0),
                                          field(5), field(4), field(6),
                                          resultsList(), field(3)};
        QWidget* at = field(3);
        for (QWidget* next : expected) {
            at = nextTabStop(at);
            QCOMPARE(at, next);
        }
    }

    // Close shares of one outcome (85.75, 86.875, 84.2) would put their marks over each other.
    void chartMarksNeverCoverEachOther() {
        // The same numbers the form starts with, set explicitly because this test depends on them:
        // its shares lie close enough together for marks to collide.
        const QStringList close = {"200", "2", "3", "1000", "10", "3", "1400"};
        for (int i = 0; i < 7; ++i) setField(field(i), close[i]);
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        const QList<QRectF> marks = form->chart().markBoxes();
        // Three series of four bars give 12 marks, and the loops below compare each of the 66
        // pairs once.
        QCOMPARE(marks.size(), 12);
        for (qsizetype i = 0; i < marks.size(); ++i)
            for (qsizetype j = i + 1; j < marks.size(); ++j) {
                const QRectF both = marks[i].intersected(marks[j]);
                // Marks that merely touch are allowed. Two rectangles cover each other only where
                // the shared part has both width and height, so one of them being zero is enough,
                // and the small tolerance absorbs floating point rounding.
                QVERIFY2(both.width() <= 1e-9 || both.height() <= 1e-9, qPrintable(QStringLiteral("marks %1 and %2").arg(i).arg(j)));
            }
    }

    void decimalSymbolFollowsTheLocale() {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // QLocale::setDefault changes the default but tells no widget about it. The event is sent
        // by hand so that the window learns of the change as it would from the system.
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(form.get(), &change);
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        QCOMPARE(listLines(resultsList()),
                 expectedFor(7, Scenario{200, 2, 3, 1000, 10, 3, 1400}, QStringLiteral(",")).lines);
        // Just the first line of the tooltip is searched: a comma in the prose of later lines
        // would satisfy the check without showing anything about the number.
        QVERIFY(resultsList()->item(3)->toolTip().section(u'\n', 0, 0).contains(u','));  // the interval's line
        QCOMPARE(barMark(37.5, QLocale()), QStringLiteral("37,5"));
    }

    void accessibleNames() {
        // An object without an accessibility interface gives an empty name, which fails the
        // comparisons below instead of following a null pointer.
        auto name = [](QObject* o) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
            return a ? a->text(QAccessible::Name) : QString();
        };
        // Each field by its input's caption, also its tooltip: it names the side, which the
        // form's label above leaves to the group's heading.
        const std::pair<int, const char*> fields[] = {{0, "Скорость самолета"},
                                                      {1, "Интервал м/у пусками ракет самолета"},
                                                      {2, "Кол-во ракет в боекомплекте самолета"},
                                                      {4, "Интервал м/у пусками ракет ЗРУ"},
                                                      {5, "Кол-во ракет в боекомплекте ЗРУ"},
                                                      {6, "Мак. дальность полета ракеты ЗРУ"}};
        // One text serves as both the name a screen reader speaks and the tooltip, so each field
        // is checked for both.
        for (const auto& [i, caption] : fields) {
            QCOMPARE(name(field(i)), QString::fromUtf8(caption));
            QCOMPARE(field(i)->toolTip(), QString::fromUtf8(caption));
        }
        // The visible caption is the shorter one: it lacks the word for the aircraft that the
        // accessible name of the same field carries.
        QCOMPARE(this->caption(1)->text(), QStringLiteral("Интервал м/у пусками ракет"));
        QCOMPARE(this->caption(6)->text(), QStringLiteral("Мак-ая дальность полета рак."));
        QCOMPARE(name(resultsList()), QStringLiteral("Результаты испытаний"));
        QCOMPARE(name(modelButton()), QStringLiteral("3D модель"));
        QVERIFY(!name(child<QWidget>(form.get(), "Image1")).isEmpty());
    }

    void titleFromProgramFileName() {
        // The folder goes, as does everything from the first dot, and the letters after the first
        // become small: SIMULATOR.EXE gives Simulator and AirDuel.Tool.bin gives Airduel. The
        // first letter keeps its case, so airduel stays as it is.
        const std::pair<const char*, const char*> cases[] = {
            {"/usr/bin/airduel", "airduel"}, {"C:/x/SIMULATOR.EXE", "Simulator"}, {"AirDuel.Tool.bin", "Airduel"},
        };
        for (auto [path, title] : cases)
            QCOMPARE(titleFromFileName(QString::fromLatin1(path)), QString::fromLatin1(title));
    }

    void helpWindowsOpenModallyAndKeepTheirState() {
        // Both windows are locals with the form as their parent. They are destroyed at the end of
        // the test, while the form still exists, and so leave its list of children before the form
        // could try to delete them.
        TaskWindow task(form.get());
        AboutWindow about(form.get());
        form->setHelpWindows(&task, &about);
        QCOMPARE(task.windowTitle(), QStringLiteral("Задание на выполнение КП"));
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(task.size(), QSize(456, 295));
        QCOMPARE(about.size(), QSize(389, 201));
        QCOMPARE(TaskWindow::taskLines().size(), 26);
        QCOMPARE(TaskWindow::taskLines().first(),
                 QStringLiteral("     Реализация модели отражения воздушной атаки ракетной батареи ПВО."));
        QCOMPARE(about.modelNote->text(), QStringLiteral("Для наглядного изображения испытания была создана 3D модель с "
                                                      "использование технологии OpenGL."));

        // The task window: modal, its text cannot be changed, and it keeps its scroll position.
        QWidget* modal = nullptr;
        int scrolledTo = -1;
        // Armed before the menu action, because a modal window runs an event loop of its own and
        // the test body cannot act while it is open. The timer fires inside that loop, notes which
        // window is modal, tries to edit, scrolls and closes it.
        QTimer::singleShot(50, [&] {
            modal = QApplication::activeModalWidget();
            const QString before = task.taskText->toPlainText();
            QTest::keyClicks(task.taskText, QStringLiteral("abc"));
            QTest::keyClick(task.taskText, Qt::Key_Delete);
            QCOMPARE(task.taskText->toPlainText(), before);
            QScrollBar* bar = task.taskText->verticalScrollBar();
            bar->setValue(bar->maximum());
            scrolledTo = bar->value();
            task.close();
        });
        action("N5")->trigger();  // queued: returns at once, the window opens from the event loop
        QVERIFY(!modal);
        QTRY_VERIFY(modal != nullptr);
        QCOMPARE(modal, &task);
        // Waits until the window is really gone, so that the second opening below is a new one and
        // not the tail of the first.
        QTRY_VERIFY(!task.isVisible());
        // The text must be longer than the window. If the bar could not move, both positions would
        // be 0 and the comparison after reopening would prove nothing.
        QVERIFY(scrolledTo > 0);

        // -1 means not read yet: 0 is a possible scroll position and could not be told apart from
        // no answer.
        int scrollOnReopen = -1;
        QTimer::singleShot(50, [&] {
            scrollOnReopen = task.taskText->verticalScrollBar()->value();
            task.close();
        });
        action("N5")->trigger();
        QTRY_VERIFY(scrollOnReopen >= 0);
        QCOMPARE(scrollOnReopen, scrolledTo);

        // The About window closes on its button.
        modal = nullptr;
        QTimer::singleShot(50, [&] {
            modal = QApplication::activeModalWidget();
            QTest::mouseClick(about.closeButton, Qt::LeftButton);
        });
        action("N6")->trigger();
        QTRY_VERIFY(modal != nullptr);
        QCOMPARE(modal, &about);
        QTRY_VERIFY(!about.isVisible());
    }

    // The file holds the seven field texts as typed, each followed by CR LF, and the viewer is
    // asked for once per press. The recorder shows what would have been started, with the current
    // folder as working directory.
    void modelButtonWritesConfigAndRequestsTheViewer() {
        InTemporaryFolder folder;
        RecordingLauncher launcher;
        form->setViewerLauncher(&launcher);
        startCalculating();
        // Works before any Calculate, and does not read the fields as numbers.
        QTest::mouseClick(modelButton(), Qt::LeftButton);
        QCOMPARE(readAll(QStringLiteral("config.dat")),
                 QByteArray("200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n"));
        QCOMPARE(launcher.requests.size(), 1);
        // The empty braces are the arguments: the viewer gets none and finds its inputs in
        // config.dat, in the folder it is started in.
        QCOMPARE(launcher.requests[0], (LaunchRequest{"Panorama", {}, QDir::currentPath().toStdString()}));
        QCOMPARE(resultsList()->count(), 0);

        // Text that is no number is written unchanged, spaces included, and an empty field still
        // gives its line, so the file keeps seven lines and the later values stay in their places.
        setField(field(0), QStringLiteral(" 2x0 "));
        setField(field(6), QString());
        QTest::mouseClick(modelButton(), Qt::LeftButton);
        QTest::mouseClick(modelButton(), Qt::LeftButton);
        QCOMPARE(readAll(QStringLiteral("config.dat")), QByteArray(" 2x0 \r\n2\r\n3\r\n1000\r\n10\r\n3\r\n\r\n"));
        // One request from the first press and two from the pair just made. Pressing twice with
        // the same inputs starts the viewer twice and leaves the file with one set of lines.
        QCOMPARE(launcher.requests.size(), 3);
    }

    // config.dat starts as a symbolic link to a file in another folder. Writing through the link
    // would overwrite that file, so the test reads both ends afterwards: the target is unchanged
    // and the name in the current folder is now a plain file with the inputs.
    void modelButtonReplacesAPlantedLinkNeverItsTarget() {
        InTemporaryFolder folder;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        writeFile(victim, "the user's own file\n");
        // The first argument is what the link points to, the second the link's own name, relative
        // to the temporary current folder.
        QVERIFY(QFile::link(victim, QStringLiteral("config.dat")));
        RecordingLauncher launcher;
        form->setViewerLauncher(&launcher);
        startCalculating();
        QTest::mouseClick(modelButton(), Qt::LeftButton);
        QCOMPARE(readAll(victim), QByteArray("the user's own file\n"));
        QVERIFY(!QFileInfo(QStringLiteral("config.dat")).isSymLink());
        QCOMPARE(readAll(QStringLiteral("config.dat")), QByteArray("200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n"));
        QCOMPARE(launcher.requests.size(), 1);
    }

    void modelButtonInAFolderItMayNotWriteShowsTheErrorAndStartsNothing() {
        // sysfs refuses new files even to root, where permission bits would not.
        const QString previous = QDir::currentPath();
        // The second half is a trial: if a file can be created here after all, the folder is no
        // use for this test. The old folder is restored before QSKIP, which returns from the
        // function at once.
        if (!QDir::setCurrent(QStringLiteral("/sys")) || QFile(QStringLiteral("config.dat")).open(QIODevice::WriteOnly)) {
            QDir::setCurrent(previous);
            QSKIP("no folder here refuses to create files");
        }
        RecordingLauncher launcher;
        form->setViewerLauncher(&launcher);
        startCalculating();
        const SeenBox box = closeErrorBox([&] { QTest::mouseClick(modelButton(), Qt::LeftButton); });
        // Restored before the first comparison, because a failing QCOMPARE returns immediately and
        // would leave the later tests running in this folder.
        QDir::setCurrent(previous);
        QCOMPARE(box.text, QStringLiteral("File access denied."));
        // The viewer reads config.dat, so a failed write must also stop the launch.
        QVERIFY(launcher.requests.isEmpty());
    }

    void aFifoOrAFolderInPlaceOfAFileIsRefusedWithoutWaiting() {
        // Opened blocking, a FIFO nobody reads would hang the window until someone does.
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // The relative name places the FIFO in the temporary folder just entered. The mode is
        // narrowed further by the process's umask.
        QCOMPARE(::mkfifo("config.dat", 0666), 0);
        RecordingLauncher launcher;
        form->setViewerLauncher(&launcher);
        startCalculating();
        SeenBox box = closeErrorBox([&] { QTest::mouseClick(modelButton(), Qt::LeftButton); });
        QCOMPARE(box.text, QStringLiteral("File access denied: «config.dat» — это именованный канал (FIFO), а не обычный файл."));
        QVERIFY(launcher.requests.isEmpty());

        // The name has to be free before a folder can take it. The same button is then pressed
        // again and must name the other kind of obstacle.
        QVERIFY(QFile::remove(QStringLiteral("config.dat")));
        QVERIFY(QDir().mkdir(QStringLiteral("config.dat")));
        box = closeErrorBox([&] { QTest::mouseClick(modelButton(), Qt::LeftButton); });
        QCOMPARE(box.text, QStringLiteral("File access denied: «config.dat» — это папка, а не файл."));
        QVERIFY(launcher.requests.isEmpty());

        // The same for a scenario opened from the menu.
        const QString fifo = dir.filePath(QStringLiteral("scenario.dat"));
        // mkfifo takes the path as bytes, so it is converted by Qt's rule for file names and not
        // by a text encoding chosen here.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
        bool answered = false;
        // Two windows follow each other here, the file dialog and then the error box. The action
        // waits until the dialog has been answered and nothing modal is left, so the list of boxes
        // is complete when it is counted. A failure inside the lambda leaves only the lambda.
        const QList<SeenBox> boxes = closeErrorBoxes([&] {
            answerFileDialog(fifo, &answered);
            action("OpenScenarioItem")->trigger();
            QVERIFY(QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, 10000));
        });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Файл «%1» не удалось открыть: это именованный канал (FIFO), а не обычный файл.")
                                    .arg(QDir::toNativeSeparators(fifo)));
        QDir::setCurrent(previous);
    }

    // Two scripts bear the viewer's name, one in the program's folder and one in the current
    // folder, and each leaves a different file behind. What appears in the current folder tells
    // which one ran.
    void modelButtonStartsTheViewerNextToTheProgramBeforeTheCurrentFolder() {
        InTemporaryFolder folder;
        QTemporaryDir programFolder, emptyFolder;
        // PATH leads to an empty folder, so a viewer installed on the machine cannot be found. For
        // the same reason the script below calls cat by its full path, and the other one uses just
        // the shell's own commands.
        const EnvGuard path("PATH", emptyFolder.path().toLocal8Bit());
        // A file of the viewer's name in the current folder (a downloads folder) must not run.
        writeFile(QStringLiteral("Panorama"), "#!/bin/sh\n: > planted-file-ran\n", QFile::ReadOwner | QFile::ExeOwner);
        // Copying config.dat by a relative name proves three things at once: the script ran, its
        // working directory is the current folder, and the inputs had been written before it
        // started.
        writeFile(programFolder.filePath(QStringLiteral("Panorama")), "#!/bin/sh\n/bin/cat config.dat > started.txt\n",
                  QFile::ReadOwner | QFile::ExeOwner);
        DetachedLauncher launcher(programFolder.path().toStdString());
        form->setViewerLauncher(&launcher);
        startCalculating();
        QTest::mouseClick(modelButton(), Qt::LeftButton);
        // The viewer runs detached and nothing signals its end, so the result is polled for up to
        // ten seconds. Until the copy is complete the comparison simply fails and is tried again.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(QStringLiteral("started.txt")),
                                  QByteArray("200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n"), 10000);
        // Meaningful only after the wait above, when the launch has had its effect.
        QVERIFY(!QFile::exists(QStringLiteral("planted-file-ran")));
    }

    void viewerThatCannotStartIsReported() {
        InTemporaryFolder folder;
        QTemporaryDir emptyFolder;
        const EnvGuard path("PATH", emptyFolder.path().toLocal8Bit());
        // Neither the program's folder nor PATH nor the current folder holds a Panorama at this
        // point, so each place searched comes up empty and the message says the file was not
        // found.
        DetachedLauncher launcher(emptyFolder.path().toStdString());
        form->setViewerLauncher(&launcher);
        startCalculating();
        SeenBox box = closeErrorBox([&] { QTest::mouseClick(modelButton(), Qt::LeftButton); });
        QCOMPARE(box.text, QStringLiteral("Не удалось запустить программу просмотра Panorama: файл не найден."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        // The inputs are written before the launch is attempted, so the file is there although the
        // viewer never started.
        QCOMPARE(readAll(QStringLiteral("config.dat")), QByteArray("200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n"));

        // Not executable: found last, in the current folder, and refused by the system.
        writeFile(QStringLiteral("Panorama"), "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner);
        // A new speed makes the second write visible: the file checked last must begin with 300,
        // not with the 200 left by the first press.
        setField(field(0), QStringLiteral("300"));
        box = closeErrorBox([&] { action("ModelItem")->trigger(); });
        QCOMPARE(box.text, QStringLiteral("Не удалось запустить программу просмотра Panorama: доступ запрещён."));
        QVERIFY(readAll(QStringLiteral("config.dat")).startsWith("300\r\n"));
    }

    void desktopStartWritesConfigIntoTheDataFolder() {
        // As `airduel --desktop` starts: the data folder, created, becomes the current folder.
        QTemporaryDir root;
        const QString previous = QDir::currentPath();
        // Destroyed before root because it is declared after it, so the process has left the data
        // folder by the time the temporary tree is removed, even when a check fails halfway.
        auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
        const EnvGuard data("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toLocal8Bit());
        // Makes the folder the current one and returns its path. XDG_DATA_HOME has to be set
        // before this call, otherwise the user's real data folder would be used.
        const std::string folder = enterDataFolder();
        const QString expected = root.filePath(QStringLiteral("data/airduel"));
        QCOMPARE(QString::fromStdString(folder), expected);
        // The folder is private to its owner: of its permission bits, neither the group's nor the
        // others' read bit may be set.
        QCOMPARE(QFileInfo(expected).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        RecordingLauncher launcher;
        form->setViewerLauncher(&launcher);
        startCalculating();
        QTest::mouseClick(modelButton(), Qt::LeftButton);
        QCOMPARE(readAll(expected + QStringLiteral("/config.dat")),
                 QByteArray("200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n"));
        QCOMPARE(launcher.requests.size(), 1);
        QCOMPARE(QString::fromStdString(launcher.requests[0].workingDirectory), expected);
    }

    // The keys are sent straight to the field, as they would arrive with the focus on it, and
    // cover typing, a menu letter, editing, pasting, focus movement and the calculate key. The
    // text, the focus and the empty list are checked after all of them.
    void keysOnTheSplashReachNoField() {
        QVERIFY(splashPanel()->isVisible());
        QCOMPARE(form->focusWidget(), field(3));
        QTest::keyClicks(field(3), QStringLiteral("777"));
        QTest::keyClick(field(3), Qt::Key_F, Qt::AltModifier);
        QTest::keyClick(field(3), Qt::Key_Escape);
        QTest::keyClick(field(3), Qt::Key_Backspace);
        QTest::keyClick(field(3), Qt::Key_Tab);
        QTest::keyClick(field(3), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(field(3), Qt::Key_F9);
        QApplication::processEvents();
        QCOMPARE(field(3)->text(), QStringLiteral("1000"));
        QCOMPARE(form->focusWidget(), field(3));  // the focus stays where it was
        QCOMPARE(resultsList()->count(), 0);
        // Alt+F can open the File menu even now. It is closed and waited for, because an open
        // popup would spoil the checks for a popup below.
        menu("N1")->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Nor does the field's menu open from the keyboard, where the mouse cannot reach it.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(field(3), Qt::Key_F10, Qt::ShiftModifier);
        // A menu that should not open gives nothing to wait for, so the test allows it a fixed
        // time to appear before checking that it did not.
        QTest::qWait(100);
        QVERIFY(!QApplication::activePopupWidget());
        // Once uncovered, the same field takes the keys.
        startCalculating();
        QTest::keyClicks(field(3), QStringLiteral("7"));
        // The digit lands behind the untouched 1000. Had the earlier Backspace or 777 reached the
        // field, the text would differ.
        QCOMPARE(field(3)->text(), QStringLiteral("10007"));
    }

    void commandsFromTheKeyboardAndTheMenu() {
        QCOMPARE(menu("N1")->title(), QStringLiteral("&Файл"));
        QCOMPARE(menu("N4")->title(), QStringLiteral("&Справка"));
        QStringList items;
        // Each item becomes its text, a bar and its main shortcut, with a dash for a separator, so
        // a single comparison covers order, grouping, wording and keys.
        for (QAction* a : menu("N1")->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text() + u'|' + a->shortcut().toString());
        QCOMPARE(items, (QStringList{"Начать вычисления|", "Вычислить|F9", "3D модель|", "Диаграмма в отдельном окне|",
                                     "-", "Открыть сценарий…|Ctrl+O", "Сохранить сценарий…|Ctrl+S", "-",
                                     "Сохранить отчёт (PDF)…|", "Печать…|Ctrl+P", "-", "Выход|"}));
        // The menu shows just the first of these. The second, Ctrl+Return, is checked here and
        // pressed further down.
        QCOMPARE(action("CalculateItem")->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return)}));

        // Covered: the items are off and F9 runs nothing.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        for (QAction* a : {action("CalculateItem"), action("ModelItem"), action("ChartWindowItem"),
                           action("OpenScenarioItem"), action("SaveScenarioItem")})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        // Qt does not fire the shortcut of a disabled action, so switching the item off is what
        // keeps F9 quiet.
        QTest::keyClick(field(3), Qt::Key_F9);
        QCOMPARE(resultsList()->count(), 0);

        startCalculating();
        QTest::keyClick(field(3), Qt::Key_Return);
        QCOMPARE(resultsList()->count(), 0);  // Enter alone runs nothing
        QTest::keyClick(field(3), Qt::Key_F9);
        const Expected e = expectedFor(7, Scenario{200, 2, 3, 1000, 10, 3, 1400}, QStringLiteral("."));
        // Matching the first calculation for seed 7 says more than a line count: a hidden run from
        // the earlier F9 or Enter would have moved the random sequence on and changed these
        // numbers.
        QCOMPARE(listLines(resultsList()), e.lines);
        // Emptied by hand, so that the 18 lines checked next can only come from Ctrl+Return.
        resultsList()->clear();
        QTest::keyClick(field(0), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(resultsList()->count(), 18);

        // The menus open with Alt and their underlined letter.
        QTest::sendKeyEvent(QTest::Click, form.get(), Qt::Key(0x0424), QStringLiteral("ф"), Qt::AltModifier);  // Alt+Ф
        QTRY_VERIFY(menu("N1")->isVisible());
        menu("N1")->close();
        QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(menu("N4")->isVisible());
        menu("N4")->close();
        // Every menu has a Latin letter too, for a keyboard in the English layout.
        for (auto [key, name] : {std::pair{Qt::Key_F, "N1"}, {Qt::Key_S, "StudyMenu"}, {Qt::Key_H, "N4"}}) {
            QTest::keyClick(form.get(), key, Qt::AltModifier);
            QTRY_VERIFY2(menu(name)->isVisible(), name);
            menu(name)->close();
            // An open menu takes the keyboard, so the next Alt combination has to wait until this
            // one is gone.
            QTRY_VERIFY(!menu(name)->isVisible());
        }
    }

    // Both usual keys, Shift+F10 and the Menu key, are tried on the results list and then on an
    // input field. For the list, the place of the menu matters as well as its items.
    void contextMenuOpensFromTheKeyboard() {
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        QListWidget* list = resultsList();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        list->setFocus();
        list->setCurrentRow(5);
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                             {Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
            QStringList items;
            QRect shownAt;
            // Set before the key is pressed because the menu may hold up that call until it
            // closes. If no popup is open the lambda returns, items stays empty and the comparison
            // below fails without a crash.
            QTimer::singleShot(100, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) return;
                for (QAction* a : menu->actions()) items << a->text();
                shownAt = menu->geometry();
                menu->close();
            });
            QTest::keyClick(list, key, modifiers);
            QTRY_COMPARE(items, (QStringList{"Копировать всё", "Сохранить как CSV…"}));
            // Beside the current line, not wherever the pointer happens to be.
            const QRect line(list->viewport()->mapToGlobal(list->visualItemRect(list->item(5)).topLeft()),
                             list->visualItemRect(list->item(5)).size());
            // The menu's top edge may lie at most one line height from the middle of row 5. A menu
            // opened at the pointer would normally be much further away.
            QVERIFY2(qAbs(shownAt.top() - line.center().y()) <= line.height(),
                     qPrintable(QStringLiteral("menu at %1, line at %2").arg(shownAt.top()).arg(line.center().y())));
        }
        // An input field's own menu, the same way.
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                             {Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
            field(3)->setFocus();
            QStringList items;
            QTimer::singleShot(100, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) return;
                // Qt puts the shortcut behind a tab in these texts. The part before it is the
                // item's name, with the & of its mnemonic still in it.
                for (QAction* a : menu->actions())
                    if (!a->isSeparator()) items << a->text().section(u'\t', 0, 0);
                menu->close();
            });
            QTest::keyClick(field(3), key, modifiers);
            QTRY_VERIFY(items.contains(QStringLiteral("&Копировать")));
        }
    }

    void escapeClosesEverySecondaryWindow() {
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        // The functions put off the opening: each window is opened on its own turn in the loop,
        // then closed before the next. The casts give the different window types one return type.
        const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows{
            {"ChartWindowItem", [&] { return static_cast<QWidget*>(openFromMenu<ChartWindow>("ChartWindowItem")); }},
            {"StudyAction", [&] { return static_cast<QWidget*>(openFromMenu<StudyWindow>("StudyAction")); }},
            {"ComparisonAction", [&] { return static_cast<QWidget*>(openFromMenu<ComparisonWindow>("ComparisonAction")); }},
            {"ConvergenceAction",
             [&] { return static_cast<QWidget*>(openFromMenu<ConvergenceWindow>("ConvergenceAction")); }},
        };
        for (const auto& [name, open] : windows) {
            QWidget* w = open();
            QVERIFY2(w, name);
            w->activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(w), name);
            // The key goes to the widget that holds the focus, as from a real keyboard, so Escape
            // must find its way to the window from there. The window itself is used when nothing
            // inside has the focus.
            QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : w;
            QTest::keyClick(focused, Qt::Key_Escape);
            QTRY_VERIFY2(!w->isVisible(), name);
        }
    }

    // Photographs one field without and with the focus and compares the two pictures along the
    // edge, once for each theme. The frame has to be visible by its contrast and not just present.
    void focusedFieldIsFramed() {
        // Under the desktop's own theme and, if that is light, under a dark one as well.
        const QPalette original = QApplication::palette();
        auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
        QList<QPalette> themes{original};
        if (original.color(QPalette::Window).lightness() >= 128) themes << darkPalette();
        for (const QPalette& theme : themes) {
            QApplication::setPalette(theme);
            // The old window is destroyed before the new one is built. A plain assignment would
            // construct the second while the first still exists. The new one starts under its
            // splash again, with the palette already in place.
            form.reset();
            form = std::make_unique<MainWindow>(7);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            startCalculating();
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
            QWidget* client = form->centralWidget();
            // The field with the box around it, as the user sees it.
            auto picture = [&](int i) {
                return client->grab(field(i)->geometry().adjusted(-5, -5, 5, 5)).toImage();
            };
            // The focus starts on field 1 so that field 0 can be pictured without it. The later
            // Tab then moves it as a user would.
            field(1)->setFocus();
            QTRY_VERIFY(field(1)->hasFocus());
            const QImage unfocused = picture(0);
            QTest::keyClick(field(1), Qt::Key_Tab);  // the Tab order goes from field 1 to field 0
            QTRY_VERIFY(field(0)->hasFocus());
            QTest::qWait(50);
            const QImage focused = picture(0);
            QCOMPARE(focused.size(), unfocused.size());
            // The frame: pixels that change, standing out from the field's white by 3 : 1 as
            // a mark must; the text cursor alone would not do, so the whole edge is checked.
            int changedOnEdge = 0;
            // 1 is the lowest contrast ratio there is, that of a colour against itself, so an
            // unchanged edge keeps a value that fails the check.
            double frameContrast = 1;
            for (int x = 0; x < focused.width(); ++x) {
                // The box's top and bottom rows, one pixel inside the picture (in device pixels).
                const int scale = qRound(focused.devicePixelRatio());
                // The two rows lie one logical pixel inside the picture. At scale 1 they are row 1
                // and the last but one; at scale 2 they are row 2 and the fourth from the end.
                for (int y : {scale, focused.height() - 2 * scale}) {
                    if (focused.pixel(x, y) == unfocused.pixel(x, y)) continue;
                    ++changedOnEdge;
                    frameContrast = std::max(frameContrast, contrastRatio(focused.pixelColor(x, y), Qt::white));
                }
            }
            const bool dark = theme.color(QPalette::Window).lightness() < 128;
            // Each row has as many pixels as the picture is wide, so a count above one width
            // cannot come from a single row: both the top and the bottom edge must have changed.
            QVERIFY2(changedOnEdge > focused.width(),
                     qPrintable(QStringLiteral("%1 theme: %2 pixels of the edge change").arg(dark ? "dark" : "light")
                                    .arg(changedOnEdge)));
            QVERIFY2(frameContrast >= 3, qPrintable(QStringLiteral("%1 theme: frame contrast %2 : 1")
                                                        .arg(dark ? "dark" : "light").arg(frameContrast, 0, 'f', 2)));
        }
    }

    // Registered also on a 1024×600 screen and on 1920×1200 at scale 2 (960×600 to Qt).
    void everyWindowFitsTheScreen() {
        const QRect area = form->screen()->availableGeometry();
        const QByteArray meant = qgetenv("AIRDUEL_EXPECTED_SCREEN");
        // Confirms that the run got the screen it was registered for. Without the variable any
        // screen is accepted.
        if (!meant.isEmpty())
            QCOMPARE(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()), QString::fromLatin1(meant));
        auto describe = [&](QWidget* w) {
            const QRect f = w->frameGeometry();
            return QStringLiteral("%1: frame %2,%3 %4×%5 on %6×%7")
                .arg(w->objectName()).arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height()).arg(area.width())
                .arg(area.height());
        };
        // Each control is shown whole inside its window, and that window inside the area.
        // The forms drawn to a fixed design (the main window, About, the task) place their
        // controls by hand; the others must give each control at least its minimum.
        auto verifyInside = [&](QWidget* w, const QStringList& controls) {
            // Windows of fixed size have equal minimum and maximum sizes, so this tells the
            // hand-placed forms from those with a layout without a list of names.
            const bool laidOut = w->minimumSize() != w->maximumSize();
            QVERIFY2(area.contains(w->frameGeometry()), qPrintable(describe(w)));
            for (const QString& name : controls) {
                QWidget* c = child<QWidget>(w, name);
                // A control may sit several widgets deep, so its corner is mapped to the window's
                // coordinates before the two rectangles are compared.
                const QRect inWindow(c->mapTo(w, QPoint(0, 0)), c->size());
                QVERIFY2(c->isVisible(), qPrintable(name));
                QVERIFY2(w->rect().contains(inWindow), qPrintable(describe(w) + QStringLiteral(", %1 at %2,%3 %4×%5")
                                                                      .arg(name).arg(inWindow.x()).arg(inWindow.y())
                                                                      .arg(inWindow.width()).arg(inWindow.height())));
                // A wrapped caption, such as a legend's, gets the height its lines need.
                if (auto* text = qobject_cast<QLabel*>(c); text && text->wordWrap())
                    QVERIFY2(text->height() >= text->heightForWidth(text->width()),
                             qPrintable(describe(w) + QStringLiteral(", %1 cut").arg(name)));
                if (!laidOut) continue;
                // No smaller than the layout may make it: its own minimum, else its hint.
                const int leastWidth = c->minimumWidth() > 0 ? c->minimumWidth() : c->minimumSizeHint().width();
                const int leastHeight = c->minimumHeight() > 0 ? c->minimumHeight() : c->minimumSizeHint().height();
                QVERIFY2(c->width() >= leastWidth && c->height() >= leastHeight,
                         qPrintable(describe(w) + QStringLiteral(", %1 squeezed").arg(name)));
            }
        };

        // The main window's form keeps its size: it only has to open inside the area.
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        verifyInside(form.get(), {"SpeedButton1", "ListBox1", "LabeledEdit7", "StatusBar"});
        // A failed check inside the lambda returns only from the lambda. This line ends the test
        // itself, and the same check follows each later call.
        if (QTest::currentTestFailed()) return;

        TaskWindow task(form.get());
        AboutWindow about(form.get());
        const std::vector<std::pair<QStringList, std::function<QWidget*()>>> windows{
            {{"ChartView", "FitScaleBox"}, [&] { return static_cast<QWidget*>(openFromMenu<ChartWindow>("ChartWindowItem")); }},
            {{"firstStep", "secondStep", "buildButton", "csvButton", "curve", "curveLegend", "curveLegendText1",
              "curveLegendText4", "curveLegendText5", "studyMeasure", "studyTargetPercent", "mapScale"},
             [&] { return static_cast<QWidget*>(openFromMenu<StudyWindow>("StudyAction")); }},
            {{"comparisonTable", "comparisonLegend"},
             [&] { return static_cast<QWidget*>(openFromMenu<ComparisonWindow>("ComparisonAction")); }},
            {{"runButton", "chartView", "csvButton", "chartLegendText1", "chartLegendText5"},
             [&] { return static_cast<QWidget*>(openFromMenu<ConvergenceWindow>("ConvergenceAction")); }},
            {{"sensitivityTabs", "measure", "tornadoPercent", "tornadoStep", "tornadoView", "tornadoSentence", "csvButton",
              "printButton"},
             [&]() -> QWidget* {
                 // Once its first tornado and sentence are on show.
                 auto* w = openFromMenu<SensitivityWindow>("SensitivityAction");
                 // The first tornado may be finished before the spy exists, so its presence is
                 // asked first and the signal awaited only if it is missing. After 30 seconds
                 // without it the window counts as not opened.
                 if (w && !w->tornado() && !QSignalSpy(w, &SensitivityWindow::tornadoShown).wait(30000)) return nullptr;
                 QApplication::processEvents();
                 return w;
             }},
            {{"Memo1"}, [&] { task.show(); return QTest::qWaitForWindowExposed(&task) ? &task : nullptr; }},
            {{"SpeedButton1"}, [&] { about.show(); return QTest::qWaitForWindowExposed(&about) ? &about : nullptr; }},
        };
        for (const auto& [controls, open] : windows) {
            QWidget* w = open();
            QVERIFY(w);
            // As it opens.
            verifyInside(w, controls);
            if (QTest::currentTestFailed()) return;
            // Shrunk to the whole area less the window manager's frame: the layout allows it.
            if (w->minimumSize() != w->maximumSize()) {
                // The size of a widget leaves out the window manager's frame. With a frame 2 wide
                // and 30 high in all, an area of 1024×600 leaves 1022×570 for the window itself.
                const QSize frame = w->frameGeometry().size() - w->geometry().size();
                const QSize target = area.size() - frame;
                w->resize(target);
                w->move(area.topLeft());
                // Qt does not let a window go below its minimum size, so one whose layout needs
                // more than the area never reaches the target and the check fails after two
                // seconds.
                QTRY_COMPARE_WITH_TIMEOUT(w->size(), target, 2000);
                QTRY_COMPARE(w->frameGeometry().topLeft(), area.topLeft());
                QApplication::processEvents();
                verifyInside(w, controls);
                if (QTest::currentTestFailed()) return;
            }
            w->close();
        }
    }

    void qtTextsAreRussian() {
        startCalculating();
        // The caller owns the menu that createStandardContextMenu returns, so a smart pointer
        // deletes it on every way out. It is read without ever being shown.
        std::unique_ptr<QMenu> menu(field(0)->createStandardContextMenu());
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text().section(u'\t', 0, 0);
        QCOMPARE(texts, (QStringList{"&Отменить действие", "&Повторить действие", "&Вырезать", "&Копировать",
                                     "В&ставить", "Удалить", "Выделить всё"}));
        // The texts have been checked by now; what follows just takes a picture and needs a real
        // screen.
        if (QGuiApplication::platformName() != u"xcb") return;
        // The menu as the user meets it, for the README.
        QLineEdit* edit = field(3);
        edit->setFocus();
        edit->selectAll();
        const QPoint at = edit->rect().center();
        // The event is built by hand with both the local and the global position, since the menu
        // opens at the global one.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &event);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QTest::qWait(200);
        const QRect area = form->frameGeometry().united(shown->geometry()).adjusted(0, 0, 8, 8);
        const QPixmap shot = form->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        QDir().mkpath(QStringLiteral(AIRDUEL_SCREENSHOTS));
        const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
        QVERIFY(shot.save(QStringLiteral(AIRDUEL_SCREENSHOTS "/context-menu%1.png").arg(dark ? "-gtk" : "")));
        shown->close();
    }

    // Builds the windows under a dark palette, collects every area with text to be measured, then
    // grabs each and requires a contrast of at least 4.5 : 1 between text and background.
    void darkThemeKeepsEveryTextReadable() {
        // Under a dark desktop theme (the real one when the test runs under it, else forced).
        const QPalette original = QApplication::palette();
        const bool themeIsDark = original.color(QPalette::Window).lightness() < 128;
        if (!themeIsDark) QApplication::setPalette(darkPalette());
        auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
        form.reset();  // a window built under the theme, as at start-up
        form = std::make_unique<MainWindow>(7);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        resultsList()->setFocus();  // no text cursor blinking in a field
        // Row 2 is selected and row 1 is not, so the two list areas measured below cover both ways
        // a line is drawn.
        resultsList()->setCurrentRow(2);
        TaskWindow task(form.get());
        AboutWindow about(form.get());
        about.setSeed(form->seed());
        // Side by side, for the README's picture of all three.
        task.show();
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The pictures need the windows side by side without overlap: the task window 12 pixels to
        // the right of the form, the About window 12 pixels below the task.
        form->move(0, 0);
        task.move(form->frameGeometry().right() + 12, 0);
        about.move(task.x(), task.frameGeometry().bottom() + 12);

        // The rectangle is in the owner's coordinates, and the owner is what gets grabbed, so a
        // label with a transparent background is measured against what really lies behind it.
        struct Area {
            QString what;
            QWidget* owner;  // rendered with everything beneath, as on screen
            QRect rect;
        };
        QList<Area> areas;
        QWidget* client = form->centralWidget();
        for (int i = 0; i < 7; ++i) areas << Area{field(i)->objectName(), client, field(i)->geometry()};
        for (int i = 0; i < 7; ++i) areas << Area{caption(i)->objectName(), client, caption(i)->geometry()};
        for (QPushButton* b : {calculateButton(), modelButton()}) areas << Area{b->objectName(), client, b->geometry()};
        // The legend's title and first line, the aircraft's and the results' headings.
        for (QLabel* l : {label("Label4"), label("Label1"), label("Label5"), label("Label7")})
            areas << Area{l->objectName(), client, l->geometry()};
        // Item rectangles are given in the coordinates of the list's viewport, so the viewport and
        // not the list is the owner here.
        QWidget* lines = resultsList()->viewport();
        areas << Area{QStringLiteral("ListBox1 line"), lines, resultsList()->visualItemRect(resultsList()->item(1))};
        areas << Area{QStringLiteral("ListBox1 selected line"), lines,
                      resultsList()->visualItemRect(resultsList()->item(2))};
        areas << Area{QStringLiteral("Memo1"), task.taskText->viewport(), QRect(0, 0, 400, 60)};
        for (QLabel* l : {about.titleLabel, about.modelNote, about.purposeLabel, about.versionLabel})
            areas << Area{QStringLiteral("Form3 ") + l->objectName(), &about, l->geometry()};
        areas << Area{QStringLiteral("Form3 SpeedButton1"), &about, about.closeButton->geometry()};
        // The study's legend at the window's narrowest: each caption whole, wrapped rather than cut.
        StudyWindow* study = openFromMenu<StudyWindow>("StudyAction");
        QVERIFY(study);
        // A width of 1 is below what the layout allows, so Qt stops at the minimum width, which
        // the wait below confirms.
        study->resize(1, study->height());  // as narrow as its layout allows
        QWidget* legend = child<QWidget>(study, "curveLegend");
        QTRY_COMPARE(study->width(), study->minimumWidth());
        QApplication::processEvents();
        for (int k = 1; k <= 4; ++k) {
            auto* text = child<QLabel>(study, QStringLiteral("curveLegendText%1").arg(k));
            const QString what = QStringLiteral("StudyWindow ") + text->objectName();
            QVERIFY2(text->isVisible() && legend->rect().contains(text->geometry()), qPrintable(what));
            // A wrapped label needs more height the narrower it gets. This asks for the height at
            // its present width, so a line lost at the bottom is noticed.
            QVERIFY2(text->height() >= text->heightForWidth(text->width()), qPrintable(what + QStringLiteral(" cut")));
            // The legend's position is relative to the curve that holds it, so its rectangle can
            // be compared with the curve's own directly.
            QVERIFY2(child<QWidget>(study, "curve")->rect().contains(QRect(legend->pos(), legend->size())), qPrintable(what));
            areas << Area{what, legend, text->geometry()};
        }

        // The grabs come after all windows are in their final size, because areas are stored as
        // rectangles and a later layout change would shift the text out of them.
        for (const Area& a : areas) {
            const double ratio = textContrast(a.owner->grab(a.rect).toImage());
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: contrast %2 : 1").arg(a.what).arg(ratio, 0, 'f', 2)));
        }
        study->close();
        if (QGuiApplication::platformName() == u"xcb") {
            QTest::qWait(1000);  // let the 3D chart render its marks
            const QRect all = form->frameGeometry().united(task.frameGeometry()).united(about.frameGeometry());
            const QPixmap shot = form->screen()->grabWindow(0, all.x(), all.y(), all.width(), all.height());
            QDir().mkpath(QStringLiteral(AIRDUEL_SCREENSHOTS));
            QVERIFY(shot.save(QStringLiteral(AIRDUEL_SCREENSHOTS "/%1.png")
                                  .arg(themeIsDark ? QStringLiteral("dark-theme-gtk") : QStringLiteral("dark-theme"))));
        }
    }

    void scenarioFilesWriteAndReadTheFields() {
        QTemporaryDir dir;
        startCalculating();
        // The last text is not a number, yet it is saved like the rest: writing a scenario copies
        // the texts and does not check them.
        const QStringList texts = {"300", " 4", "+5", "$3E8", "12", "6", "x"};
        for (int i = 0; i < 7; ++i) setField(field(i), texts[i]);
        const QString saved = dir.filePath(QStringLiteral("scenario.dat"));
        bool answered = false;
        // The answer is prepared before the menu action because the dialog that follows is modal.
        answerFileDialog(saved, &answered);
        action("SaveScenarioItem")->trigger();
        QTRY_VERIFY(answered);
        QTRY_COMPARE(readAll(saved), QByteArray("300\r\n 4\r\n+5\r\n$3E8\r\n12\r\n6\r\nx\r\n"));
        // The folder of the chosen file is stored in the settings for later dialogs. It is read
        // back through a QSettings object of its own, so the value must have been passed on from
        // the window's.
        QCOMPARE(QSettings(QStringLiteral("airduel"), QStringLiteral("airduel")).value("files/lastFolder").toString(),
                 dir.path());

        // A valid file fills the fields as written.
        const QString other = dir.filePath(QStringLiteral("other.dat"));
        // Plain line feeds and a last line without an ending are accepted, although the program
        // itself writes CR LF after every line.
        writeFile(other, "1\n2\n3\n4\n5\n6\n7");
        answerFileDialog(other, &answered);
        action("OpenScenarioItem")->trigger();
        QTRY_VERIFY(answered);
        // The window fills the fields some time after the dialog is answered, so the last one is
        // polled before all seven are compared.
        QTRY_COMPARE(field(6)->text(), QStringLiteral("7"));
        for (int i = 0; i < 7; ++i) QCOMPARE(field(i)->text(), QString::number(i + 1));

        // A file the reader refuses gives its message and changes no field.
        const std::pair<QByteArray, QString> bad[] = {
            {"1\n2\n3\n4\n5\n6\n", QStringLiteral("строки нет")},
            {"1\n2\nabc\n4\n5\n6\n7\n", QStringLiteral("строка 3: 'abc' is not a valid integer value.")},
        };
        for (const auto& [bytes, says] : bad) {
            writeFile(dir.filePath(QStringLiteral("bad.dat")), bytes);
            const QList<SeenBox> boxes = closeErrorBoxes([&] {
                answerFileDialog(dir.filePath(QStringLiteral("bad.dat")), &answered);
                action("OpenScenarioItem")->trigger();
                QVERIFY(QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, 10000));
            });
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes[0].text.contains(says), qPrintable(boxes[0].text));
            // The message must name the file as well as the reason, in the platform's own way of
            // writing paths.
            QVERIFY(boxes[0].text.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("bad.dat")))));
            for (int i = 0; i < 7; ++i) QCOMPARE(field(i)->text(), QString::number(i + 1));
        }
    }

    void resultsListCopiesAndSavesAsCsv() {
        startCalculating();
        QVERIFY(!action("CopyAllItem")->isEnabled() || resultsList()->count() == 0);
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        const QStringList lines = listLines(resultsList());
        QCOMPARE(lines.size(), 18);

        // The context menu holds the two items.
        QStringList menuItems;
        // The menu opened below holds up the signal's emission until it is closed, so this timer
        // reads and closes it from inside. By the time emit returns the items are known, and the
        // comparison needs no waiting.
        QTimer::singleShot(100, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            // A disabled item gets a suffix and so fails the comparison, which makes one list
            // check both wording and state.
            for (QAction* a : menu->actions()) menuItems << a->text() + (a->isEnabled() ? "" : " (off)");
            menu->close();
        });
        emit resultsList()->customContextMenuRequested(QPoint(10, 10));
        QCOMPARE(menuItems, (QStringList{"Копировать всё", "Сохранить как CSV…"}));

        QClipboard* clipboard = QGuiApplication::clipboard();
        action("CopyAllItem")->trigger();
        // The inputs and seed first (their lines are checked where results go out of date).
        QVERIFY(clipboard->text().startsWith(QStringLiteral("Скорость самолета: 200\n")));
        // The copied text has two parts with an empty line between: the inputs with seed 7 and
        // calculation 1, then the 18 result lines with a line feed after the last.
        QVERIFY(clipboard->text().endsWith(QStringLiteral("7; расчёт № 1 с этим зерном\n\n") + lines.join(u'\n') + u'\n'));

        // Ctrl+C copies the selected line; Ctrl+A selects every line.
        QListWidget* list = resultsList();
        form->activateWindow();  // keyboard shortcuts work in the active window
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        list->setFocus();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), lines[2]);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(list->selectionModel()->selectedRows().size(), 18);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        // Several lines end with a line feed, while the single line copied above has none.
        QCOMPARE(clipboard->text(), lines.join(u'\n') + u'\n');

        // The CSV: the batch program's for the same seed, then the inputs and the seed.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("results.csv"));
        bool answered = false;
        answerFileDialog(path, &answered);
        action("SaveCsvItem")->trigger();
        QTRY_VERIFY(answered);
        QTRY_VERIFY(QFile::exists(path));
        const QList<QByteArray> rows = readAll(path).split('\n');
        // The batch program is run with the window's seed. Its rows are the expected text for the
        // left part of each row of the window's file.
        const QList<QByteArray> cliRows = runBatchProgram({"--seed", "7", "--format", "csv"}).split('\n');
        // Three series of four outcomes make 12 rows. With the header and the empty piece that
        // split() leaves after the last line feed, that is 14.
        QCOMPARE(rows.size(), 14);  // header, 12 rows, nothing after the last line feed
        QCOMPARE(rows.size(), cliRows.size());
        QCOMPARE(rows[0], cliRows[0] + ",aircraftSpeed,aircraftLaunchInterval,aircraftMissileCount,aircraftMissileRange,"
                                       "batteryLaunchInterval,batteryMissileCount,batteryMissileRange,seed,calculation");
        // Each row repeats the seven inputs, then seed 7 and calculation 1, so a single row says
        // how it came about even when copied out of the file.
        for (int i = 1; i < 13; ++i) QCOMPARE(rows[i], cliRows[i] + ",200,2,3,1000,10,3,1400,7,1");
        QCOMPARE(QString::fromStdString(form->resultsCsv()).toUtf8(), readAll(path));
    }

    void firstCalculateEqualsTheBatchProgramWithTheSameSeed() {
        // The second seed is the largest 64-bit number, 2^64 − 1. It would come out wrong if any
        // step between the window, the command line and the texts used a signed or narrower type.
        for (std::uint64_t seed : {std::uint64_t{42}, std::uint64_t{18446744073709551615u}}) {
            form = std::make_unique<MainWindow>(seed);
            QCOMPARE(form->seed(), seed);
            form->show();
            startCalculating();
            QTest::mouseClick(calculateButton(), Qt::LeftButton);
            const QString cli = QString::fromUtf8(runBatchProgram({"--seed", std::to_string(seed)}));
            QStringList cliLines = cli.split(u'\n');
            // Splitting text that ends in a line feed leaves an empty last piece. takeLast()
            // checks for it and removes it in one step, so the remaining lines match the list one
            // to one.
            QCOMPARE(cliLines.takeLast(), QString());  // after the last line feed
            QCOMPARE(listLines(resultsList()), cliLines);
            // The About window shows the seed and the version.
            AboutWindow about(form.get());
            about.setSeed(form->seed());
            QCOMPARE(about.versionLabel->text(),
                     QStringLiteral("Версия %1\nЗерно генератора случайных чисел: %2").arg(kVersion).arg(seed));
        }
        // Without a seed, one from the clock.
        MainWindow clockSeeded;
        // A seed from the clock fits in 32 bits. Its value differs from run to run, so the range
        // is all that can be checked.
        QVERIFY(clockSeeded.seed() <= 0xffffffffu);
    }

    void largeChartShowsTheSameSeriesWithOutcomeNames() {
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        QVERIFY(!form->chartWindow());
        // Through the window, as the system delivers a double click: the 3D view itself lets
        // input pass to the widget that holds it.
        const QPoint onChart = chartWidget()->mapTo(form.get(), chartWidget()->rect().center());
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, onChart);
        ChartWindow* large = form->chartWindow();
        QVERIFY(large);
        QVERIFY(QTest::qWaitForWindowExposed(large));
        // The large chart also has the fifth outcome, trials that are not counted, so just the
        // first four bars of each series can be compared with the small chart.
        for (int k = 0; k < 3; ++k) QCOMPARE(large->bars(k).mid(0, 4), form->chart().bars(k));
        QCOMPARE(large->outcomeNames(),
                 (QStringList{"1. Батарея ПВО гибнет - самолет выживает", "2. Самолет гибнет - батарея ПВО выживает",
                              "3. Обе стороны гибнут", "4. Обе стороны выживают", "5. Исход не засчитан"}));
        QCOMPARE(large->seriesNames(), (QStringList{"400 испытаний", "800 испытаний", "1000 испытаний"}));
        // Resizable, unlike the main window; the small chart stays as it was.
        QVERIFY(large->minimumSize() != large->maximumSize());
        large->resize(1000, 640);
        QTRY_COMPARE(large->size(), QSize(1000, 640));
        QCOMPARE(chartWidget()->geometry(), QRect(456, 8, 225, 169));

        // It follows the next Calculate, and the menu item brings it back once closed.
        const QStringList spread = {"150", "3", "2", "1200", "6", "2", "1100"};  // every outcome occurs
        for (int i = 0; i < 7; ++i) setField(field(i), spread[i]);
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        // No new call opens or refreshes the large window: Calculate alone must have updated both
        // charts.
        for (int k = 0; k < 3; ++k) QCOMPARE(large->bars(k).mid(0, 4), form->chart().bars(k));
        if (QGuiApplication::platformName() == u"xcb") saveScreenshot(large, QStringLiteral("large-chart"));
        large->close();
        action("ChartWindowItem")->trigger();
        QVERIFY(large->isVisible());
        // The same pointer as before: closing only hides the window, and the menu item shows it
        // again instead of making a second one.
        QCOMPARE(form->chartWindow(), large);
    }

    // A settings file that cannot be written (a folder in its place): the language still
    // changes for this run, and the window says once, under the form, that it will not last.
    void unwritableSettingsAreSaidOnce() {
        const QString file = settingsFile();
        QVERIFY(!QFileInfo::exists(file) || QFile::remove(file));
        // A folder under the file's name blocks writing whatever the user's rights are, even for
        // root, where permission bits would not.
        QVERIFY(QDir().mkpath(file));
        const auto restore = qScopeGuard([&] {
            applyLanguage(Language::Russian);
            // Also runs when a check fails halfway, so the folder does not stay behind and break
            // the settings for the tests that follow.
            QDir(file).removeRecursively();
        });
        QStatusBar* status = form->statusBar();
        action("languageEnglish")->trigger();
        QTRY_COMPARE(calculateButton()->text(), QStringLiteral("Calculate"));
        QCOMPARE(status->currentMessage(),
                 QStringLiteral("The language choice will not last: the settings file «%1» cannot be written.").arg(file));
        status->clearMessage();
        // A second choice fails to be stored just as the first did, but the message was cleared
        // and must not return.
        action("languageRussian")->trigger();
        QTRY_COMPARE(calculateButton()->text(), QStringLiteral("Вычислить"));
        QCOMPARE(status->currentMessage(), QString());  // once is enough
        QVERIFY(!rememberLanguage(Language::Russian));
        QDir(file).removeRecursively();
        // With the folder gone the same call succeeds, and reading the choice back shows that it
        // reached the file.
        QVERIFY(rememberLanguage(Language::Russian));
        QCOMPARE(rememberedLanguage(), Language::Russian);
    }

    // English whose gettext catalogue is not where the program looks: the window's own texts
    // still switch (their catalogue is inside the program), and the status line names the
    // files looked for; once the catalogue is found, the message goes.
    void anEnglishThatCannotBeLoadedIsSaid() {
        QVERIFY(QFile::exists(translationsFolder() + QStringLiteral("/airduel_en.qm")));
        // A path that begins with a colon is a Qt resource, built into the program. That is why
        // these texts can switch while the gettext catalogue is out of reach.
        QVERIFY(translationsFolder().startsWith(u':'));
        QTemporaryDir empty;
        lookForCatalogueIn(empty.path().toStdString());
        const auto restore = qScopeGuard([] {
            // An empty path puts the search back to its usual place. It comes before the language
            // is applied, so that the catalogue can be found again.
            lookForCatalogueIn({});
            applyLanguage(Language::Russian);
            rememberLanguage(Language::Russian);
        });
        QStatusBar* status = form->statusBar();
        status->clearMessage();
        action("languageEnglish")->trigger();
        QTRY_COMPARE(calculateButton()->text(), QStringLiteral("Calculate"));
        // The button's text changes first; pending events are handled so that the remaining texts
        // and the status line have settled before they are read.
        QApplication::processEvents();
        const QString said = QStringLiteral("The English texts of the results, reports and messages could not be loaded "
                                            "(looked for %1/en/LC_MESSAGES/airduel.mo): they stay in Russian.")
                                 .arg(empty.path());
        QCOMPARE(status->currentMessage(), said);
        QCOMPARE(languageProblem(), said);
        QCOMPARE(caption(0)->text(), QStringLiteral("Скорость самолета"));  // a gettext text, left Russian

        lookForCatalogueIn({});
        // The way back to Russian needs no English catalogue, so both the message and the stored
        // problem disappear.
        action("languageRussian")->trigger();
        QTRY_COMPARE(calculateButton()->text(), QStringLiteral("Вычислить"));
        QApplication::processEvents();
        QCOMPARE(status->currentMessage(), QString());
        QCOMPARE(languageProblem(), QString());
        // English is chosen once more with the catalogue in reach. This time the gettext caption
        // changes too, which shows that the earlier failure was not remembered.
        action("languageEnglish")->trigger();
        QTRY_COMPARE(calculateButton()->text(), QStringLiteral("Calculate"));
        QApplication::processEvents();
        QCOMPARE(status->currentMessage(), QString());
        QCOMPARE(caption(0)->text(), QStringLiteral("Aircraft speed"));
    }

    // Takes every text in Russian, switches to English, looks for Russian left over, then switches
    // back and expects the first set again. It does so once with current results and once with
    // outdated ones, because the form shows different lines in the two states.
    void switchesToEnglishAndBackThroughTheMenu() {
        auto restore = qScopeGuard([] { applyLanguage(Language::Russian); });
        startCalculating();
        QTest::mouseClick(calculateButton(), Qt::LeftButton);
        QCOMPARE(resultsList()->count(), 18);
        QAction* english = child<QAction>(form.get(), "languageEnglish");
        QAction* russian = child<QAction>(form.get(), "languageRussian");
        QMenu* languages = menu("languageMenu");
        QCOMPARE(form->menuBar()->actions().last(), languages->menuAction());
        // These three texts are the same in both languages: the menu's bilingual title and the
        // names of the languages. They are passed to the search for leftover Russian as
        // exceptions.
        const QStringList keep = {languages->title(), russian->text(), english->text()};
        QCOMPARE(keep[0], QStringLiteral("Язык / Language"));
        action("ChartWindowItem")->trigger();
        ChartWindow* large = form->chartWindow();
        QVERIFY(large != nullptr);
        large->close();  // hidden, it follows the language all the same; the keys below go to the form
        // The large chart's texts, most of them drawn rather than widgets'.
        const auto largeTexts = [large] {
            auto* fit = large->findChild<QCheckBox*>(QStringLiteral("FitScaleBox"));
            // Where the title breaks depends on the chart's width, not on the language.
            return QStringList{large->windowTitle(), large->chart()->title().replace(QStringLiteral("<br>"), QStringLiteral(" ")),
                               large->outcomeNames().join(u'|'),
                               large->seriesNames().join(u'|'), fit->text(), fit->toolTip(),
                               large->chart()->axes(Qt::Vertical).value(0)->titleText()};
        };

        // Once with the results current (the line of uncounted trials), once out of date.
        for (const bool outdated : {false, true}) {
            // The text is changed without a new calculation, so the results on show still belong
            // to a speed of 200 and are marked as out of date.
            if (outdated) field(0)->setText(QStringLiteral("201"));
            const std::map<QString, QString> inRussian = shownTexts(*form);
            const QStringList largeInRussian = largeTexts();
            // A guard against a hollow success: with few or no texts collected, the comparisons
            // below would pass without testing much.
            QVERIFY(inRussian.size() > 40);

            english->trigger();
            QTRY_COMPARE(form->windowTitle(), QStringLiteral("  Air defence battery repelling an air attack: a simulation"));
            QApplication::processEvents();
            QVERIFY(english->isChecked() && !russian->isChecked());
            const std::map<QString, QString> inEnglish = shownTexts(*form);
            // Equal size means that the switch neither added nor removed a text, so the two maps
            // can be set against each other key by key.
            QCOMPARE(inEnglish.size(), inRussian.size());
            QCOMPARE(russianLeft(inEnglish, keep), QStringList());
            QVERIFY(changedTexts(inRussian, inEnglish) > 30);
            for (const QString& text : largeTexts()) QVERIFY2(!text.contains(kCyrillic), qPrintable(text));
            QCOMPARE(large->outcomeNames().value(4), QStringLiteral("5. Outcome not counted"));
            // The report lines are the libraries' own, in the language now chosen.
            QCOMPARE(listLines(resultsList()),
                     expectedFor(7, Scenario{200, 2, 3, 1000, 10, 3, 1400}, QStringLiteral(".")).lines);
            QCOMPARE(calculateButton()->text(), QStringLiteral("Calculate"));
            QVERIFY(resultsList()->item(3)->toolTip().startsWith(QStringLiteral("95 % confidence interval: ")));
            if (outdated) {
                QCOMPARE(label("OutdatedLine")->text(),
                         QStringLiteral("Results out of date: they are for 200, 2, 3, 1000, 10, 3, 1400; seed 7, "
                                        "calculation 1. Press Calculate."));
            } else {
                QVERIFY2(label("UncountedLine")->text().startsWith(QStringLiteral("Trials in none of the outcomes: 400 — ")),
                         qPrintable(label("UncountedLine")->text()));
                if (QGuiApplication::platformName() == u"xcb" && form->devicePixelRatio() == 1)
                    saveScreenshot(form.get(), QStringLiteral("main-window-en"));
            }
            // Each caption still fits the form at its place, and no text is cut off.
            for (int i = 0; i < 7; ++i)
                QVERIFY2(caption(i)->x() + caption(i)->width() <= field(i)->x() + 160, qPrintable(caption(i)->text()));
            QCOMPARE(clippedTexts(*form).join(u'\n'), QString());
            // Alt and a Latin letter now meet the titles' own mnemonics: still one menu each.
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
            for (auto [key, name] : {std::pair{Qt::Key_F, "N1"}, {Qt::Key_S, "StudyMenu"}, {Qt::Key_H, "N4"}}) {
                QTest::keyClick(form.get(), key, Qt::AltModifier);
                QTRY_VERIFY2(menu(name)->isVisible(), name);
                menu(name)->close();
                QTRY_VERIFY(!menu(name)->isVisible());
            }
            // The error box of a malformed field, with Qt's own button in English.
            const QString typed = field(1)->text();
            field(1)->setText(QStringLiteral("x"));
            const SeenBox box = closeErrorBox([&] { QTest::mouseClick(calculateButton(), Qt::LeftButton); });
            QVERIFY2(!(box.text + box.buttonTexts.join(u' ')).contains(kCyrillic), qPrintable(box.text));
            field(1)->setText(typed);

            russian->trigger();
            QTRY_COMPARE(form->windowTitle(), QStringLiteral("  Имитация модели отражения воздушной атаки батареей ПВО"));
            QApplication::processEvents();
            QVERIFY(russian->isChecked() && !english->isChecked());
            const std::map<QString, QString> back = shownTexts(*form);
            // Name and text are joined before comparing, so a failure shows which widget kept the
            // wrong text. A key missing from the second map makes at() throw.
            for (const auto& [where, text] : inRussian) QCOMPARE(where + u' ' + back.at(where), where + u' ' + text);
            QCOMPARE(largeTexts(), largeInRussian);
        }
    }

    void taskAndAboutFollowTheLanguageWhileOpen() {
        auto restore = qScopeGuard([] { applyLanguage(Language::Russian); });
        TaskWindow task(form.get());
        AboutWindow about(form.get());
        about.setSeed(18446744073709551615u);  // the longest seed
        task.show();
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&task) && QTest::qWaitForWindowExposed(&about));
        // Noted once in Russian and compared after each switch: both windows have a fixed size,
        // and the texts have to fit it in either language.
        const QSize taskSize = task.size(), aboutSize = about.size();
        QScrollBar* bar = task.taskText->verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(bar->value() > 0);
        // Every text whole at the window's fixed size: wrapped ones within their height, the
        // rest within their width, the one-line purpose clear of the button.
        auto verifyFits = [&](const char* language) {
            QCOMPARE(task.size(), taskSize);
            QCOMPARE(about.size(), aboutSize);
            for (QLabel* l : {about.titleLabel, about.modelNote, about.versionLabel}) {
                const QString what = QStringLiteral("%1 %2: %3").arg(QLatin1String(language), l->objectName(), l->text());
                QVERIFY2(l->heightForWidth(l->width()) <= l->height(), qPrintable(what + QStringLiteral(" cut at the bottom")));
                QVERIFY2(l->minimumSizeHint().width() <= l->width(), qPrintable(what + QStringLiteral(" cut at the side")));
            }
            QLabel* purpose = about.purposeLabel;
            QVERIFY2(purpose->sizeHint().width() <= purpose->width() && purpose->geometry().bottom() < about.height() &&
                         purpose->geometry().right() < about.closeButton->x(),
                     qPrintable(purpose->text()));
            QPushButton* close = about.closeButton;
            QVERIFY2(close->fontMetrics().horizontalAdvance(close->text()) + 8 <= close->width(), qPrintable(close->text()));
            QCOMPARE(task.taskText->horizontalScrollBar()->maximum(), 0);
        };
        verifyFits("Russian");
        const auto inRussian = shownTexts(task), aboutInRussian = shownTexts(about);
        const QString textInRussian = task.taskText->toPlainText();
        // The Russian assignment is shown line by line as stored, with a line feed after each, the
        // last included. The English text is made of paragraphs instead, so its line feeds are
        // counted differently below.
        QCOMPARE(textInRussian, TaskWindow::taskLines().join(u'\n') + u'\n');

        action("languageEnglish")->trigger();
        QTRY_COMPARE(task.windowTitle(), QStringLiteral("Coursework assignment"));
        QApplication::processEvents();
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(about.closeButton->text(), QStringLiteral("Close"));
        QCOMPARE(about.versionLabel->text(),
                 QStringLiteral("Version %1\nRandom number generator seed: 18446744073709551615").arg(kVersion));
        const QString text = task.taskText->toPlainText();
        QVERIFY2(!text.contains(kCyrillic), qPrintable(text));
        QVERIFY(text.startsWith(QStringLiteral("     Implementing a model of an air defence missile battery")));
        QVERIFY(text.contains(QStringLiteral("to estimate the probabilities of the engagement's outcomes")));
        QCOMPARE(text.count(u'\n'), 3);  // three paragraphs, wrapped by the window
        // The English text has another length and so another maximum. The bar must follow it to
        // the new end and not keep its old number.
        QCOMPARE(bar->value(), bar->maximum());  // still at the end
        QCOMPARE(russianLeft(shownTexts(task)), QStringList());
        QCOMPARE(russianLeft(shownTexts(about)), QStringList());
        verifyFits("English");

        action("languageRussian")->trigger();
        QTRY_COMPARE(task.windowTitle(), QStringLiteral("Задание на выполнение КП"));
        QApplication::processEvents();
        QCOMPARE(task.taskText->toPlainText(), textInRussian);
        // Both maps are compared whole, so a text that did not return to Russian, or an extra one,
        // fails the check.
        QVERIFY(shownTexts(task) == inRussian);
        QVERIFY(shownTexts(about) == aboutInRussian);
    }

    // The action takes effect before trigger() returns, so the window's state is checked at once,
    // without handling events in between.
    void exitClosesTheWindow() {
        QVERIFY(form->isVisible());
        action("N3")->trigger();
        QVERIFY(!form->isVisible());
    }
};

int main(int argc, char** argv) { return runWindowTests<WindowTest>(argc, argv); }

#include "test_window.moc"
