// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the window tests: finding a window's parts by name, a main window to start from,
// typing into a field as a user does, reading the results list, and the lines and bars a run
// of Calculates must show.

#include <QTimer>
#include <QFileDialog>
#include <QProcess>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <map>
#include <memory>
#include <source_location>
#include <stdexcept>

#include "measures/outcomes.h"
#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "qtshared/languagechoice.h"
#include "qtshared/testing/russianleft.h"
#include "report/percent.h"
#include "report/reportlines.h"
#include "report/seriessizes.h"
#include "sim/random.h"
#include "sim/trials.h"
#include "ui/app/programtitle.h"
#include "ui/common/fonts.h"
#include "ui/main/mainwindow.h"

namespace airduel::testing {

// The part of `parent` named `name`, as assistive technology finds it. A missing one fails
// the test where it was asked for and ends the run: every step after it would only crash on
// the null.
template <class T>
T* child(const QObject* parent, const QString& name, std::source_location at = std::source_location::current()) {
    T* found = parent->findChild<T*>(name);
    if (!found) {
        const QString what = QStringLiteral("no %1 named \"%2\" in %3")
                                 .arg(QLatin1String(T::staticMetaObject.className()), name, parent->objectName());
        QTest::qFail(qPrintable(what), at.file_name(), static_cast<int>(at.line()));
        throw std::logic_error(what.toStdString());
    }
    return found;
}

template <class T>
T* child(const QObject* parent, const char* name, std::source_location at = std::source_location::current()) {
    return child<T>(parent, QString::fromLatin1(name), at);
}

// Every part `window` holds directly has an object name to be found by.
inline void verifyEveryPartNamed(const QWidget* window) {
    for (const QWidget* part : window->findChildren<QWidget*>()) {
        if (part->parentWidget() == window) QVERIFY2(!part->objectName().isEmpty(), part->metaObject()->className());
    }
}

// Every text a window shows, or shows on hover, in a menu or to a screen reader, by where it
// is: the title, each visible widget's text, tooltip and accessible name, the items of lists,
// combo boxes and tabs, group boxes' titles, and every menu with its items. Line edits' and spin
// boxes' contents are the user's own and stay out.
inline std::map<QString, QString> shownTexts(QWidget& window) {
    std::map<QString, QString> out;
    out[QStringLiteral("title")] = window.windowTitle();
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const QString at = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            out[at + QStringLiteral(" title")] = menu->title();
            for (QAction* a : menu->actions()) {
                if (a->isSeparator()) continue;
                out[at + u' ' + a->objectName() + QStringLiteral(" text")] = a->text();
                out[at + u' ' + a->objectName() + QStringLiteral(" tooltip")] = a->toolTip();
            }
            continue;
        }
        // A tooltip that happens to be up (the pointer rests on a widget while a slow run goes on)
        // is a child of its widget: its text is already the widget's tooltip.
        if (!w->isVisible() || w->window()->windowType() == Qt::ToolTip) continue;
        out[at + QStringLiteral(" tooltip")] = w->toolTip();
        out[at + QStringLiteral(" accessible")] = w->accessibleName();
        if (auto* label = qobject_cast<QLabel*>(w)) out[at] = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) out[at] = button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w)) out[at] = group->title();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) out[at + QStringLiteral(" placeholder")] = edit->placeholderText();
        if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                out[at + QStringLiteral(" line %1").arg(i)] = list->item(i)->text();
                out[at + QStringLiteral(" line %1 tooltip").arg(i)] = list->item(i)->toolTip();
            }
        }
        if (auto* box = qobject_cast<QComboBox*>(w); box != nullptr && !box->isEditable()) {
            for (int i = 0; i < box->count(); ++i) out[at + QStringLiteral(" item %1").arg(i)] = box->itemText(i);
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) out[at + QStringLiteral(" tab %1").arg(i)] = tabs->tabText(i);
        }
    }
    return out;
}

// The visible labels and buttons of `window` whose one-line text is wider or taller than the
// place they were given, by name: a caption cut off in some language or at some scale.
inline QStringList clippedTexts(QWidget& window) {
    QStringList out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || qobject_cast<QMenu*>(w) != nullptr || w->window()->windowType() == Qt::ToolTip) continue;
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        if ((label == nullptr || label->wordWrap() || label->text().isEmpty()) && (button == nullptr || button->text().isEmpty()))
            continue;
        const QSize need = w->sizeHint();
        if (need.width() > w->width() || need.height() > w->height())
            out << QStringLiteral("%1 (%2×%3 for %4×%5)").arg(w->objectName()).arg(w->width()).arg(w->height())
                       .arg(need.width()).arg(need.height());
    }
    return out;
}

inline QStringList listLines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

inline void setField(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline void choose(QComboBox* box, const char* text) {
    const int i = box->findText(QString::fromUtf8(text));
    QVERIFY2(i >= 0, text);
    box->setFocus();
    box->setCurrentIndex(i);
}

inline void setSpin(QSpinBox* spin, int value) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Tab);
    QCOMPARE(spin->value(), value);
}

