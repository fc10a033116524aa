// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: seven inputs, the Calculate and 3D model commands, the results list and
// chart, the menu, and the splash panel that covers everything until the user starts.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scenariotext/scenariofile.h"
#include "shownrun.h"
#include "command/calculate.h"
#include "sim/engagement.h"
#include "sim/outcome.h"
#include "sim/random.h"
#include "ui/chart/resultschart.h"
#include "ui/common/exactfigures.h"
#include "ui/common/exactworker.h"
#include "ui/common/runinputs.h"
#include "ui/common/shape.h"

class QDialog;
class QFrame;
class QShortcut;

namespace airduel {

class ChartWindow;
class ComparisonWindow;
class UncountedLine;
class ViewerLauncher;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Without a seed the random source is seeded from the clock, once per window.
    explicit MainWindow(std::optional<std::uint64_t> seed = std::nullopt, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The random source's seed: `airduel-cli --seed` with it repeats the first Calculate.
    std::uint64_t seed() const { return seed_; }

    ResultsChart& chart() { return *chart_; }
    const Scenario& scenario() const { return scenario_; }
    ChartWindow* chartWindow() const { return chartWindow_; }  // null until first opened

    using SeriesResult = SeriesTally;
    // The series the last Calculate finished, and what they were expected to give from the
    // state that Calculate started on.
    const std::vector<SeriesResult>& lastRun() const { return lastRun_; }
    const ExactCommand& exact() const { return exact_; }
    // The last Calculate's exact figures are still being worked out, off the window's thread.
    bool exactPending() const { return exactPending_; }
    int calculations() const { return calculations_; }  // Calculates started so far
    ComparisonWindow* comparisonWindow() const { return comparisonWindow_; }  // null until first opened

    // What the results on show came from (none before the first Calculate).
    const std::optional<RunInputs>& runInputs() const { return runInputs_; }
    // The last Calculate as the window shows it, for the windows and pages that present it.
    ShownRun shownRun() const;
    // The fields no longer hold the texts the results came from: list and charts are greyed
    // and a line under the client area names the inputs they belong to.
    bool resultsOutdated() const { return outdated_; }

    // The lines of the results list, each ended by a line feed.
    QString reportText() const;
    // The series of the last Calculate as the batch program's CSV, with the seed column.
    std::string resultsCsv() const;

    // The seven field texts as they stand.
    ScenarioTexts inputTexts() const;
    // Converts the fields into the scenario, field by field (see readInto).
    void readInputs();
    // One trial series on the window's engagement state, shown in the chart and the list.
    void seriesDone(const SeriesResult& series);
    void appendReport(std::int32_t trials, const OutcomeTally& tally);
    void clearReport();
    void appendChartRow(int seriesIndex, std::int32_t trials, const OutcomeTally& tally);
    void clearChart();

    // The windows the Help items open; set once they exist.
    void setHelpWindows(QDialog* task, QDialog* about);
    // Where the 3D model command sends its launch request.
    void setViewerLauncher(ViewerLauncher* launcher);

public slots:
    void onCalculate();   // the three series, anew in the list and the chart
    void onOpenModel();   // config.dat, then the viewer
    void onStart();       // uncovers the window
    void onExit();
    void onShowTask();
    void onShowAbout();
    void onOpenScenario();     // the seven field texts from a config.dat-style file
    void onSaveScenario();     // ... and into one
    void onCopyAll();          // the results list to the clipboard
    void onCopyLines();        // the selected lines
    void onSaveCsv();
    void onShowChartWindow();  // the chart in a resizable window of its own
    void onShowComparison();   // the estimates against the exact figures
    void onGoalSeek();         // which value of an input meets a goal
    // «Подставить» from the goal seek: the value into its field, the fields uncovered and
    // the window raised, and the status line saying what was put where.
    void putFoundValue(int field, std::int32_t value);

signals:
    void calculated();  // after each Calculate that cleared the results, finished or not
    void exactShown();  // the last Calculate's exact figures are on show
    void fieldsChanged();  // a field's text changed: typed, put in, or from an opened scenario

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's parts, back to front. Each has its object name ("Shape1", "LabeledEdit1"
    // ...), by which tests and assistive technology find it.
    Shape* background;
    Shape* calculateFrame;                 // around the Calculate button
    QFrame* divider;                       // between the aircraft's and the battery's inputs
    Shape* resultsFrame;                   // around the results list
    std::array<Shape*, 7> inputBoxes;      // around the input fields
    QLabel* legendTitle;
    std::array<Shape*, 3> legendSwatches;  // the series' colours
    std::array<QLabel*, 3> legendLabels;   // "- 400" ...
    QLabel *aircraftHeading, *batteryHeading, *resultsHeading;
    Shape* modelFrame;                     // around the 3D model button
    QPushButton *calculateButton, *modelButton;
    std::array<QLineEdit*, 7> inputEdits;  // in input-field order
    std::array<QLabel*, 7> inputCaptions;
    QWidget* chartWidget = nullptr;
    QListWidget* resultsList;
    QWidget* splashPanel = nullptr;
    QWidget* splashPicture;
    QMenu *fileMenu, *helpMenu, *studyMenu;
    QAction *startAction, *exitAction, *taskAction, *aboutAction;
    QAction *reportAction, *printAction, *studyAction, *goalAction, *sensitivityAction, *comparisonAction, *convergenceAction;
    std::array<QShortcut*, 3> latinMenuKeys_{};  // Alt+F, Alt+H, Alt+S for the Russian titles
    // File menu items that work on the fields, enabled once the splash panel is gone.
    QAction *calculateAction, *modelAction, *chartWindowAction, *openScenarioAction, *saveScenarioAction;
    // The results list's keys (Ctrl+C, Ctrl+A) and context menu items.
    QAction *copyLineAction, *selectAllAction, *copyAllAction, *saveCsvAction;

    void buildControls();     // the form (mainform.cpp)
    void buildMenu();         // the menus (mainmenus.cpp)
    void buildResultsMenu();
    void buildResultLines();  // the lines under the client area (maincalculate.cpp)
    void readLocale();
    void refreshChartWindow();
    // The share's tooltip: its interval and its exact value (or why there is none yet).
    QString shareTooltip(std::size_t series, int outcome, std::int32_t trials, std::int32_t count) const;
    void showExact(int calculation, const ExactCommand& figures);
    void markOutdated();
    void retranslate();  // every text in the current language: the three below
    void retranslateForm();
    void retranslateMenus();
    void retranslateResults();

    std::uint64_t seed_;
    Scenario scenario_;
    Engagement engagement_;  // the state and random source, carried from Calculate to Calculate
    std::unique_ptr<ResultsChart> chart_;
    QLocale locale_;
    QDialog* taskWindow_ = nullptr;
    QDialog* aboutWindow_ = nullptr;
    std::unique_ptr<ViewerLauncher> ownLauncher_;
    ViewerLauncher* launcher_ = nullptr;  // set by tests to see the launch request
    bool centred_ = false;
    std::vector<SeriesResult> lastRun_;  // the series the last Calculate finished
    ChartWindow* chartWindow_ = nullptr;
    ExactCommand exact_;
    ExactWorker* exactWorker_ = nullptr;
    bool exactPending_ = false;
    int calculations_ = 0;
    ComparisonWindow* comparisonWindow_ = nullptr;
    UncountedLine* uncounted_ = nullptr;  // under the client area, in the status bar
    QLabel* outdatedLine_ = nullptr;      // in its place while the results are out of date
    std::optional<RunInputs> runInputs_;
    bool outdated_ = false;
    bool settingsUnwritableSaid_ = false;
};

}  // namespace airduel
