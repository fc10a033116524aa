// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's window driven as a user would: start-up from config.dat, the error box for a
// bad file, the trial and its seed, the play controls, the outcome told when the replay gets
// there, the log and its tooltips, the window on small screens and under a dark theme, and
// the 3D scene or, without OpenGL, the notice in its place.

#include <sys/stat.h>

#include <QtDataVisualization/Q3DScatter>
#include <QtDataVisualization/QScatter3DSeries>
#include <QtDataVisualization/QScatterDataProxy>
#include <QtDataVisualization/QValue3DAxis>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <QtDataVisualization/QCustom3DItem>
#include <QtDataVisualization/QCustom3DLabel>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "measures/outcomes.h"
#include "panorama/launchlog.h"
#include "panorama/viewerwindow.h"
#include "qtshared/languagechoice.h"
#include "qtshared/testing/contrast.h"
#include "qtshared/testing/errorboxes.h"
#include "qtshared/testing/russianleft.h"

using namespace airduel;
using namespace airduel::panorama;
using namespace airduel::testing;

namespace {

const Scenario kInitial{200, 2, 3, 1000, 10, 3, 1400};
const QByteArray kInitialFile("200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n");

// Runs `action`; every error box it opens is read and closed with OK. Returns their texts.
QStringList closingBoxes(const std::function<void()>& action) { return texts(closeErrorBoxes(action)); }

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString caption(const TrialRecord& r) { return QString::fromUtf8(outcomeText(*r.outcome).caption); }

QString text(const std::string& s) { return QString::fromStdString(s); }

const char* const kSwatchNames[] = {"swatchBattery", "swatchAircraft", "swatchHit", "swatchDestroyed", "swatchPath"};

// Where `w` is on the screen.
QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Every text the window shows, or shows on hover or in a menu, by where it is: the title,
// each visible widget's text and tooltip, every menu with its items, the scene's axes and labels.
std::map<QString, QString> shownTexts(ViewerWindow& window) {
    std::map<QString, QString> out;
    out[QStringLiteral("title")] = window.windowTitle();
    int index = 0;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const QString at = QStringLiteral("%1 %2 %3").arg(index++).arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            out[at + QStringLiteral(" title")] = menu->title();
            for (QAction* a : menu->actions()) {
                out[at + u' ' + a->objectName() + QStringLiteral(" text")] = a->text();
                out[at + u' ' + a->objectName() + QStringLiteral(" tooltip")] = a->toolTip();
            }
            continue;
        }
        // A tooltip that happens to be up (the pointer rests on a widget while a slow run goes on)
        // is a child of its widget: its text is already the widget's tooltip.
        if (!w->isVisible() || w->window()->windowType() == Qt::ToolTip) continue;
        out[at + QStringLiteral(" tooltip")] = w->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w)) out[at] = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) out[at] = button->text();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) out[at] = edit->toPlainText();
    }
    if (Q3DScatter* graph = window.view()->graph()) {
        out[QStringLiteral("axis x")] = graph->axisX()->title();
        out[QStringLiteral("axis y")] = graph->axisY()->title();
        out[QStringLiteral("axis z")] = graph->axisZ()->title();
        QStringList labels;  // in no particular order: a label whose text changes is replaced
        for (QCustom3DItem* item : graph->customItems())
            if (auto* label = qobject_cast<QCustom3DLabel*>(item)) labels << label->text();
        labels.sort();
        out[QStringLiteral("scene labels")] = labels.join(u'|');
    }
    return out;
}


// The parts one text map shows and the other does not, by class and name with their texts: what
// to read when two languages show a different number of texts.
QString partsShownInOneOnly(const std::map<QString, QString>& a, const std::map<QString, QString>& b) {
    const auto part = [](const QString& key) { return key.section(u' ', 1); };  // without the running index
    QStringList said;
    for (const auto& [from, to] : {std::pair(&a, &b), std::pair(&b, &a)}) {
        QStringList other;
        for (const auto& [key, value] : *to) other << part(key);
        for (const auto& [key, value] : *from) {
            if (!other.removeOne(part(key))) said << QStringLiteral("%1 only in %2: %3").arg(key, from == &a ? QStringLiteral("the first") : QStringLiteral("the second"), value);
        }
    }
    return said.join(u'\n');
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString previousFolder;
    std::unique_ptr<ViewerWindow> window;

    template <class T>
    T* child(const char* name) {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        if (!w) qFatal("no child %s", name);
        return w;
    }
    QString outcome() { return child<QLabel>("outcome")->text(); }
    // The outcome once the slider is dragged to the end of the replay.
    QString finalOutcome() {
        child<QSlider>("time")->setValue(child<QSlider>("time")->maximum());
        return outcome();
    }
    QString seed() { return child<QLineEdit>("seed")->text(); }

    // Starts up as the program does, in the temporary folder holding `bytes` as config.dat.
    QStringList startWith(const QByteArray& bytes) {
        if (!writeFile(QStringLiteral("config.dat"), bytes)) qFatal("cannot write config.dat");
        return closingBoxes([&] { window->startUp(); });
    }

    // Every caption and button shows its whole text in the window as it is.
    void verifyNothingClipped() {
        window->setTime(3);
        QApplication::processEvents();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window()->windowType() == Qt::ToolTip) continue;  // a tooltip up by chance
            auto* label = qobject_cast<QLabel*>(w);
            if (!qobject_cast<QAbstractButton*>(w) && !(label && !label->wordWrap() && label->pixmap().isNull())) continue;
            const QString what = QStringLiteral("%1 \"%2\": %3 < %4")
                                     .arg(w->objectName(), label ? label->text() : qobject_cast<QAbstractButton*>(w)->text())
                                     .arg(w->width())
                                     .arg(w->minimumSizeHint().width());
            QVERIFY2(w->width() >= w->minimumSizeHint().width(), qPrintable(what));
            QVERIFY2(w->height() >= w->minimumSizeHint().height(), qPrintable(what));
        }
    }

