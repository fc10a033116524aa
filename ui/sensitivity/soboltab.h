// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sensitivity window's tab «Индексы Соболя»: a range per input, N, the bootstrap's
// resamples and its seed; «Рассчитать» works them out off the window's thread with a
// progress bar and «Отмена», and draws a first-order and a total bar per input.

#include <QWidget>

#include <atomic>
#include <exception>
#include <memory>
#include <functional>
#include <optional>
#include <vector>

#include "sensitivity/sobol.h"
#include "sensitivitysettings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace airduel {

class BackgroundJob;
class BarRowsView;

class SobolTab : public QWidget {
    Q_OBJECT

public:
    // `measure` gives the measure chosen in the window when a run starts.
    SobolTab(const Scenario& base, std::int32_t trials, const SensitivitySettings& saved, std::function<Measure()> measure,
             QWidget* parent = nullptr);
    ~SobolTab() override;

    // The question as it stands; throws std::invalid_argument when no input is chosen.
    SobolSettings settings() const;
    void keep(SensitivitySettings& s) const;
    const std::optional<Sobol>& sobol() const { return sobol_; }
    bool busy() const;
    QString sentence() const;
    BarRowsView* view() const { return view_; }
    void retranslate();

signals:
    void edited();  // N, the resamples, the seed or the inputs chosen
    void shown();
    void ended();  // shown, cancelled or failed

private:
    void start();
    void cancel();
    void showProgress(std::size_t done, std::size_t total);
    void finished(std::optional<Sobol> sobol, std::exception_ptr error);
    QString status() const;  // how the last run ended, in the current language
    void draw();

    Scenario base_;
    std::int32_t trials_;
    std::function<Measure()> measure_;
    std::vector<QCheckBox*> useInput;
    std::vector<QSpinBox*> rangeFrom, rangeTo;
    QLabel *fromHeading, *toHeading, *samplesLabel, *seedLabel, *bootstrapLabel, *evaluationsLabel;
    QSpinBox *samples, *bootstrap;
    QLineEdit* seed;
    QPushButton *runButton, *cancelButton;
    QProgressBar* progress;
    QLabel* progressLabel;
    BarRowsView* view_;
    QLabel* sentence_;
    BackgroundJob* job_;
    // The run is still laying out its design (no scenario evaluated yet); set by its thread.
    std::shared_ptr<std::atomic<bool>> laying_ = std::make_shared<std::atomic<bool>>(false);
    std::optional<Sobol> sobol_;
    std::exception_ptr error_;  // why the last run gave no indices
};

}  // namespace airduel