// Types a varied input's range into the study window's row `row` ("first" or "second"), in
// the order a user fills it in.
inline void setRange(const QWidget* study, const char* row, int from, int to, int step) {
    const QString name = QString::fromLatin1(row);
    setSpin(child<QSpinBox>(study, name + QStringLiteral("From")), from);
    setSpin(child<QSpinBox>(study, name + QStringLiteral("To")), to);
    setSpin(child<QSpinBox>(study, name + QStringLiteral("Step")), step);
}

#ifdef AIRDUEL_SCREENSHOTS
// A picture of `window` for the README, into the build's screenshot folder.
inline void saveWidgetShot(QWidget* window, const QString& name) {
    QDir().mkpath(QStringLiteral(AIRDUEL_SCREENSHOTS));
    QApplication::processEvents();
    QVERIFY(window->grab().save(QStringLiteral(AIRDUEL_SCREENSHOTS "/%1.png").arg(name)));
}
#endif

// Answers the next file dialog with `path` as a user would type it and press the button.
// The dialog is Qt's own (native dialogs are switched off for the tests).
inline void answerFileDialog(const QString& path, bool* answered) {
    *answered = false;
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, path, answered] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) return;
        name->setText(path);
        static_cast<QDialog*>(dialog)->accept();  // what its Open or Save button does
        *answered = true;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

// A PDF's text as poppler's pdftotext reads it, keeping the rows of tables together; runs
// of blanks and line breaks each made one blank.
inline QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1 %2>").arg(p.errorString(), QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// A main window seeded 7 in the C locale, and its parts by name. Test classes derive from it
// beside QObject and call open() from init() and close() from cleanup().
class MainWindowFixture {
protected:
    std::unique_ptr<MainWindow> form;

    // Shown; `uncover` also chooses "Начать вычисления".
    void open(bool uncover) {
        QLocale::setDefault(QLocale::c());
        form = std::make_unique<MainWindow>(7);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        if (uncover) action("N2")->trigger();
    }
    void close() { form.reset(); }

    QAction* action(const char* name) const { return child<QAction>(form.get(), name); }
    QMenu* menu(const char* name) const { return child<QMenu>(form.get(), name); }
    QLineEdit* field(int i) const { return child<QLineEdit>(form.get(), QStringLiteral("LabeledEdit%1").arg(i + 1)); }
    QLabel* caption(int i) const { return child<QLabel>(form.get(), QStringLiteral("LabeledEdit%1Label").arg(i + 1)); }
    QPushButton* calculateButton() const { return child<QPushButton>(form.get(), "SpeedButton1"); }
    QPushButton* modelButton() const { return child<QPushButton>(form.get(), "SpeedButton2"); }
    QListWidget* resultsList() const { return child<QListWidget>(form.get(), "ListBox1"); }
    QWidget* chartWidget() const { return child<QWidget>(form.get(), "Chart1"); }

    // The one window of type W that the menu item `name` opens, once shown; null if not.
    template <class W>
    W* openFromMenu(const char* name) {
        action(name)->trigger();
        QApplication::processEvents();
        const auto windows = form->findChildren<W*>();
        if (windows.size() != 1) return nullptr;
        return QTest::qWaitForWindowExposed(windows[0]) ? windows[0] : nullptr;
    }
};

// What one Calculate shows: the results list's lines and the chart's rows of bars.
struct Expected {
    QStringList lines;
    QList<QList<double>> bars;
};

// Calculates as the window makes them, one after another: one seeded source and one
// engagement state carried over from each to the next.
class CalculateReference {
public:
    explicit CalculateReference(std::uint64_t seed) : source_(seed) {}

    Expected next(const Scenario& s, const QString& decimal) {
        Expected e;
        for (std::int32_t n : kSeriesSizes) {
            const OutcomeTally t = runTrialSeries(s, state_, source_, n);
            for (const auto& line : reportLines(n, t, decimal.toStdString())) e.lines << QString::fromStdString(line);
            QList<double> row;
            for (std::int32_t c : reportOrder(t)) row << percentValue(c, n);
            e.bars << row;
        }
        return e;
    }

private:
    EngagementState state_;
    PcgSource source_;
};

// The first Calculate of a window with this seed.
inline Expected expectedFor(std::uint64_t seed, const Scenario& s, const QString& decimal) {
    return CalculateReference(seed).next(s, decimal);
}

// A window test program's main: the settings and data folders of the run out of the real
// home, Qt's own file dialogs (the tests answer them), and the application as the program
// makes it: in Russian, with its error boxes' caption and its fonts.
template <class Test>
int runWindowTests(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    GuardedApplication app(argc, argv);
    if (!applyLanguage(Language::Russian)) qWarning("qtbase_ru.qm not found");
    setErrorBoxCaption(programTitle());
    fonts::load();
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace airduel::testing
