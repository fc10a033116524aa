// SPDX-License-Identifier: GPL-3.0-or-later
// Calculate and what follows it: the three series, the results list and its tooltips, the
// small and the large chart, the out-of-date marking and the windows that show the run.
#include "formstyle.h"
#include "mainwindow.h"

#include <QScopeGuard>
#include <QMenuBar>
#include <QStatusBar>

#include <stdexcept>

#include "comparisonwindow.h"
#include "measures/outcomes.h"
#include "report/percent.h"
#include "report/reportlines.h"
#include "report/seriessizes.h"
#include "resultscsv.h"
#include "scenariotext/fieldnames.h"
#include "scenariotext/refusal.h"
#include "ui/chart/chartwindow.h"
#include "ui/common/designedpalette.h"
#include "ui/common/fonts.h"
#include "ui/common/numbertext.h"
#include "uncountedline.h"

namespace airduel {

using namespace form;

namespace {

// How long Calculate waits for its exact figures before it shows the trials without them.
constexpr std::chrono::milliseconds kExactWait{40};

}  // namespace

void MainWindow::buildResultLines() {
    // The trials counted nowhere go in a line of their own beneath the client area, which
    // stays 693 x 436 below the menu bar.
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setPalette(designedPalette(kSilver));
    statusBar()->setAutoFillBackground(true);
    uncounted_ = new UncountedLine(statusBar());
    statusBar()->addWidget(uncounted_, 1);
    // In its place while the fields differ from the texts the results came from.
    outdatedLine_ = new QLabel(statusBar());
    outdatedLine_->setObjectName(QStringLiteral("OutdatedLine"));
    outdatedLine_->setFont(fonts::tahoma(true));
    QPalette outdatedPalette = designedPalette(kSilver);
    outdatedPalette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    outdatedLine_->setPalette(outdatedPalette);
    outdatedLine_->hide();
    statusBar()->addWidget(outdatedLine_, 1);
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

void MainWindow::retranslateResults() {
    // The results in the new language: the report lines, their tooltips and the lines beneath.
    clearReport();
    const std::vector<SeriesResult> run = lastRun_;
    lastRun_.clear();
    for (const SeriesResult& series : run) {
        lastRun_.push_back(series);
        appendReport(series.trials, series.tally);
    }
    uncounted_->setRun(lastRun_);
    markOutdated();
}

void MainWindow::onCalculate() {
    readInputs();
    try {
        checkCapacity(scenario_);  // refused before anything is cleared
    } catch (const ScenarioRefused& e) {
        throw std::runtime_error(refusalText(e));  // for the error box
    }
    runInputs_ = RunInputs{inputTexts(), scenario_, seed_, calculations_ + 1};
    clearReport();
    lastRun_.clear();
    clearChart();
    uncounted_->setRun(lastRun_);
    markOutdated();
    // From a copy of the state as this Calculate finds it: the exact figures follow the
    // window's history, as its trials do. They are worked out beside the trials, off the
    // window's thread, and nearly always shown with them; a slow input shows them later.
    exact_ = {};
    exactPending_ = true;
    ++calculations_;
    exactWorker_->start(scenario_, engagement_.state, kSeriesSizes, calculations_);
    const auto notify = qScopeGuard([this] {
        exactWorker_->waitFor(kExactWait);
        emit calculated();
    });
    // The series run here, on the window's engagement, each shown as it ends.
    struct Shown : CalculateObserver {
        MainWindow& window;
        explicit Shown(MainWindow& w) : window(w) {}
        bool seriesDone(std::size_t, const SeriesResult& series) override {
            window.seriesDone(series);
            return true;
        }
    } shown(*this);
    const RunReport report = calculate(CalculateRequest{scenario_}, engagement_, &shown);
    if (report.fault) throw std::runtime_error(*report.fault);  // for the error box, the series before it shown
}

void MainWindow::showExact(int calculation, const ExactCommand& figures) {
    if (calculation != calculations_) return;  // a newer Calculate has started
    exact_ = figures;
    exactPending_ = false;
    for (std::size_t k = 0; k < lastRun_.size(); ++k) {
        const auto counts = reportOrder(lastRun_[k].tally);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const int row = static_cast<int>(k * kLinesPerSeries + 1 + i);
            if (QListWidgetItem* item = resultsList->item(row))
                item->setToolTip(shareTooltip(k, static_cast<int>(i), lastRun_[k].trials, counts[i]));
        }
    }
    refreshChartWindow();
    if (comparisonWindow_) comparisonWindow_->showRun(shownRun());
    emit exactShown();
}

void MainWindow::seriesDone(const SeriesResult& series) {
    lastRun_.push_back({series.trials, series.tally});
    appendChartRow(static_cast<int>(lastRun_.size() - 1), series.trials, series.tally);
    appendReport(series.trials, series.tally);
    uncounted_->setRun(lastRun_);
}

void MainWindow::appendReport(std::int32_t trials, const OutcomeTally& tally) {
    const std::string decimal = locale_.decimalPoint().toStdString();
    const auto lines = reportLines(trials, tally, decimal);
    const auto counts = reportOrder(tally);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(lines[i]));
        if (i >= 1 && i <= counts.size())
            item->setToolTip(shareTooltip(lastRun_.size() - 1, static_cast<int>(i - 1), trials, counts[i - 1]));
        resultsList->addItem(item);
    }
}

