// SPDX-License-Identifier: GPL-3.0-or-later
// The menus: File, Study, Help and Language with their actions and keys, and the results
// list's own keys and context menu.
#include "mainwindow.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>
#include <iterator>
#include <utility>

#include "qtshared/errorbox.h"
#include "qtshared/languagechoice.h"
#include "resultscsv.h"
#include "runreport.h"
#include "scenariotext/fieldnames.h"
#include "ui/common/settings.h"
#include "ui/goal/goalwindow.h"
#include "ui/sensitivity/sensitivitywindow.h"
#include "ui/common/screenfit.h"
#include "ui/print/pagewriter.h"
#include "ui/study/convergencewindow.h"
#include "ui/study/studywindow.h"

namespace airduel {

namespace {

// One analysis window of a kind: the open one is raised rather than a second made beside it.
template <class W, class Open>
W* openOne(QWidget* owner, Open open) {
    // Direct children limit the search to windows this owner opened itself. The first visible one
    // found is brought forward, and open is not called then, so its fields' texts are not read
    // again for it.
    for (W* w : owner->findChildren<W*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;  // closed, about to go
        // A minimized window still counts as visible, so it gets past the test above; raising it
        // would not restore it, hence showNormal first.
        if (w->isMinimized()) w->showNormal();
        w->raise();
        w->activateWindow();
        // Null tells the caller that no new window was made. onGoalSeek relies on this to connect
        // its signals once per window.
        return nullptr;
    }
    return open();
}

}  // namespace

// Actions and menus are made with empty texts, and retranslateMenus fills them in, so a change of
// language replaces words without rebuilding anything. This must run after buildControls, because
// buildResultsMenu at the end attaches to resultsList, and before the constructor's call to
// retranslate, which uses the pointers set here.
void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    fileMenu = bar->addMenu(QString());
    fileMenu->setObjectName(QStringLiteral("N1"));
    startAction = fileMenu->addAction(QString());
    startAction->setObjectName(QStringLiteral("N2"));
    // The commands from the keyboard; Enter alone still runs nothing.
    calculateAction = fileMenu->addAction(QString());
    calculateAction->setObjectName(QStringLiteral("CalculateItem"));
    // The first key is the one the menu shows. Key_Return is the main Enter key; the keypad's is a
    // different key code and is not bound here.
    calculateAction->setShortcuts({QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return)});
    modelAction = fileMenu->addAction(QString());
    modelAction->setObjectName(QStringLiteral("ModelItem"));
    chartWindowAction = fileMenu->addAction(QString());
    chartWindowAction->setObjectName(QStringLiteral("ChartWindowItem"));
    fileMenu->addSeparator();
    openScenarioAction = fileMenu->addAction(QString());
    openScenarioAction->setObjectName(QStringLiteral("OpenScenarioItem"));
    openScenarioAction->setShortcut(QKeySequence::Open);
    saveScenarioAction = fileMenu->addAction(QString());
    saveScenarioAction->setObjectName(QStringLiteral("SaveScenarioItem"));
    saveScenarioAction->setShortcut(QKeySequence::Save);
    // These five wait for onStart, which hides the splash panel and enables the same five. A
    // disabled action also ignores its shortcut, so F9 does nothing while the splash covers the
    // fields. A command added to this list must be added to the one in onStart too, or it stays
    // grey.
    for (QAction* a : {calculateAction, modelAction, chartWindowAction, openScenarioAction, saveScenarioAction})
        a->setEnabled(false);
    fileMenu->addSeparator();
    // The report of the last Calculate, once there is one.
    reportAction = fileMenu->addAction(QString());
    reportAction->setObjectName(QStringLiteral("SaveReportItem"));
    printAction = fileMenu->addAction(QString());
    printAction->setObjectName(QStringLiteral("PrintItem"));
    printAction->setShortcut(QKeySequence::Print);
    for (QAction* a : {reportAction, printAction}) {
        a->setEnabled(false);
        // The state is worked out afresh at each calculated signal, so a run that leaves lastRun_
        // empty greys both items again. The action is the connection's context, which ends the
        // connection if the action is destroyed.
        connect(this, &MainWindow::calculated, a, [this, a] { a->setEnabled(!lastRun_.empty()); });
    }
    // One painter serves both the PDF and the printer. It asks for shownRun() and the time when it
    // is called, not when the menu is built. Both handlers below capture it by value, since this
    // local is gone by the time they run.
    const PaintReport paintReport = [this](QPagedPaintDevice& device) {
        paintRunReport(device, shownRun(), QDateTime::currentDateTime());
    };
    connect(reportAction, &QAction::triggered, this, [this, paintReport] {
        guarded([&] {
            // With seed 42 the dialog is offered airduel-42.pdf in the last used folder.
            const QString suggested = QDir(lastFolder()).filePath(QStringLiteral("airduel-%1.pdf").arg(seed_));
            const QString path = saveReportPdf(this, suggested, paintReport);
            // An empty path means there is no folder to remember, so the earlier one stays.
            if (!path.isEmpty()) rememberFolderOf(path);
        });
    }, Qt::QueuedConnection);
    connect(printAction, &QAction::triggered, this, [this, paintReport] { guarded([&] { printReport(this, paintReport); }); },
            Qt::QueuedConnection);
    fileMenu->addSeparator();
    exitAction = fileMenu->addAction(QString());
    exitAction->setObjectName(QStringLiteral("N3"));
    // The parameter study opens its own window on the fields' scenario.
    studyMenu = bar->addMenu(QString());
    studyMenu->setObjectName(QStringLiteral("StudyMenu"));
    studyAction = studyMenu->addAction(QString());
    studyAction->setObjectName(QStringLiteral("StudyAction"));
    connect(studyAction, &QAction::triggered, this, [this] { guarded([this] {
        // inputTexts() sits inside the inner lambda, so the fields are read just when a new window
        // is made. The sensitivity and convergence items below work the same way.
        openOne<StudyWindow>(this, [this] { return openStudyWindow(this, inputTexts()); });
    }); });
    goalAction = studyMenu->addAction(QString());
    goalAction->setObjectName(QStringLiteral("GoalSeekAction"));
    // This one has its own handler because the goal window also sends values back to the form and
    // follows its fields.
    connect(goalAction, &QAction::triggered, this, [this] { guarded([this] { onGoalSeek(); }); });
    sensitivityAction = studyMenu->addAction(QString());
    sensitivityAction->setObjectName(QStringLiteral("SensitivityAction"));
    connect(sensitivityAction, &QAction::triggered, this,
            [this] { guarded([this] {
                openOne<SensitivityWindow>(this, [this] { return openSensitivityWindow(this, inputTexts()); });
            }); });
    comparisonAction = studyMenu->addAction(QString());
    comparisonAction->setObjectName(QStringLiteral("ComparisonAction"));
    connect(comparisonAction, &QAction::triggered, this, [this] { guarded([this] { onShowComparison(); }); });
    convergenceAction = studyMenu->addAction(QString());
    convergenceAction->setObjectName(QStringLiteral("ConvergenceAction"));
    connect(convergenceAction, &QAction::triggered, this,
            [this] { guarded([this] {
                openOne<ConvergenceWindow>(this, [this] { return openConvergenceWindow(this, inputTexts()); });
            }); });
    helpMenu = bar->addMenu(QString());
    helpMenu->setObjectName(QStringLiteral("N4"));
    taskAction = helpMenu->addAction(QString());
    taskAction->setObjectName(QStringLiteral("N5"));
    aboutAction = helpMenu->addAction(QString());
    aboutAction->setObjectName(QStringLiteral("N6"));
    connect(startAction, &QAction::triggered, this, [this] { guarded([this] { onStart(); }); });
    connect(exitAction, &QAction::triggered, this, [this] { guarded([this] { onExit(); }); });
    connect(calculateAction, &QAction::triggered, this, [this] { guarded([this] { onCalculate(); }); });
    connect(modelAction, &QAction::triggered, this, [this] { guarded([this] { onOpenModel(); }); });
    connect(chartWindowAction, &QAction::triggered, this, [this] { guarded([this] { onShowChartWindow(); }); });
    // Queued like the Help items: the file dialogs are modal.
    connect(openScenarioAction, &QAction::triggered, this, [this] { guarded([this] { onOpenScenario(); }); },
            Qt::QueuedConnection);
    connect(saveScenarioAction, &QAction::triggered, this, [this] { guarded([this] { onSaveScenario(); }); },
            Qt::QueuedConnection);
    // Queued, so that a press sent by a screen reader returns before the modal window runs.
    connect(taskAction, &QAction::triggered, this, [this] { guarded([this] { onShowTask(); }); }, Qt::QueuedConnection);
    connect(aboutAction, &QAction::triggered, this, [this] { guarded([this] { onShowAbout(); }); }, Qt::QueuedConnection);
    // The menus also open with Alt and the Latin letter on the same key as in English
    // programs, for a keyboard without the Russian layout switched on.
    // In English the titles' own mnemonics are these keys (see retranslate).
    auto openMenu = [bar](QMenu* menu) { return [bar, menu] { bar->setActiveAction(menu->menuAction()); }; };
    // The order matters: latinMenuKeys_ is filled by position, and latinMenus in retranslateMenus
    // uses the same positions to switch the keys on and off. A menu added or moved here must be
    // added or moved there.
    const std::pair<QMenu*, Qt::Key> latinKeys[] = {{fileMenu, Qt::Key_F}, {helpMenu, Qt::Key_H}, {studyMenu, Qt::Key_S}};
    for (std::size_t i = 0; i < std::size(latinKeys); ++i) {
        latinMenuKeys_[i] = new QShortcut(QKeySequence(Qt::ALT | latinKeys[i].second), this);
        // The File menu, named N1, gives LatinKeyN1.
        latinMenuKeys_[i]->setObjectName(QStringLiteral("LatinKey") + latinKeys[i].first->objectName());
        connect(latinMenuKeys_[i], &QShortcut::activated, this, openMenu(latinKeys[i].first));
    }
    // A choice the settings file cannot keep holds for this run; said once, under the form.
    connect(addLanguageMenu(bar), &LanguageMenu::notRemembered, this, [this] {
        // exchange sets the flag and returns its old value: the first signal gets false and shows
        // the message, later ones get true and leave.
        if (std::exchange(settingsUnwritableSaid_, true)) return;
        statusBar()->showMessage(tr("Выбор языка не сохранится: файл настроек «%1» недоступен для записи.")
                                     .arg(QDir::toNativeSeparators(settingsFile())),
                                 20000);
    });
    buildResultsMenu();
}

