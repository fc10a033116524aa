// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Исследование → Сходимость…": one long run of the main window's scenario on a fresh state
// with a seed of its own, the running share of each outcome against the number of trials
// (log scale) with its 95 % band, and the exact expected running share as a dashed line.
// The run goes on a thread of its own; the main window's state and source are untouched.

#include <QWidget>

#include <array>

#include "command/convergence.h"
#include "scenariotext/scenariofile.h"
#include "ui/common/runrow.h"
#include "ui/common/saverow.h"

class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QTimer;

namespace airduel {

class BackgroundJob;
class LegendChartView;

class ConvergenceWindow : public QWidget {
    Q_OBJECT

public:
    explicit ConvergenceWindow(const Scenario& s, QWidget* parent = nullptr);
    ~ConvergenceWindow() override;

    bool running() const;
    const ConvergenceRun& result() const { return run_; }
    std::uint64_t runSeed() const { return seed_; }
    // The running shares and the exact ones, per group (0-4, "none" last).
    QLineSeries* shareLine(int group) const { return shares_.at(static_cast<std::size_t>(group)); }
    QLineSeries* exactLine(int group) const { return exact_.at(static_cast<std::size_t>(group)); }

    void exportPng(const QString& path);
    void exportSvg(const QString& path);
    void exportCsv(const QString& path);
    std::string csvText() const;

signals:
    void runFinished();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What the status line under the chart tells.
    enum class Phase { Idle, Running, Finished };

    void retranslate();  // every text in the current language
    QString statusText() const;
    void start();
    void finished(ConvergenceRun run);
    void draw();
    void stop();

    // The parts, each with its object name ("trials", "runButton" ...).
    QLabel* baseLabel;
    QSpinBox* trials;
    QChartView* view;
    LegendChartView* legendView_ = nullptr;  // the same view, with its legend
    RunRow runRow_;    // seed, buttons and progress above
    SaveRow saveRow_;  // status and save buttons below

    Scenario scenario_;
    ConvergenceRun run_;
    std::uint64_t seed_ = 0;
    std::int32_t total_ = 0;
    std::int32_t stoppedAt_ = 0;  // trials done when a stopped run ended
    Phase phase_ = Phase::Idle;
    std::array<QLineSeries*, 5> shares_{};
    std::array<QLineSeries*, 5> exact_{};
    BackgroundJob* job_;
};

// Converts the seven field texts as Calculate does (an invalid one raises ConvertError)
// and opens a convergence window on them.
ConvergenceWindow* openConvergenceWindow(QWidget* parent, const ScenarioTexts& texts);

}  // namespace airduel
