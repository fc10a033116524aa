// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «Исследование → Чувствительность…»: which input moves a measure's exact share most. The
// tornado moves each input down and up by r percent or by one step and is drawn afresh as
// soon as a setting changes; the Sobol indices vary the inputs together over their ranges
// and run on «Рассчитать», off the window's thread, with progress and «Отмена». A sentence
// under each names the leading input and, where the launch plans show it, why.

#include <QWidget>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "scenariotext/scenariofile.h"
#include "sensitivity/sobol.h"
#include "sensitivity/tornado.h"
#include "ui/print/reportbuttons.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSettings;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace airduel {

class BarRowsView;
struct SaveRow;

class SensitivityWindow : public QWidget {
    Q_OBJECT

public:
    // Exact shares from series of as many trials as a study point's.
    static constexpr std::int32_t kTrials = kDefaultStudyTrials;

    explicit SensitivityWindow(const Scenario& base, QWidget* parent = nullptr);
    ~SensitivityWindow() override;

    // The questions as they stand; the Sobol one throws std::invalid_argument when no input
    // is chosen.
    TornadoSettings tornadoSettings() const;
    SobolSettings sobolSettings() const;
    // The last answers on show (empty before the first, or while a new tornado is worked out).
    const std::optional<Tornado>& tornado() const { return tornado_; }
    const std::optional<Sobol>& sobol() const { return sobol_; }
    QString tornadoText() const;
    QString sobolText() const;
    bool tornadoBusy() const { return tornadoWorker_.joinable() && !tornado_; }
    bool sobolBusy() const { return sobolWorker_.joinable(); }

    // The tab on show: its picture, and its table as the batch program writes it.
    void exportPng(const QString& path);
    void exportSvg(const QString& path);
    void exportCsv(const QString& path);
    // The inputs, the settings and both answers there are, on pages to hand out.
    void paintReport(QPagedPaintDevice& device) const;

signals:
    void tornadoShown();
    void sobolShown();
    void sobolEnded();  // shown, cancelled or failed

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeTornadoTab(const QSettings& saved);
    QWidget* makeSobolTab(const QSettings& saved);
    void retranslate();
    void tornadoChanged();
    void startTornado();
    void tornadoFinished(std::uint64_t run, std::shared_ptr<Tornado> tornado);
    void drawTornado();
    void startSobol();
    void cancelSobol();
    void sobolFinished(std::shared_ptr<Sobol> sobol, std::exception_ptr error);
    void showProgress();
    QString sobolStatus() const;  // how the last run ended, in the current language
    void drawSobol();
    void updateSaveable();
    void remember() const;
    QString settingsText(bool sobolTab) const;  // the settings of a tab's answer
    QString caption() const;  // the inputs and the settings, under a saved picture
    bool sobolTab() const;

    QTabWidget* tabs;
    QComboBox* measure;
    QLabel *measureLabel, *trialsLabel;
    // The tornado's tab.
    QRadioButton *byPercent, *byStep;
    QDoubleSpinBox* percent;
    QSpinBox* step;
    BarRowsView* tornadoView;
    QLabel* tornadoSentence;
    // The Sobol tab.
    std::vector<QCheckBox*> useInput;
    std::vector<QSpinBox*> rangeFrom, rangeTo;
    QLabel *fromHeading, *toHeading, *samplesLabel, *seedLabel, *bootstrapLabel, *evaluationsLabel;
    QSpinBox *samples, *bootstrap;
    QLineEdit* seed;
    QPushButton *runButton, *cancelButton;
    QProgressBar* progress;
    QLabel* progressLabel;
    BarRowsView* sobolView;
    QLabel* sobolSentence;
    std::unique_ptr<SaveRow> saveRow_;
    ReportButtons reportButtons_;
    QTimer* tornadoTimer_;
    QTimer* progressTimer_;

    Scenario base_;
    std::optional<Tornado> tornado_;
    std::optional<Sobol> sobol_;
    std::exception_ptr sobolError_;  // why the last run gave no indices
    std::uint64_t tornadoRuns_ = 0;  // the newest run's number: an older run's answer is dropped
    std::jthread tornadoWorker_;
    std::jthread sobolWorker_;
    std::shared_ptr<std::atomic<std::size_t>> sobolDone_, sobolTotal_;
};

// Opens a sensitivity window on the seven field texts (an invalid one raises ConvertError).
SensitivityWindow* openSensitivityWindow(QWidget* parent, const ScenarioTexts& texts);

}  // namespace airduel