// Copy and Select All belong to the list and work by key; Copy All and Save as CSV belong to the
// window and appear in the context menu built on each request.
void MainWindow::buildResultsMenu() {
    copyLineAction = new QAction(resultsList);
    copyLineAction->setObjectName(QStringLiteral("CopyLineItem"));
    copyLineAction->setShortcut(QKeySequence::Copy);
    // The key works while the list itself has the focus, so Ctrl+C in an input field still copies
    // from that field.
    copyLineAction->setShortcutContext(Qt::WidgetShortcut);
    selectAllAction = new QAction(resultsList);
    selectAllAction->setObjectName(QStringLiteral("SelectAllItem"));
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setShortcutContext(Qt::WidgetShortcut);
    // Being the action's parent is not enough: a widget shortcut becomes live when the action is
    // added to the widget.
    resultsList->addAction(copyLineAction);
    resultsList->addAction(selectAllAction);
    connect(copyLineAction, &QAction::triggered, this, [this] { guarded([this] { onCopyLines(); }); });
    connect(selectAllAction, &QAction::triggered, this, [this] {
        // Single selection for the mouse; all lines at once from the keyboard.
        if (resultsList->count() == 0) return;
        const QModelIndex first = resultsList->model()->index(0, 0);
        // Rows run from 0 to count - 1; the return for an empty list above keeps this from asking
        // for row -1.
        const QModelIndex last = resultsList->model()->index(resultsList->count() - 1, 0);
        // Selecting through the selection model goes round the view's single selection mode, which
        // governs the user's own clicks and keys. onCopyLines then finds every row selected.
        resultsList->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    });

    copyAllAction = new QAction(this);
    copyAllAction->setObjectName(QStringLiteral("CopyAllItem"));
    saveCsvAction = new QAction(this);
    saveCsvAction->setObjectName(QStringLiteral("SaveCsvItem"));
    connect(copyAllAction, &QAction::triggered, this, [this] { guarded([this] { onCopyAll(); }); });
    connect(saveCsvAction, &QAction::triggered, this, [this] { guarded([this] { onSaveCsv(); }); },
            Qt::QueuedConnection);
    // With this policy the list emits customContextMenuRequested, handled below, instead of
    // dealing with the request itself.
    resultsList->setContextMenuPolicy(Qt::CustomContextMenu);
    openContextMenuFromKeyboard(resultsList);
    connect(resultsList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Both states are set as the menu opens, so nothing has to keep them current in between.
        // They differ: copying needs lines in the list, the CSV needs a run.
        copyAllAction->setEnabled(resultsList->count() > 0);
        saveCsvAction->setEnabled(!lastRun_.empty());
        // The menu lives for this one call, while its actions belong to the window and outlast it.
        // Saving is queued, so its file dialog does not open from inside the menu's own event
        // loop.
        QMenu menu(resultsList);
        menu.setObjectName(QStringLiteral("ResultsMenu"));
        menu.addAction(copyAllAction);
        menu.addAction(saveCsvAction);
        // A scroll area reports this position in its viewport's coordinates, so the viewport does
        // the mapping.
        menu.exec(resultsList->viewport()->mapToGlobal(at));
    });
}

