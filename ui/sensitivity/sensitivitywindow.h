// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «Исследование → Чувствительность…»: which input moves a measure's exact share most. The
// tornado moves each input down and up by r percent or by one step and is drawn afresh as
// soon as a setting changes; the Sobol indices vary the inputs together over their ranges
// and run on «Рассчитать», off the window's thread, with progress and «Отмена». A sentence
// under each names the leading input and, where the launch plans show it, why. Each tab is
// a part of its own (tornadotab.h, soboltab.h); this window holds the measure, the tabs,
// the saved files and the report.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

#include "scenariotext/scenariofile.h"
#include "sensitivity/sobol.h"
#include "sensitivity/tornado.h"
#include "ui/print/reportbuttons.h"

class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QTabWidget;
class QTimer;

namespace airduel {

class SobolTab;
class TornadoTab;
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
    const std::optional<Tornado>& tornado() const;
    const std::optional<Sobol>& sobol() const;
    QString tornadoText() const;
    QString sobolText() const;
    bool tornadoBusy() const;
    bool sobolBusy() const;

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
    void retranslate();
    void tornadoChanged();
    void updateSaveable();
    void remember() const;
    QString caption() const;  // the inputs and the settings, under a saved picture
    bool sobolTab() const;
    QWidget* shownView() const;

    QTabWidget* tabs;
    QComboBox* measure;
    QLabel *measureLabel, *trialsLabel;
    TornadoTab* tornadoTab_;
    SobolTab* sobolTab_;
    std::unique_ptr<SaveRow> saveRow_;
    ReportButtons reportButtons_;
    QTimer* tornadoTimer_;

    Scenario base_;
};

// Opens a sensitivity window on the seven field texts (an invalid one raises ConvertError).
SensitivityWindow* openSensitivityWindow(QWidget* parent, const ScenarioTexts& texts);

}  // namespace airduel
