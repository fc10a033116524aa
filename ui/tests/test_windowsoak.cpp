// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under load: Calculate after Calculate on the slowest input, pressed as a
// user presses it and each drawn by the chart, leaves memory flat, no objects behind, and
// every result in the list and the chart.

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/QBarDataProxy>
#include <QtTest>

#include <malloc.h>

#include <optional>

#include "qtshared/guardedapplication.h"
#include "qtshared/testing/errorboxes.h"
#include "ui/common/fonts.h"
#include "ui/main/mainwindow.h"
#include "windowtesting.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// AddressSanitizer keeps freed memory in quarantine, so the resident size says nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The slowest input the worst-case search found: 1000 launches a side in every trial, all misses.
const QStringList kSlowestTexts = {"-1982324855", "62", "1000", "-2147483647", "2", "1000", "664213481"};
const Scenario kSlowest{-1982324855, 62, 1000, -2147483647, 2, 1000, 664213481};

// Half as many under AddressSanitizer, which runs each ten times slower and whose resident
// size is not compared: enough to take every path many times over.
constexpr int kCalculates = kAddressSanitizer ? 100 : 200;
constexpr int kSettled = 20;  // by then every cache and pool has its working size

// The resident set size in KiB; -1 when /proc does not tell it. Free memory the allocator
// keeps at hand is handed back first: what stays resident is what the program holds.
qint64 residentKiB() {
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Every object the application's windows hold: the widgets' trees and the native windows'
// (the 3D chart is a window of its own).
qsizetype objectCount() {
    qsizetype n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += 1 + w->findChildren<QObject*>().size();
    for (QWindow* w : QGuiApplication::allWindows()) n += 1 + w->findChildren<QObject*>().size();
    return n;
}

// What the 3D chart's graph holds: the bars of each series and the value marks over them.
// Empty where the chart is drawn flat (no OpenGL). Its series and marks belong to the graph's
// engine, out of reach of the objects counted above, so they are counted here.
struct DrawnBars {
    QList<qsizetype> barsPerSeries;
    qsizetype marks = 0;
};

std::optional<DrawnBars> drawnBars() {
    for (QWindow* w : QGuiApplication::allWindows()) {
        auto* graph = qobject_cast<Q3DBars*>(w);
        if (!graph) continue;
        DrawnBars d;
        for (QBar3DSeries* series : graph->seriesList()) {
            qsizetype bars = 0;
            for (const QBarDataRow* row : *series->dataProxy()->array()) bars += row->size();
            d.barsPerSeries << bars;
        }
        d.marks = graph->customItems().size();
        return d;
    }
    return std::nullopt;
}

// Counts the chart's redraws: frames of the 3D chart's window, or paints of the flat one.
class RedrawCounter : public QObject {
public:
    explicit RedrawCounter(QWidget* chart) : chart_(chart) { QApplication::instance()->installEventFilter(this); }
    ~RedrawCounter() override { QApplication::instance()->removeEventFilter(this); }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::UpdateRequest && watched->inherits("QAbstract3DGraph")) ||
            (event->type() == QEvent::Paint && watched == chart_))
            ++count_;
        return false;
    }

private:
    QWidget* chart_;
    int count_ = 0;
};

}  // namespace

class WindowSoakTest : public QObject {
    Q_OBJECT

private slots:
    void calculateAgainAndAgainKeepsMemoryFlatAndEveryResult() {
        QLocale::setDefault(QLocale::c());
        const std::uint64_t seed = 7;
        MainWindow form(seed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        child<QAction>(&form, "N2")->trigger();
        for (int i = 0; i < 7; ++i) setField(child<QLineEdit>(&form, QStringLiteral("LabeledEdit%1").arg(i + 1)), kSlowestTexts[i]);
        form.activateWindow();  // F9 reaches the window it is pressed in
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QWidget* typingIn = QApplication::focusWidget();  // the last field filled in
        QCOMPARE(typingIn, child<QLineEdit>(&form, "LabeledEdit7"));
        RedrawCounter redraws(child<QWidget>(&form, "Chart1"));
        CalculateReference reference(seed);
        QPushButton* calculate = child<QPushButton>(&form, "SpeedButton1");
        const QListWidget* results = child<QListWidget>(&form, "ListBox1");

        qint64 residentAtSettled = -1;
        qsizetype objectsAtSettled = -1;
        for (int n = 1; n <= kCalculates; ++n) {
            // Half by the button, half by the key, each as the user gives it.
            const int drawnBefore = redraws.count();
            const QList<SeenBox> boxes = closeErrorBoxes([&] {
                if (n % 2 != 0) {
                    QTest::mouseClick(calculate, Qt::LeftButton);
                } else {
                    QTest::keyClick(typingIn, Qt::Key_F9);
                }
            });
            QVERIFY2(boxes.isEmpty(), qPrintable(QStringLiteral("Calculate %1: %2").arg(n).arg(texts(boxes).join(u'\n'))));
            QVERIFY2(QTest::qWaitFor([&] { return redraws.count() > drawnBefore; }, 10000),
                     qPrintable(QStringLiteral("Calculate %1 was not drawn").arg(n)));

            const Expected e = reference.next(kSlowest, QStringLiteral("."));
            const QStringList shown = listLines(results);
            QVERIFY2(shown == e.lines, qPrintable(QStringLiteral("Calculate %1 shows %2 lines, not %3:\n%4")
                                                      .arg(n)
                                                      .arg(shown.size())
                                                      .arg(e.lines.size())
                                                      .arg(shown.join(u'\n'))));
            for (int k = 0; k < 3; ++k)
                QVERIFY2(form.chart().bars(k) == e.bars[k],
                         qPrintable(QStringLiteral("Calculate %1: series %2 has %3 bars").arg(n).arg(k).arg(form.chart().bars(k).size())));

            if (const std::optional<DrawnBars> d = drawnBars()) {
                QVERIFY2(d->barsPerSeries == (QList<qsizetype>{4, 4, 4}) && d->marks == 12,
                         qPrintable(QStringLiteral("Calculate %1 drew %2 bars and %3 marks")
                                        .arg(n)
                                        .arg(QString::number(d->barsPerSeries.value(0)) + u',' +
                                             QString::number(d->barsPerSeries.value(1)) + u',' +
                                             QString::number(d->barsPerSeries.value(2)))
                                        .arg(d->marks)));
            } else {
                QVERIFY2(QGuiApplication::platformName() != u"xcb", "no 3D chart on the display");
            }

            if (n == kSettled) {
                residentAtSettled = residentKiB();
                objectsAtSettled = objectCount();
            }
        }
        const qint64 resident = residentKiB();
        const qsizetype objects = objectCount();
        qInfo("after Calculate %d: %lld KiB resident, %lld objects", kSettled, residentAtSettled,
              static_cast<long long>(objectsAtSettled));
        qInfo("after Calculate %d: %lld KiB resident, %lld objects", kCalculates, resident,
              static_cast<long long>(objects));
        QCOMPARE(objects, objectsAtSettled);
        if (kAddressSanitizer) QSKIP("resident size is not compared under AddressSanitizer: its quarantine holds freed memory");
        QVERIFY(residentAtSettled > 0);
        QVERIFY2(resident * 100 <= residentAtSettled * 105,
                 qPrintable(QStringLiteral("resident size grew from %1 KiB to %2 KiB").arg(residentAtSettled).arg(resident)));
    }
};

int main(int argc, char** argv) { return runWindowTests<WindowSoakTest>(argc, argv); }

#include "test_windowsoak.moc"