// Called through retranslate, at construction and at each language change. The ampersand in a
// title marks the letter that opens the menu with Alt.
void MainWindow::retranslateMenus() {
    fileMenu->setTitle(tr("&Файл"));
    startAction->setText(tr("Начать вычисления"));
    calculateAction->setText(tr("Вычислить"));
    modelAction->setText(tr("3D модель"));
    chartWindowAction->setText(tr("Диаграмма в отдельном окне"));
    openScenarioAction->setText(tr("Открыть сценарий…"));
    saveScenarioAction->setText(tr("Сохранить сценарий…"));
    reportAction->setText(tr("Сохранить отчёт (PDF)…"));
    printAction->setText(tr("Печать…"));
    exitAction->setText(tr("Выход"));
    studyMenu->setTitle(tr("&Исследование"));
    studyAction->setText(tr("Зависимость от параметра…"));
    goalAction->setText(tr("Подбор параметра…"));
    sensitivityAction->setText(tr("Чувствительность…"));
    comparisonAction->setText(tr("Сравнение с точным расчётом…"));
    convergenceAction->setText(tr("Сходимость…"));
    helpMenu->setTitle(tr("&Справка"));
    taskAction->setText(tr("Задание на выполнение КП"));
    aboutAction->setText(tr("О программе"));
    // A Latin key that is now a title's own mnemonic would make the two ambiguous.
    const std::pair<const QMenu*, QLatin1String> latinMenus[] = {
        {fileMenu, QLatin1String("&F")}, {helpMenu, QLatin1String("&H")}, {studyMenu, QLatin1String("&S")}};
    // The titles must be set before this test. A File title of "&File" contains "&F", so the Alt+F
    // shortcut is switched off and the mnemonic takes the key; "&Файл" does not contain it, so the
    // shortcut stays on.
    for (std::size_t i = 0; i < latinMenuKeys_.size(); ++i)
        latinMenuKeys_[i]->setEnabled(!latinMenus[i].first->title().contains(latinMenus[i].second, Qt::CaseInsensitive));
    copyLineAction->setText(tr("Копировать"));
    selectAllAction->setText(tr("Выделить всё"));
    copyAllAction->setText(tr("Копировать всё"));
    saveCsvAction->setText(tr("Сохранить как CSV…"));
}

