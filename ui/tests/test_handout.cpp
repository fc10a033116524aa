// SPDX-License-Identifier: GPL-3.0-or-later
// What a teacher hands out, driven as a user would: the line of trials counted nowhere under
// the results list, and the large chart's fifth group and its axis.

#include <QChart>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QValueAxis>
#include <QtTest>

#include <cmath>
#include <vector>

#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "qtshared/testing/errorboxes.h"
#include "report/outcomes.h"
#include "report/percent.h"
#include "report/seriessizes.h"
#include "report/uncounted.h"
#include "sim/random.h"
#include "sim/trials.h"
#include "ui/chartwindow.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"
#include "ui/programtitle.h"
#include "windowtesting.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// The example: most trials end in a mixed outcome whose hit-time test fails.
const Scenario kMostlyNowhere{200, 2, 3, 1500, 10, 3, 500};
const QStringList kMostlyNowhereTexts = {"200", "2", "3", "1500", "10", "3", "500"};

// The first Calculate of a window with this seed, straight from the core.
std::vector<FinishedSeries> coreRun(std::uint64_t seed, const Scenario& s) {
    EngagementState state;
    PcgSource source(seed);
    std::vector<FinishedSeries> out;
    for (std::int32_t n : kSeriesSizes) out.push_back({n, runTrialSeries(s, state, source, n)});
    return out;
}

}  // namespace

class HandoutTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> form;

    template <class W = QWidget>
    W* part(const QString& name) const {
        return form->findChild<W*>(name);
    }
    QAction* action(const char* name) const { return part<QAction>(QString::fromLatin1(name)); }
    QLineEdit* field(int i) const { return part<QLineEdit>(QStringLiteral("LabeledEdit%1").arg(i + 1)); }
    QListWidget* resultsList() const { return part<QListWidget>(QStringLiteral("ListBox1")); }

    void calculate(const QStringList& texts) {
        for (int i = 0; i < 7; ++i) setField(field(i), texts[i]);
        QTest::mouseClick(part<QWidget>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    }

private slots:
    void init() {
        QLocale::setDefault(QLocale::c());
        form = std::make_unique<MainWindow>(7);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        action("N2")->trigger();
        QApplication::processEvents();
    }
    void cleanup() { form.reset(); }

    void uncountedShareUnderTheListWithItsReason() {
        auto* line = part<QLabel>(QStringLiteral("UncountedLine"));
        auto* why = part<QLabel>(QStringLiteral("UncountedWhy"));
        QVERIFY(line && why);
        QCOMPARE(line->text(), QString());
        QVERIFY(!why->isVisible());

        calculate(kMostlyNowhereTexts);
        const std::vector<FinishedSeries> core = coreRun(7, kMostlyNowhere);
        QCOMPARE(line->text(), QString::fromStdString(uncountedLine(core, ".")));
        // The share the list's four lines leave over, series by series.
        const QStringList lines = listLines(resultsList());
        for (std::size_t k = 0; k < core.size(); ++k) {
            double listed = 0;
            for (int o = 1; o <= 4; ++o) {
                const QString& l = lines[static_cast<int>(k) * 6 + o];
                listed += l.mid(l.lastIndexOf(u' ') + 1).chopped(1).toDouble();
            }
            const double nowhere = percentValue(uncountedTrials(core[k].trials, core[k].tally), core[k].trials);
            QVERIFY2(std::abs(listed + nowhere - 100) < 1e-9, qPrintable(line->text()));
            QVERIFY(nowhere > 50);  // most trials, as the issue found
        }

        // The main window's layout stays: the line lies beneath the client area.
        QCOMPARE(form->centralWidget()->size(), QSize(693, 436));
        QCOMPARE(resultsList()->geometry(), QRect(8, 194, 677, 235));
        QCOMPARE(resultsList()->count(), 18);
        const QRect client(form->centralWidget()->mapTo(form.get(), QPoint(0, 0)), form->centralWidget()->size());
        const QRect under(line->mapTo(form.get(), QPoint(0, 0)), line->size());
        QVERIFY2(under.top() >= client.bottom() && under.bottom() < form->height(),
                 qPrintable(QStringLiteral("%1 under %2").arg(under.top()).arg(client.bottom())));
        QVERIFY(under.right() < form->width());
        QCOMPARE(form->minimumSize(), form->maximumSize());

        // «Почему?» says why in its tooltip, and at once when clicked.
        QVERIFY(why->isVisible());
        QVERIFY(why->text().contains(QStringLiteral("Почему?")));
        const QString reason = QString::fromStdString(uncountedReason());
        QVERIFY(why->toolTip().contains(reason.toHtmlEscaped()));
        QTest::mouseClick(why, Qt::LeftButton, {}, why->rect().center());
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().contains(reason.toHtmlEscaped()));
        QToolTip::hideText();

        // A Calculate that fails in its first series leaves nothing to explain.
        SeenBox box = closeErrorBoxes([&] { calculate({"0", "2", "3", "1000", "10", "3", "1400"}); }).value(0);
        QCOMPARE(box.text, QStringLiteral("Floating point division by zero."));
        QCOMPARE(line->text(), QString());
        QVERIFY(!why->isVisible());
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
        double top = 0;
        for (int k = 0; k < 3; ++k) {
            const FinishedSeries& s = core[static_cast<std::size_t>(k)];
            const QList<double> bars = large->bars(k);
            QCOMPARE(bars.size(), 5);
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
        QTest::mouseClick(fit, Qt::LeftButton, {}, QPoint(8, fit->height() / 2));
        QVERIFY(fit->isChecked());
        const double roof = std::ceil(top * 1.12 / 10) * 10;
        QVERIFY2(roof < 100, qPrintable(QString::number(top)));
        QCOMPARE(axis->max(), roof);
        QCOMPARE(axis->tickCount(), static_cast<int>(roof / 10) + 1);
        // A new Calculate keeps the user's choice and fits anew.
        calculate(kMostlyNowhereTexts);
        QVERIFY(axis->max() > 100);
        QTest::mouseClick(fit, Qt::LeftButton, {}, QPoint(8, fit->height() / 2));
        QCOMPARE(axis->max(), 100.0);
        QCOMPARE(axis->tickCount(), 11);
    }
};

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    GuardedApplication app(argc, argv);
    setErrorBoxCaption(programTitle());
    fonts::load();
    HandoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_handout.moc"
