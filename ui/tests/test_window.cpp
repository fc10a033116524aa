// The main window driven as a user would: menu, typing, clicks, the error box.

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "report/outcomes.h"
#include "report/percent.h"
#include "report/reportlines.h"
#include "handoff/viewerlaunch.h"
#include "sim/random.h"
#include "sim/seriessizes.h"
#include "sim/trials.h"
#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "qtshared/testing/errorboxes.h"
#include "ui/aboutwindow.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"
#include "ui/programtitle.h"
#include "ui/taskwindow.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// Runs `action`, which is expected to open the error box; the first box it opened (empty
// when there was none).
SeenBox closeErrorBox(const std::function<void()>& action) { return closeErrorBoxes(action).value(0); }

QStringList listLines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

void setField(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void saveScreenshot(QWidget* window, const QString& name) {
    QDir().mkpath(QStringLiteral(AIRDUEL_SCREENSHOTS));
    QApplication::processEvents();
    QTest::qWait(300);  // let the 3D chart render a frame
    const QRect frame = window->frameGeometry();
    const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY(shot.save(QStringLiteral(AIRDUEL_SCREENSHOTS "/%1.png").arg(name)));
}

// The expected report: the same seeded source and a fresh state, as the window starts with.
struct Expected {
    QStringList lines;
    QList<QList<double>> bars;
};

Expected expectedFor(std::uint64_t seed, const Scenario& s, const QString& decimal) {
    Expected e;
    EngagementState st;
    PcgSource source(seed);
    for (std::int32_t n : kSeriesSizes) {
        const OutcomeTally t = runTrialSeries(s, st, source, n);
        for (const auto& line : reportLines(n, t, decimal.toStdString())) e.lines << QString::fromStdString(line);
        QList<double> row;
        for (std::int32_t c : reportOrder(t)) row << percentValue(c, n);
        e.bars << row;
    }
    return e;
}

struct RecordingLauncher : ViewerLauncher {
    QList<LaunchRequest> requests;
    void launch(const LaunchRequest& r) override { requests << r; }
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs the test body with a temporary current folder, restoring the old one afterwards.
struct InTemporaryFolder {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    InTemporaryFolder() { QDir::setCurrent(dir.path()); }
    ~InTemporaryFolder() { QDir::setCurrent(previous); }
};

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> form;

    void startCalculating() {
        form->startAction->trigger();
        QApplication::processEvents();
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        form = std::make_unique<MainWindow>(7);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void splashCoversEverythingUntilStarted() {
        QVERIFY(form->splashPanel->isVisible());
        QCOMPARE(form->splashPanel->geometry(), QRect(0, 0, 693, 436));
        QVERIFY(!form->chartWidget->isVisible());  // the native chart window would show through
        // A click where the Calculate button lies reaches the splash, not the button.
        QTest::mouseClick(form->centralWidget()->childAt(200, 160), Qt::LeftButton);
        QCOMPARE(form->resultsList->count(), 0);
        QCOMPARE(form->focusWidget(), form->inputEdits[3]);
        // The picture itself covers the panel: the sky, not the silver background, at the top.
        QCOMPARE(QImage(QStringLiteral(":/airduel/splash/splash.jpg")).size(), QSize(1024, 768));
        const QImage panel = form->splashPanel->grab().toImage();
        const QColor sky = panel.pixelColor(20, 20);
        QVERIFY2(sky.blue() > sky.red() + 40, qPrintable(sky.name()));
        if (QGuiApplication::platformName() == u"xcb") saveScreenshot(form.get(), QStringLiteral("splash"));
        startCalculating();
        QVERIFY(!form->splashPanel->isVisible());
        QVERIFY(form->chartWidget->isVisible());
        startCalculating();  // choosing it again changes nothing
        QVERIFY(!form->splashPanel->isVisible());
    }

    void layoutAndCaptions() {
        QCOMPARE(form->centralWidget()->size(), QSize(693, 436));
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(form->windowTitle(), QStringLiteral("  Имитация модели отражения воздушной атаки батареей ПВО"));
        const std::pair<const char*, QRect> places[] = {
            {"LabeledEdit1", {19, 35, 146, 15}}, {"LabeledEdit4", {19, 155, 146, 15}},
            {"LabeledEdit7", {196, 115, 145, 16}}, {"SpeedButton1", {193, 152, 80, 25}},
            {"SpeedButton2", {289, 152, 96, 25}}, {"Chart1", {456, 8, 225, 169}},
            {"ListBox1", {8, 194, 677, 235}}, {"Shape2", {7, 193, 679, 237}},
        };
        for (const auto& [name, rect] : places) {
            auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(w, name);
            QCOMPARE(w->geometry(), rect);
        }
        const QStringList initial = {"200", "2", "3", "1000", "10", "3", "1400"};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(form->inputEdits[i]->text(), initial[i]);
            QCOMPARE(form->inputCaptions[i]->y(), form->inputEdits[i]->y() - 16);
            QCOMPARE(form->inputCaptions[i]->buddy(), form->inputEdits[i]);
        }
        QCOMPARE(form->legendLabels[1]->text(), QStringLiteral("- 800"));
        QCOMPARE(form->calculateButton->text(), QStringLiteral("Вычислить"));
        QCOMPARE(form->calculateButton->focusPolicy(), Qt::NoFocus);
        QCOMPARE(form->startAction->text(), QStringLiteral("Начать вычисления"));
        QCOMPARE(form->taskAction->text(), QStringLiteral("Задание на выполнение КП"));
    }

    void calculateFillsListAndChart() {
        startCalculating();
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const Expected e = expectedFor(7, Scenario{200, 2, 3, 1000, 10, 3, 1400}, QStringLiteral("."));
        QCOMPARE(listLines(form->resultsList), e.lines);
        for (int k = 0; k < 3; ++k) QCOMPARE(form->chart().bars(k), e.bars[k]);
        QVERIFY(form->resultsList->item(3)->toolTip().startsWith(QStringLiteral("95 % доверительный интервал: ")));
        QCOMPARE(form->resultsList->item(0)->toolTip(), QString());
        if (QGuiApplication::platformName() == u"xcb") saveScreenshot(form.get(), QStringLiteral("main"));

        // A second press replaces everything; the state carries on, so compare with the
        // continued sequence.
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(form->resultsList->count(), 18);
        for (int k = 0; k < 3; ++k) QCOMPARE(form->chart().bars(k).size(), 4);
    }

    void typedInputsAreRead() {
        startCalculating();
        const QStringList texts = {"300", "  2", "+3", "$3E8", "10", "3", "1400"};
        for (int i = 0; i < 7; ++i) setField(form->inputEdits[i], texts[i]);
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(form->scenario().values(), (std::array<std::int32_t, 7>{300, 2, 3, 1000, 10, 3, 1400}));
        QCOMPARE(listLines(form->resultsList),
                 expectedFor(7, Scenario{300, 2, 3, 1000, 10, 3, 1400}, QStringLiteral(".")).lines);
    }

    void invalidTextShowsErrorBoxAndKeepsResults() {
        startCalculating();
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QStringList before = listLines(form->resultsList);
        const QList<double> bars = form->chart().bars(1);
        setField(form->inputEdits[2], QStringLiteral("abc"));
        setField(form->inputEdits[5], QStringLiteral("xyz"));
        const SeenBox box = closeErrorBox([&] { QTest::mouseClick(form->calculateButton, Qt::LeftButton); });
        QCOMPARE(box.text, QStringLiteral("'abc' is not a valid integer value."));
        QCOMPARE(box.title, programTitle());
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.format, Qt::PlainText);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(box.buttons, 1);
        QCOMPARE(listLines(form->resultsList), before);
        QCOMPARE(form->chart().bars(1), bars);
        // The fields before the invalid one were stored.
        QCOMPARE(form->scenario().aircraftMissileCount, 3);
    }

    void errorInsideASeriesClearsAndStops() {
        startCalculating();
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        setField(form->inputEdits[0], QStringLiteral("0"));
        const SeenBox box = closeErrorBox([&] { QTest::mouseClick(form->calculateButton, Qt::LeftButton); });
        QCOMPARE(box.text, QStringLiteral("Floating point division by zero."));
        QCOMPARE(form->resultsList->count(), 0);
        for (int k = 0; k < 3; ++k) QVERIFY(form->chart().bars(k).isEmpty());
        // The program goes on.
        setField(form->inputEdits[0], QStringLiteral("200"));
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(form->resultsList->count(), 18);
    }

    void moreThanAThousandMissilesIsRefusedBeforeClearing() {
        startCalculating();
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        const QStringList before = listLines(form->resultsList);
        setField(form->inputEdits[5], QStringLiteral("1001"));
        const SeenBox box = closeErrorBox([&] { QTest::mouseClick(form->calculateButton, Qt::LeftButton); });
        QVERIFY(box.text.contains(QStringLiteral("1001")));
        QCOMPARE(listLines(form->resultsList), before);
    }

    void enterRunsNothing() {
        startCalculating();
        form->inputEdits[3]->setFocus();
        QTest::keyClick(form->inputEdits[3], Qt::Key_Return);
        QTest::keyClick(form->inputEdits[3], Qt::Key_Enter);
        QCOMPARE(form->resultsList->count(), 0);
    }

    void tabOrderFollowsTheFields() {
        // The widgets the Tab key visits, in order: the focus chain, skipping what takes no
        // keyboard focus (the window may not be active under a display without a window
        // manager, so follow the chain Tab follows rather than pressing it).
        startCalculating();
        auto nextTabStop = [this](QWidget* from) {
            QWidget* w = from->nextInFocusChain();
            while (w != from && !((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(form.get()) && w->isEnabled()))
                w = w->nextInFocusChain();
            return w;
        };
        const QList<QWidget*> expected = {form->inputEdits[2], form->inputEdits[1], form->inputEdits[0],
                                          form->inputEdits[5], form->inputEdits[4], form->inputEdits[6],
                                          form->resultsList, form->inputEdits[3]};
        QWidget* at = form->inputEdits[3];
        for (QWidget* next : expected) {
            at = nextTabStop(at);
            QCOMPARE(at, next);
        }
    }

    void decimalSymbolFollowsTheLocale() {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(form.get(), &change);
        startCalculating();
        QTest::mouseClick(form->calculateButton, Qt::LeftButton);
        QCOMPARE(listLines(form->resultsList),
                 expectedFor(7, Scenario{200, 2, 3, 1000, 10, 3, 1400}, QStringLiteral(",")).lines);
        QVERIFY(form->resultsList->item(3)->toolTip().contains(u','));
        QCOMPARE(barMark(37.5, QLocale()), QStringLiteral("37,5"));
    }

    void accessibleNames() {
        auto name = [](QObject* o) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(o);
            return a ? a->text(QAccessible::Name) : QString();
        };
        QCOMPARE(name(form->inputEdits[0]), QStringLiteral("Скорость самолета"));
        QCOMPARE(name(form->inputEdits[6]), QStringLiteral("Мак-ая дальность полета рак."));
        QCOMPARE(name(form->resultsList), QStringLiteral("Результаты испытаний"));
        QCOMPARE(name(form->modelButton), QStringLiteral("3D модель"));
        QVERIFY(!name(form->splashPicture).isEmpty());
    }

    void titleFromProgramFileName() {
        const std::pair<const char*, const char*> cases[] = {
            {"/usr/bin/airduel", "airduel"}, {"C:/x/SIMULATOR.EXE", "Simulator"}, {"AirDuel.Tool.bin", "Airduel"},
        };
        for (auto [path, title] : cases)
            QCOMPARE(titleFromFileName(QString::fromLatin1(path)), QString::fromLatin1(title));
    }

    void helpWindowsOpenModallyAndKeepTheirState() {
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
        form->taskAction->trigger();  // queued: returns at once, the window opens from the event loop
        QVERIFY(!modal);
        QTRY_VERIFY(modal != nullptr);
        QCOMPARE(modal, &task);
        QTRY_VERIFY(!task.isVisible());
        QVERIFY(scrolledTo > 0);

        int scrollOnReopen = -1;
        QTimer::singleShot(50, [&] {
            scrollOnReopen = task.taskText->verticalScrollBar()->value();
            task.close();
        });
        form->taskAction->trigger();
        QTRY_VERIFY(scrollOnReopen >= 0);
        QCOMPARE(scrollOnReopen, scrolledTo);

        // The About window closes on its button.
        modal = nullptr;
        QTimer::singleShot(50, [&] {
            modal = QApplication::activeModalWidget();
            QTest::mouseClick(about.closeButton, Qt::LeftButton);
        });
        form->aboutAction->trigger();
        QTRY_VERIFY(modal != nullptr);
        QCOMPARE(modal, &about);
        QTRY_VERIFY(!about.isVisible());
    }

    void modelButtonWritesConfigAndRequestsTheViewer() {
        InTemporaryFolder folder;
        RecordingLauncher launcher;
        form->setViewerLauncher(&launcher);
        startCalculating();
        // Works before any Calculate, and does not read the fields as numbers.
        QTest::mouseClick(form->modelButton, Qt::LeftButton);
        QCOMPARE(readAll(QStringLiteral("config.dat")),
                 QByteArray("200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n"));
        QCOMPARE(launcher.requests.size(), 1);
        QCOMPARE(launcher.requests[0], (LaunchRequest{"Panorama", {}, QDir::currentPath().toStdString()}));
        QCOMPARE(form->resultsList->count(), 0);

        setField(form->inputEdits[0], QStringLiteral(" 2x0 "));
        setField(form->inputEdits[6], QString());
        QTest::mouseClick(form->modelButton, Qt::LeftButton);
        QTest::mouseClick(form->modelButton, Qt::LeftButton);
        QCOMPARE(readAll(QStringLiteral("config.dat")), QByteArray(" 2x0 \r\n2\r\n3\r\n1000\r\n10\r\n3\r\n\r\n"));
        QCOMPARE(launcher.requests.size(), 3);
    }

    void modelButtonInAFolderItMayNotWriteShowsTheErrorAndStartsNothing() {
        // sysfs refuses new files even to root, where permission bits would not.
        const QString previous = QDir::currentPath();
        if (!QDir::setCurrent(QStringLiteral("/sys")) || QFile(QStringLiteral("config.dat")).open(QIODevice::WriteOnly)) {
            QDir::setCurrent(previous);
            QSKIP("no folder here refuses to create files");
        }
        RecordingLauncher launcher;
        form->setViewerLauncher(&launcher);
        startCalculating();
        const SeenBox box = closeErrorBox([&] { QTest::mouseClick(form->modelButton, Qt::LeftButton); });
        QDir::setCurrent(previous);
        QCOMPARE(box.text, QStringLiteral("File access denied."));
        QVERIFY(launcher.requests.isEmpty());
    }

    void modelButtonStartsTheViewerInTheCurrentFolder() {
        InTemporaryFolder folder;
        QFile stub(QStringLiteral("Panorama"));
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\ncat config.dat > started.txt\n");
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        startCalculating();
        QTest::mouseClick(form->modelButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(readAll(QStringLiteral("started.txt")),
                                  QByteArray("200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n"), 10000);
    }

    void exitClosesTheWindow() {
        QVERIFY(form->isVisible());
        form->exitAction->trigger();
        QVERIFY(!form->isVisible());
    }
};

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    setErrorBoxCaption(programTitle());
    fonts::load();
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window.moc"