void MainWindow::onGoalSeek() {
    GoalWindow* window = openOne<GoalWindow>(this, [this] { return openGoalWindow(this, inputTexts()); });
    // A window that was merely raised has its connections already; making them again would apply
    // each found value twice.
    if (!window) return;
    // «Подставить»: the found value into its field, which marks the results out of date.
    connect(window, &GoalWindow::applyValue, this, &MainWindow::putFoundValue);
    // The answer is for the fields as they stand, the value just put in among them.
    connect(this, &MainWindow::fieldsChanged, window, [this, window] { window->followFields(inputTexts()); });
}

// The field number is used directly as an index, so it must be one of the form's input fields.
void MainWindow::putFoundValue(int field, std::int32_t value) {
    // The goal window can be opened before Start, as its menu item is not disabled with the
    // others. Starting here uncovers the field that is about to change.
    if (splashPanel && splashPanel->isVisible()) onStart();
    // textChanged fires just when the text differs, so putting in the value already there does not
    // mark the results outdated.
    inputEdits[static_cast<std::size_t>(field)]->setText(QString::number(value));
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    statusBar()->showMessage(tr("Поле «%1» = %2 (из подбора параметра). Нажмите «Вычислить».")
                                 .arg(QString::fromUtf8(fieldCaption(field)))
                                 .arg(value),
                             20000);
}

// The inputs come from those stored with the run, not from the fields, which may have been edited
// since. Without lines or stored inputs the clipboard is left as it was.
void MainWindow::onCopyAll() {
    // The inputs first, so that pasted results say what they came from.
    if (resultsList->count() > 0 && runInputs_)
        QGuiApplication::clipboard()->setText(inputsLines(*runInputs_) + u'\n' + reportText());
}

void MainWindow::onCopyLines() {
    QList<int> rows;
    for (const QModelIndex& index : resultsList->selectionModel()->selectedRows()) rows << index.row();
    // With nothing selected, the current line stands in for the selection; currentRow() is -1 when
    // there is none, and then the clipboard is left alone.
    if (rows.isEmpty() && resultsList->currentRow() >= 0) rows << resultsList->currentRow();
    if (rows.isEmpty()) return;
    // The selection model does not promise list order. Rows 4 and 1 become 1 and 4, so the lines
    // are copied as they stand on the screen.
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (int row : rows) lines << resultsList->item(row)->text();
    // One line goes as it is, as the list always copied it; several each end with a line feed.
    QGuiApplication::clipboard()->setText(rows.size() == 1 ? lines.first() : lines.join(u'\n') + u'\n');
}

void MainWindow::onSaveCsv() {
    // The stored inputs are tested as well because their seed is read here; the menu item's state
    // depends on lastRun_ alone.
    if (!lastRun_.empty() && runInputs_) saveResultsCsv(this, resultsCsv(), runInputs_->seed);
}

}  // namespace airduel