QString MainWindow::shareTooltip(std::size_t series, int outcome, std::int32_t trials, std::int32_t count) const {
    // How far the share can be trusted: its 95 % Wilson interval.
    const Interval w = wilson95(count, trials);
    QString tip = tr("95 % доверительный интервал: %1–%2 %").arg(fixedText(w.low, 1), fixedText(w.high, 1));
    if (const SeriesExpectation* e = exactSeries(exact_, series)) {
        tip += u'\n' + exactShareLine(*e, outcome, readingLocale());
        // Why a share may not move with one more missile in store.
        if (const QString plan = launchPlanText(exact_, readingLocale()); !plan.isEmpty()) tip += u'\n' + plan + u'.';
    }
    else if (exactPending_)
        tip += u'\n' + tr("Точное значение ещё рассчитывается…");
    return tip;
}

void MainWindow::clearReport() { resultsList->clear(); }

void MainWindow::appendChartRow(int seriesIndex, std::int32_t trials, const OutcomeTally& tally) {
    for (std::int32_t count : reportOrder(tally)) chart_->addBar(seriesIndex, percentValue(count, trials));
    refreshChartWindow();
}

void MainWindow::clearChart() {
    chart_->clear();
    refreshChartWindow();
}

void MainWindow::refreshChartWindow() {
    if (!chartWindow_) return;
    chartWindow_->showRun(lastRun_, exact_);
    chartWindow_->setInputs(runInputs_ ? inputsCaption(*runInputs_) : QString(), outdated_);
}

void MainWindow::markOutdated() {
    // Undoing an edit back to the same texts makes the results current again.
    outdated_ = runInputs_ && inputTexts() != runInputs_->texts;
    for (int i = 0; i < resultsList->count(); ++i)
        resultsList->item(i)->setForeground(outdated_ ? QBrush(kFadedText) : QBrush());
    chart_->setDimmed(outdated_);
    if (outdatedLine_) {
        if (runInputs_) {
            outdatedLine_->setText(tr("Результаты устарели: они для %1. Нажмите «Вычислить».")
                                       .arg(inputsShort(*runInputs_)));
            outdatedLine_->setToolTip(tr("Результаты получены для исходных данных: %1.")
                                          .arg(inputsCaption(*runInputs_)));
        }
        outdatedLine_->setVisible(outdated_);
        uncounted_->setVisible(!outdated_);
    }
    refreshChartWindow();
    if (comparisonWindow_) comparisonWindow_->showRun(shownRun());
}

void MainWindow::onShowComparison() {
    if (!comparisonWindow_) {
        comparisonWindow_ = new ComparisonWindow(this);
        connect(this, &MainWindow::calculated, comparisonWindow_, [this] { comparisonWindow_->showRun(shownRun()); });
    }
    comparisonWindow_->showRun(shownRun());
    comparisonWindow_->show();
    comparisonWindow_->raise();
    comparisonWindow_->activateWindow();
}

void MainWindow::onShowChartWindow() {
    if (!chartWindow_) {
        chartWindow_ = new ChartWindow(this);
        refreshChartWindow();
    }
    chartWindow_->show();
    chartWindow_->raise();
    chartWindow_->activateWindow();
}

QString MainWindow::reportText() const {
    QString text;
    for (int i = 0; i < resultsList->count(); ++i) text += resultsList->item(i)->text() + u'\n';
    return text;
}

std::string MainWindow::resultsCsv() const {
    return runInputs_ ? airduel::resultsCsv(lastRun_, *runInputs_) : std::string();
}

ShownRun MainWindow::shownRun() const {
    ShownRun run;
    run.series = lastRun_;
    run.exact = exact_;
    run.inputs = runInputs_;
    run.scenario = scenario_;
    run.seed = seed_;
    run.calculations = calculations_;
    run.outdated = outdated_;
    for (std::size_t i = 0; i < run.captions.size(); ++i) run.captions[i] = QString::fromUtf8(fieldCaption(static_cast<int>(i)));
    run.aircraftHeading = aircraftHeading->text();
    run.batteryHeading = batteryHeading->text();
    for (int i = 0; i < resultsList->count(); ++i) run.lines << resultsList->item(i)->text();
    run.fitScale = chartWindow_ != nullptr && chartWindow_->fitScale();
    return run;
}

}  // namespace airduel