private slots:
    void init() {
        previousFolder = QDir::currentPath();
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        QVERIFY(QDir::setCurrent(folder->path()));
        window = std::make_unique<ViewerWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() {
        window.reset();
        QDir::setCurrent(previousFolder);
        folder.reset();
    }

    void captionsAndMenu() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Панорама — дуэль батареи ПВО и самолета"));
        QMenu* file = window->menuBar()->findChildren<QMenu*>().value(0);
        QVERIFY(file);
        QCOMPARE(file->title(), QStringLiteral("Файл"));
        QCOMPARE(window->openAction()->text(), QStringLiteral("Открыть..."));
        QCOMPARE(window->exitAction()->text(), QStringLiteral("Выход"));
        QVERIFY(file->actions().contains(window->openAction()));
        QVERIFY(file->actions().contains(window->exitAction()));
        // Nothing to replay until a scenario is read.
        QCOMPARE(outcome(), QStringLiteral("Нет сценария: откройте файл (Файл → Открыть...)"));
        QVERIFY(!child<QPushButton>("play")->isEnabled());
        QVERIFY(!child<QPushButton>("newTrial")->isEnabled());

        QVERIFY(startWith(kInitialFile).isEmpty());
        QCOMPARE(window->windowTitle(), QStringLiteral("Панорама — дуэль батареи ПВО и самолета — config.dat"));
        QCOMPARE(child<QLabel>("scenario")->text(),
                 QStringLiteral("Скорость самолета: 200\nИнтервал м/у пусками ракет самолета: 2\n"
                                "Кол-во ракет в боекомплекте самолета: 3\nМак. дальность полета ракеты самолета: 1000\n"
                                "Интервал м/у пусками ракет ЗРУ: 10\nКол-во ракет в боекомплекте ЗРУ: 3\n"
                                "Мак. дальность полета ракеты ЗРУ: 1400"));
    }

    void sceneOrNotice() {
        ReplayView* view = window->view();
        if (QGuiApplication::platformName() == u"offscreen") {
            QVERIFY(!view->graph());
            QVERIFY(view->notice());
            QVERIFY(view->notice()->isVisible());
            QCOMPARE(view->notice()->text(),
                     QStringLiteral("Трехмерный вид недоступен: для него нужен OpenGL, а его здесь нет "
                                    "(платформа «offscreen»).\nИспытание все равно проводится: его исход и "
                                    "журнал пусков — справа."));
            // The trial runs and its controls work all the same.
            QVERIFY(startWith(kInitialFile).isEmpty());
            window->setTime(3);
            QCOMPARE(window->time(), 3.0);
            return;
        }
        QVERIFY(view->graph());
        QVERIFY(!view->notice());
        QCOMPARE(view->graph()->axisX()->title(), QStringLiteral("Дальность"));
        QCOMPARE(view->graph()->axisY()->title(), QStringLiteral("Высота"));
        QCOMPARE(view->graph()->axisZ()->title(), QStringLiteral("Поперечное смещение"));
        QVERIFY(view->graph()->axisX()->isTitleVisible());
    }

    void startUpRunsATrialWithASeedThatRepeatsIt() {
        QVERIFY(startWith(kInitialFile).isEmpty());
        bool ok = false;
        const std::uint64_t first = seed().toULongLong(&ok);
        QVERIFY(ok);
        QVERIFY(child<QPlainTextEdit>("log")->toPlainText().startsWith(QStringLiteral("Зерно: %1\n").arg(first)));
        QCOMPARE(window->time(), window->timeline()->start());
        QCOMPARE(finalOutcome(), caption(recordTrial(kInitial, first)));

        // A given seed: the same trial as the core gives on a fresh state.
        QVERIFY(closingBoxes([&] { window->runTrial(7); }).isEmpty());
        QCOMPARE(seed(), QStringLiteral("7"));
        const TrialRecord seven = recordTrial(kInitial, 7);
        QCOMPARE(finalOutcome(), caption(seven));
        QCOMPARE(window->timeline()->missiles().size(), seven.launches.size());
        const QString log = child<QPlainTextEdit>("log")->toPlainText();

        // A new trial draws a new seed; typing the old one back repeats the old trial.
        QTest::mouseClick(child<QPushButton>("newTrial"), Qt::LeftButton);
        QVERIFY(seed() != QStringLiteral("7"));
        QCOMPARE(finalOutcome(), caption(recordTrial(kInitial, seed().toULongLong())));
        QLineEdit* edit = child<QLineEdit>("seed");
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("7"));
        QTest::mouseClick(child<QPushButton>("repeat"), Qt::LeftButton);
        QCOMPARE(finalOutcome(), caption(seven));
        QCOMPARE(child<QPlainTextEdit>("log")->toPlainText(), log);
    }

    void logTellsEveryLaunch() {
        // Seed 7 as the core plays it: every launch has its line, and the outcome closes it.
        QVERIFY(startWith(kInitialFile).isEmpty());
        QVERIFY(closingBoxes([&] { window->runTrial(7); }).isEmpty());
        const TrialRecord r = recordTrial(kInitial, 7);
        // The outcome's line waits, like the caption, until the replay reaches it.
        const QStringList before = child<QPlainTextEdit>("log")->toPlainText().split(u'\n');
        QCOMPARE(before.size(), 3 + static_cast<int>(r.launches.size()));
        QCOMPARE(finalOutcome(), caption(r));
        const QStringList lines = child<QPlainTextEdit>("log")->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 3 + static_cast<int>(r.launches.size()) + 1);
        QCOMPARE(lines.mid(0, before.size()), before);
        QCOMPARE(lines[1], QStringLiteral("Момент разворота самолета: 6"));
        QCOMPARE(lines[2], QStringLiteral("Предел стрельбы ЗРУ по времени: 12"));
        QVERIFY(lines[3].startsWith(QStringLiteral("ЗРУ, ракета 1: пуск в 0 (такт 0), дальность 1400, скорость 1030, "
                                                   "вероятность 0.7, жребий ")));
        QVERIFY(lines.last().startsWith(QStringLiteral("Исход: ") + caption(r)));
    }

    void badFilesAreNamedWithTheirLine_data() {
        QTest::addColumn<QByteArray>("bytes");  // empty: no file at all, or the thing named by
        QTest::addColumn<QString>("kind");      // "fifo" or "folder" in its place
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QByteArray() << QString() << QStringLiteral("Файл «config.dat» не найден.");
        QTest::newRow("six lines") << QByteArray("200\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n") << QString()
                                   << QStringLiteral("Файл «config.dat», строка 7: строки нет — в файле должно "
                                                     "быть семь строк.");
        QTest::newRow("letters") << QByteArray("200\r\n2\r\nabc\r\n1000\r\n10\r\n3\r\n1400\r\n") << QString()
                                 << QStringLiteral("Файл «config.dat», строка 3: 'abc' is not a valid integer value.");
        QTest::newRow("an empty line") << QByteArray("200\n2\n3\n1000\n\n3\n1400\n") << QString()
                                       << QStringLiteral("Файл «config.dat», строка 5: '' is not a valid integer value.");
        QTest::newRow("a bare CR and a NUL") << QByteArray("200\r\n2\r\n3\r\n10\r00\r\n1\0" "0\r\n3\r\n1400\r\n", 32)
                                             << QString()
                                             << QStringLiteral("Файл «config.dat», строка 4: '10\\r00' is not a valid integer value.");
        // A FIFO nobody writes to would otherwise keep the window black for good.
        QTest::newRow("fifo") << QByteArray() << QStringLiteral("fifo")
                              << QStringLiteral("Файл «config.dat» не удалось открыть: это именованный канал (FIFO), а "
                                                "не обычный файл.");
        QTest::newRow("folder") << QByteArray() << QStringLiteral("folder")
                                << QStringLiteral("Файл «config.dat» — это папка, а не файл.");
    }
    void badFilesAreNamedWithTheirLine() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        if (kind == QStringLiteral("fifo")) QCOMPARE(::mkfifo("config.dat", 0666), 0);
        if (kind == QStringLiteral("folder")) QVERIFY(QDir().mkdir(QStringLiteral("config.dat")));
        const QString where = QStringLiteral("Текущая папка: %1.").arg(QDir::toNativeSeparators(QDir::currentPath()));
        const QStringList boxes =
            bytes.isEmpty() ? closingBoxes([&] { window->startUp(); }) : startWith(bytes);
        QCOMPARE(boxes, QStringList{message + u'\n' + where + QStringLiteral("\nОткройте файл сценария: Файл → Открыть...")});
        QVERIFY(!window->timeline());
        QVERIFY(!child<QPushButton>("play")->isEnabled());

        // The viewer waits for a file from the menu; a good one is replayed, from any folder.
        QTemporaryDir other;
        const QString good = other.filePath(QStringLiteral("scenario.dat"));
        QVERIFY(writeFile(good, "300\n4\n3\n3000\n4\n3\n2700\n"));
        QVERIFY(closingBoxes([&] { QVERIFY(window->openConfig(good, good)); }).isEmpty());
        QVERIFY(window->timeline());
        QCOMPARE(window->timeline()->record().scenario.values(),
                 (std::array<std::int32_t, 7>{300, 4, 3, 3000, 4, 3, 2700}));
        QCOMPARE(window->windowTitle(), QStringLiteral("Панорама — дуэль батареи ПВО и самолета — ") + good);

        // A bad file after a good one keeps the good one on the screen.
        const QString bad = other.filePath(QStringLiteral("bad.dat"));
        QVERIFY(writeFile(bad, "1\n2\n"));
        const QStringList second = closingBoxes([&] { QVERIFY(!window->openConfig(bad, bad)); });
        QCOMPARE(second, QStringList{QStringLiteral("Файл «%1», строка 3: строки нет — в файле должно быть семь строк."
                                                    "\nПоказ прежнего сценария продолжается.").arg(bad)});
        QCOMPARE(window->timeline()->record().scenario.aircraftSpeed, 300);
    }

    void coreErrorsAreShownAndTheViewerGoesOn_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("speed 0") << QByteArray("0\r\n2\r\n3\r\n1000\r\n10\r\n3\r\n1400\r\n")
                                 << QStringLiteral("Испытание не удалось провести: Floating point division by zero.");
        QTest::newRow("1001 missiles")
            << QByteArray("200\r\n2\r\n1001\r\n1000\r\n10\r\n3\r\n1400\r\n")
            << QStringLiteral("Испытание не удалось провести: Кол-во ракет в боекомплекте самолета (1001) больше "
                              "1000: такой расчет невозможен.");
    }
    void coreErrorsAreShownAndTheViewerGoesOn() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QCOMPARE(startWith(bytes), QStringList{message});
        QCOMPARE(outcome(), QStringLiteral("Испытание прервано ошибкой"));
        // The controls still work on the empty replay, and a new trial fails the same way.
        window->setTime(0.5);
        QCOMPARE(window->time(), 0.5);
        QCOMPARE(closingBoxes([&] { QTest::mouseClick(child<QPushButton>("newTrial"), Qt::LeftButton); }),
                 QStringList{message});
    }

    void extremeInputsDoNotBreakTheViewer() {
        const QByteArray files[] = {
            "2147483647\n2147483647\n1000\n2147483647\n2147483647\n1000\n2147483647\n",
            "-2147483648\n-2147483648\n1000\n-2147483648\n-2147483648\n1000\n2147483647\n",
            "$7FFFFFFF\n1\n1000\n-1\n-1\n1000\n0\n",
        };
        for (const QByteArray& bytes : files) {
            const QStringList boxes = startWith(bytes);
            QVERIFY(boxes.size() <= 1);
            QVERIFY(window->timeline());
            for (double share : {0.0, 0.25, 0.5, 1.0}) {
                const double t = window->timeline()->start() + share * (window->timeline()->end() - window->timeline()->start());
                window->setTime(t);
                QCOMPARE(window->time(), t);
            }
        }
    }

    void timeSliderAndPlayback() {
        QVERIFY(startWith(kInitialFile).isEmpty());
        QVERIFY(closingBoxes([&] { window->runTrial(7); }).isEmpty());
        // With the initial inputs the replay runs to 12 (back at the opening range) from a
        // fiftieth of that before the battery's launch at 0.
        QCOMPARE(window->timeline()->start(), -0.24);
        QCOMPARE(window->timeline()->end(), 12.0);
        QSlider* slider = child<QSlider>("time");
        window->setTime(3);
        QCOMPARE(slider->value(), 2647);
        QCOMPARE(child<QLabel>("status")->text(), QStringLiteral("t = 3 из 12; дальность 800"));
        slider->setValue(5000);
        QCOMPARE(window->time(), 5.88);

        if (auto* graph = window->view()->graph()) {
            // The aircraft at 3 stands where the range law puts it, 800 out at altitude 70.
            window->setTime(3);
            const bool down = window->timeline()->aircraftDownAt() && *window->timeline()->aircraftDownAt() <= 3;
            QScatter3DSeries* aircraft = window->view()->series(down ? QStringLiteral("aircraftDestroyed")
                                                                     : QStringLiteral("aircraft"));
            QCOMPARE(aircraft->dataProxy()->itemCount(), 1);
            QCOMPARE(aircraft->dataProxy()->itemAt(0)->position(), QVector3D(800, 70, 0));
            QCOMPARE(window->view()->series(QStringLiteral("battery"))->dataProxy()->itemCount() +
                         window->view()->series(QStringLiteral("batteryDestroyed"))->dataProxy()->itemCount(),
                     1);
            QCOMPARE(graph->seriesList().size(), 10);
        }

        // Play and pause.
        QPushButton* play = child<QPushButton>("play");
        window->setTime(0);
        QCOMPARE(play->text(), QStringLiteral("Пуск"));
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(window->playing());
        QCOMPARE(play->text(), QStringLiteral("Пауза"));
        QTRY_VERIFY(window->time() > 0);
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(!window->playing());
        const double paused = window->time();
        QTest::qWait(100);
        QCOMPARE(window->time(), paused);

        // Speeds; at the end the replay stops, and playing again starts over.
        const std::pair<const char*, int> speeds[] = {{"speed4", 4}, {"speed1", 1}, {"speed16", 16}};
        for (const auto& [name, factor] : speeds) {
            QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton);
            QCOMPARE(window->speed(), factor);
            QVERIFY(child<QPushButton>(name)->isChecked());
        }
        window->play();
        QTRY_VERIFY_WITH_TIMEOUT(!window->playing(), 20000);
        QCOMPARE(window->time(), 12.0);
        QCOMPARE(slider->value(), 10000);
        window->play();
        QVERIFY(window->time() < 12.0);
        window->pause();
    }

    void outcomeIsToldWhenTheReplayReachesIt() {
        QVERIFY(startWith(kInitialFile).isEmpty());
        QVERIFY(closingBoxes([&] { window->runTrial(7); }).isEmpty());
        const QString told = caption(recordTrial(kInitial, 7));
        // Before Play nothing is decided, although the battery's first missile hits at its
        // launch at 0: the replay opens before it, with no hit marked and nobody down.
        QCOMPARE(window->time(), window->timeline()->start());
        QVERIFY(window->time() < 0);
        if (window->view()->graph()) {
            QCOMPARE(window->view()->series(QStringLiteral("hits"))->dataProxy()->itemCount(), 0);
            QCOMPARE(window->view()->series(QStringLiteral("aircraftDestroyed"))->dataProxy()->itemCount(), 0);
            QCOMPARE(window->view()->series(QStringLiteral("aircraft"))->dataProxy()->itemCount(), 1);
            for (QCustom3DItem* item : window->view()->graph()->customItems())
                if (auto* label = qobject_cast<QCustom3DLabel*>(item); label && label->text() == u"Поражение")
                    QVERIFY(!label->isVisible());
            window->setTime(0);  // the launch, and the hit that counts at it
            QCOMPARE(window->view()->series(QStringLiteral("hits"))->dataProxy()->itemCount(), 1);
            QCOMPARE(window->view()->series(QStringLiteral("aircraftDestroyed"))->dataProxy()->itemCount(), 1);
            window->setTime(window->timeline()->start());
        }
        // Seed 7: the last flight ends with a hit at 4.0014; until then nothing gives the
        // outcome away.
        const double at = *window->timeline()->outcomeAt();
        QCOMPARE(at, 4.001394049712556);
        const QString pending = QStringLiteral("Исход — когда закончатся полеты ракет (t = 4)");
        QCOMPARE(outcome(), pending);

        // Dragged along the slider: the caption exactly from that moment on, and hidden again
        // when dragged back.
        QSlider* slider = child<QSlider>("time");
        for (int v = 0; v <= slider->maximum(); v += 125) {
            slider->setValue(v);
            QCOMPARE(outcome(), window->time() >= at ? told : pending);
        }
        slider->setValue(0);
        QCOMPARE(outcome(), pending);

        // Played through: it appears on its own.
        QTest::mouseClick(child<QPushButton>("speed16"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>("play"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(outcome(), told, 20000);
        QVERIFY(window->time() >= at);
        window->pause();

        // A trial cut short by an error says so at once.
        QCOMPARE(startWith("0\n2\n3\n1000\n10\n3\n1400\n").size(), 1);
        QCOMPARE(outcome(), QStringLiteral("Испытание прервано ошибкой"));
    }

    void logIsRoundedWithEveryFigureInFullOnHover() {
        QVERIFY(startWith(kInitialFile).isEmpty());
        QVERIFY(closingBoxes([&] { window->runTrial(7); }).isEmpty());
        QCOMPARE(finalOutcome(), caption(recordTrial(kInitial, 7)));
        auto* log = child<QPlainTextEdit>("log");
        // The window shows what the launch log formats (its texts are checked without a display).
        const std::vector<LogLine> expected = launchLog(*window->timeline());
        const QStringList shown = log->toPlainText().split(u'\n');
        QCOMPARE(shown.size(), static_cast<qsizetype>(expected.size()));
        int rounded = 0;
        for (int i = 0; i < shown.size(); ++i) {
            const LogLine& line = expected[static_cast<std::size_t>(i)];
            QCOMPARE(shown[i], text(line.shown));
            rounded += line.shown != line.full;
            // Hovering over the line shows it in full.
            const QTextCursor cursor(log->document()->findBlockByNumber(i));
            log->setTextCursor(cursor);
            log->ensureCursorVisible();
            const QPoint at = log->cursorRect(cursor).center() + QPoint(20, 0);
            QHelpEvent help(QEvent::ToolTip, at, log->viewport()->mapToGlobal(at));
            QApplication::sendEvent(log->viewport(), &help);
            QTRY_COMPARE(QToolTip::text(), text(line.full));
        }
        QVERIFY(rounded > 0);
        // Seed 7: the battery's hit time comes out a little before its launch; the line and
        // its tooltip say it as the model's rule.
        QCOMPARE(shown[3], QStringLiteral("ЗРУ, ракета 1: пуск в 0 (такт 0), дальность 1400, скорость 1030, "
                                          "вероятность 0.7, жребий 0.1255 — поражение сразу при пуске: формула "
                                          "модели дает время поражения -0.0009707, раньше пуска, и поражение "
                                          "засчитывается в момент пуска"));
        QToolTip::hideText();

        // The order of fire, said once beside the log.
        auto* order = child<QLabel>("firingOrder");
        QVERIFY(order->isVisible());
        QCOMPARE(order->text(), QStringLiteral("Сначала стреляет ЗРУ, затем самолет, что бы ни сделала ЗРУ: "
                                               "поэтому и сбитый самолет выпускает свои ракеты."));
    }

    void windowFitsTheScreen() {
        // Registered also on a 1024×600 screen and on 1920×1200 at scale 2; each registration
        // names the screen it means, so a wrong set-up does not pass unnoticed.
        const QRect area = window->screen()->availableGeometry();
        const QByteArray meant = qgetenv("AIRDUEL_EXPECTED_SCREEN");
        if (!meant.isEmpty())
            QCOMPARE(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()), QString::fromLatin1(meant));
        QVERIFY(startWith(kInitialFile).isEmpty());
        QPushButton* play = child<QPushButton>("play");
        auto verifyInside = [&] {
            const QString where = QStringLiteral("frame %1,%2 %3×%4 on %5×%6")
                                      .arg(window->frameGeometry().x()).arg(window->frameGeometry().y())
                                      .arg(window->frameGeometry().width()).arg(window->frameGeometry().height())
                                      .arg(area.width()).arg(area.height());
            QVERIFY2(area.contains(window->frameGeometry()), qPrintable(where));
            QVERIFY(play->isVisible());
            QVERIFY2(area.contains(onScreen(play)), qPrintable(where));
            QVERIFY(onScreen(window.get()).contains(onScreen(play)));
            QVERIFY(play->width() >= play->minimumSizeHint().width());
        };
        // As it opens.
        verifyInside();
        if (QTest::currentTestFailed()) return;

        // Shrunk to the whole area, less the window manager's frame: the layout allows it, and
        // the play button is still there to click.
        const QSize frame = window->frameGeometry().size() - window->geometry().size();
        const QSize target = area.size() - frame;
        window->resize(target);
        window->move(area.topLeft());
        QTRY_COMPARE(window->size(), target);
        QTRY_COMPARE(window->frameGeometry().topLeft(), area.topLeft());
        verifyInside();
        verifyNothingClipped();
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(window->playing());
        window->pause();
        if (QTest::currentTestFailed()) return;

        // In English, switched on the shrunk window and opened anew.
        auto restore = qScopeGuard([] { applyLanguage(Language::Russian); });
        child<QAction>("languageEnglish")->trigger();
        QTRY_VERIFY(window->windowTitle().startsWith(QStringLiteral("Panorama")));
        QApplication::processEvents();
        verifyInside();
        verifyNothingClipped();
        if (QTest::currentTestFailed()) return;
        window = std::make_unique<ViewerWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(startWith(kInitialFile).isEmpty());
        play = child<QPushButton>("play");
        verifyInside();
        verifyNothingClipped();
    }

    void darkThemeKeepsEverySwatchReadable() {
        // Under the desktop's own theme and, if that is light, under a dark one as well.
        const QPalette original = QApplication::palette();
        auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
        QList<QPalette> themes{original};
        if (original.color(QPalette::Window).lightness() >= 128) themes << darkPalette();
        for (const QPalette& theme : themes) {
            QApplication::setPalette(theme);
            window.reset();  // a window built under the theme, as at start-up
            window = std::make_unique<ViewerWindow>();
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QVERIFY(startWith(kInitialFile).isEmpty());
            const bool dark = theme.color(QPalette::Window).lightness() < 128;
            QWidget* client = window->centralWidget();
            const QColor background = client->palette().color(QPalette::Window);
            auto area = [&](const QWidget* w) { return QRect(w->mapTo(client, QPoint(0, 0)), w->size()); };
            for (const char* name : kSwatchNames) {
                // A mark needs 3 : 1 against its background to be seen, a text 4.5 : 1.
                const double mark = markContrast(client->grab(area(child<QLabel>(name))).toImage(), background);
                QVERIFY2(mark >= 3, qPrintable(QStringLiteral("%1 (%2 theme): contrast %3 : 1")
                                                   .arg(QString::fromLatin1(name), dark ? "dark" : "light")
                                                   .arg(mark, 0, 'f', 2)));
                const QString caption = QString::fromLatin1(name) + QStringLiteral("Text");
                const double words = textContrast(client->grab(area(child<QLabel>(qPrintable(caption)))).toImage());
                QVERIFY2(words >= 4.5, qPrintable(QStringLiteral("%1: contrast %2 : 1").arg(caption).arg(words, 0, 'f', 2)));
            }
            for (const char* name : {"firingOrder", "scenario", "outcome"}) {
                const double words = textContrast(client->grab(area(child<QLabel>(name))).toImage());
                QVERIFY2(words >= 4.5, qPrintable(QStringLiteral("%1: contrast %2 : 1").arg(name).arg(words, 0, 'f', 2)));
            }
            QWidget* lines = child<QPlainTextEdit>("log")->viewport();
            QVERIFY(textContrast(lines->grab(QRect(0, 0, lines->width(), 40)).toImage()) >= 4.5);
        }
    }

    void screenshot() {
        if (QGuiApplication::platformName() != u"xcb") QSKIP("screenshots are taken under Xvfb only");
        QVERIFY(startWith(kInitialFile).isEmpty());
        // Seed 7: a trial with flights of both sides; shown near the end with every trail.
        QVERIFY(closingBoxes([&] { window->runTrial(7); }).isEmpty());
        window->setTime(10.6);
        QApplication::processEvents();
        QTest::qWait(800);  // let the 3D scene render a frame
        QDir().mkpath(QStringLiteral(PANORAMA_SCREENSHOTS));
        const QRect frame = window->frameGeometry();
        const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(QStringLiteral(PANORAMA_SCREENSHOTS "/panorama.png")));
    }

    void screenshotMidReplay() {
        if (QGuiApplication::platformName() != u"xcb") QSKIP("screenshots are taken under Xvfb only");
        QVERIFY(startWith(kInitialFile).isEmpty());
        QVERIFY(closingBoxes([&] { window->runTrial(7); }).isEmpty());
        // Seed 7: the aircraft, hit at once, still fires; paused while its first missile is on
        // its way, before the outcome is known.
        QTest::mouseClick(child<QPushButton>("play"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window->time() >= 2.8, 20000);
        QTest::mouseClick(child<QPushButton>("play"), Qt::LeftButton);
        QVERIFY(!window->playing());
        QVERIFY(window->time() < *window->timeline()->outcomeAt());
        QVERIFY(outcome().startsWith(QStringLiteral("Исход — когда")));
        QTest::qWait(800);  // let the 3D scene render a frame
        QDir().mkpath(QStringLiteral(PANORAMA_SCREENSHOTS));
        const QRect frame = window->frameGeometry();
        const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(QStringLiteral(PANORAMA_SCREENSHOTS "/viewer-replay.png")));
    }

    void screenshotInEnglish() {
        if (QGuiApplication::platformName() != u"xcb") QSKIP("screenshots are taken under Xvfb only");
        auto restore = qScopeGuard([] { applyLanguage(Language::Russian); });
        applyLanguage(Language::English);
        QVERIFY(startWith(kInitialFile).isEmpty());
        QVERIFY(closingBoxes([&] { window->runTrial(7); }).isEmpty());
        window->setTime(10.6);
        QTRY_VERIFY(window->windowTitle().startsWith(QStringLiteral("Panorama")));
        QTest::qWait(800);  // let the 3D scene render a frame
        QDir().mkpath(QStringLiteral(PANORAMA_SCREENSHOTS));
        const QRect frame = window->frameGeometry();
        const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(QStringLiteral(PANORAMA_SCREENSHOTS "/panorama-en.png")));
    }

    // English whose gettext catalogue is not where the viewer looks: the window's own texts
    // switch (their catalogue is inside the program), and a status line names the files
    // looked for, until the catalogue is found again.
    void anEnglishThatCannotBeLoadedIsSaid() {
        QTemporaryDir empty;
        lookForCatalogueIn(empty.path().toStdString());
        auto restore = qScopeGuard([] {
            lookForCatalogueIn({});
            applyLanguage(Language::Russian);
            rememberLanguage(Language::Russian);
        });
        QVERIFY(startWith(kInitialFile).isEmpty());
        QCOMPARE(window->findChild<QStatusBar*>(), nullptr);  // nothing to say, no status line
        child<QAction>("languageEnglish")->trigger();
        QTRY_COMPARE(child<QPushButton>("play")->text(), QStringLiteral("Play"));
        QApplication::processEvents();
        auto* bar = window->findChild<QStatusBar*>();
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->currentMessage(),
                 QStringLiteral("The English texts of the results, reports and messages could not be loaded "
                                "(looked for %1/en/LC_MESSAGES/airduel.mo): they stay in Russian.")
                     .arg(empty.path()));
        QVERIFY(child<QLabel>("scenario")->text().startsWith(QStringLiteral("Скорость самолета: 200\n")));

        lookForCatalogueIn({});
        child<QAction>("languageRussian")->trigger();
        QTRY_COMPARE(child<QPushButton>("play")->text(), QStringLiteral("Пуск"));
        QApplication::processEvents();
        QCOMPARE(bar->currentMessage(), QString());
    }

    void switchesToEnglishAndBackThroughTheMenu() {
        auto restore = qScopeGuard([] { applyLanguage(Language::Russian); });
        QVERIFY(startWith(kInitialFile).isEmpty());
        QVERIFY(closingBoxes([&] { window->runTrial(7); }).isEmpty());
        const TrialRecord seven = recordTrial(kInitial, 7);
        QCOMPARE(finalOutcome(), caption(seven));
        QMenu* languages = child<QMenu>("languageMenu");
        QAction* english = child<QAction>("languageEnglish");
        QAction* russian = child<QAction>("languageRussian");
        QVERIFY(window->menuBar()->actions().contains(languages->menuAction()));
        QVERIFY(russian->isChecked() && !english->isChecked());
        const std::map<QString, QString> inRussian = shownTexts(*window);
        QVERIFY(inRussian.size() > 30);

        english->trigger();
        QTRY_COMPARE(window->windowTitle(), QStringLiteral("Panorama — air defence battery versus aircraft — config.dat"));
        QApplication::processEvents();
        QVERIFY(english->isChecked() && !russian->isChecked());
        QCOMPARE(QSettings(QStringLiteral("airduel"), QStringLiteral("airduel")).value("interface/language").toString(),
                 QStringLiteral("en"));
        // The language menu names each language in its own tongue, so it stays as it is.
        const QStringList keep = {languages->title(), russian->text()};
        QCOMPARE(keep[0], QStringLiteral("Язык / Language"));
        QCOMPARE(keep[1], QStringLiteral("Русский"));
        const std::map<QString, QString> inEnglish = shownTexts(*window);
        QVERIFY2(inEnglish.size() == inRussian.size(), qPrintable(partsShownInOneOnly(inRussian, inEnglish)));
        QCOMPARE(russianLeft(inEnglish, keep), QStringList());
        QVERIFY(changedTexts(inRussian, inEnglish) > 20);
        // The parts that come from the libraries' catalogue: the outcome, the log, the inputs.
        QCOMPARE(outcome(), QString::fromUtf8(outcomeCaption(*seven.outcome)));
        QCOMPARE(outcome(), QStringLiteral("Both sides destroyed"));
        QVERIFY(child<QPlainTextEdit>("log")->toPlainText().startsWith(QStringLiteral("Seed: 7\nAircraft turns away at: 6\n")));
        QVERIFY(child<QLabel>("scenario")->text().startsWith(QStringLiteral("Aircraft speed: 200\n")));
        for (const LogLine& line : launchLog(*window->timeline()))
            QVERIFY2(!text(line.full).contains(kCyrillic), line.full.c_str());  // the log's tooltips
        QCOMPARE(child<QPushButton>("play")->text(), QStringLiteral("Play"));
        window->setTime(3);
        QCOMPARE(child<QLabel>("status")->text(), QStringLiteral("t = 3 of 12; range 800"));
        // The error box: its caption, message and Qt's own button.
        QLineEdit* seedEdit = child<QLineEdit>("seed");
        seedEdit->setText(QStringLiteral("99999999999999999999"));
        const QList<SeenBox> boxes = closeErrorBoxes([&] { child<QPushButton>("repeat")->click(); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Panorama"));
        QCOMPARE(boxes[0].text, QStringLiteral("The seed is a whole number from 0 to 18446744073709551615."));
        QVERIFY2(!boxes[0].buttonTexts.join(u' ').contains(kCyrillic), qPrintable(boxes[0].buttonTexts.join(u' ')));
        // A window opened in English starts in English.
        ViewerWindow another;
        QCOMPARE(another.windowTitle(), QStringLiteral("Panorama — air defence battery versus aircraft"));
        QCOMPARE(another.findChild<QLabel*>(QStringLiteral("outcome"))->text(),
                 QStringLiteral("No scenario: open a file (File → Open...)"));

        russian->trigger();
        QTRY_COMPARE(window->windowTitle(), QStringLiteral("Панорама — дуэль батареи ПВО и самолета — config.dat"));
        QApplication::processEvents();
        QVERIFY(russian->isChecked() && !english->isChecked());
        QCOMPARE(QSettings(QStringLiteral("airduel"), QStringLiteral("airduel")).value("interface/language").toString(),
                 QStringLiteral("ru"));
        seedEdit->setText(QStringLiteral("7"));
        child<QPushButton>("repeat")->click();
        QCOMPARE(finalOutcome(), caption(seven));
        const std::map<QString, QString> back = shownTexts(*window);
        for (const auto& [where, text] : inRussian) QCOMPARE(where + u' ' + back.at(where), where + u' ' + text);
        QCOMPARE(back.size(), inRussian.size());
        const QList<SeenBox> russianBoxes = closeErrorBoxes([&] {
            seedEdit->setText(QStringLiteral("99999999999999999999"));
            child<QPushButton>("repeat")->click();
        });
        QCOMPARE(russianBoxes.size(), 1);
        QCOMPARE(russianBoxes[0].title, QStringLiteral("Панорама"));
        QCOMPARE(russianBoxes[0].text, QStringLiteral("Зерно — целое число от 0 до 18446744073709551615."));
    }

    void exitClosesTheWindow() {
        QVERIFY(window->isVisible());
        window->exitAction()->trigger();
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(WindowTest)
#include "test_window.moc"
