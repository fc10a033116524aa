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

#include "ui/chart/resultschart.h"
#include "sim/random.h"
#include "sim/scenariofile.h"
#include "sim/trials.h"
#include "shape.h"

class QDialog;
class QFrame;

namespace airduel {

class ViewerLauncher;

class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    // Without a seed the random source is seeded from the clock, once, as the program does.
    explicit TFormMain(std::optional<std::uint64_t> seed = std::nullopt, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The window's parts, named as in the layout.
    Shape *Shape1, *Shape2, *Shape3, *Shape14;
    std::array<Shape*, 7> editBoxes;  // Shape4 ... Shape10
    Shape *Shape11, *Shape12, *Shape13;
    QFrame* Bevel1;
    QPushButton *SpeedButton1, *SpeedButton2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    std::array<QLineEdit*, 7> LabeledEdit;      // LabeledEdit1 ... LabeledEdit7
    std::array<QLabel*, 7> LabeledEditCaption;  // their captions
    QWidget* Chart1;
    QListWidget* ListBox1;
    QWidget* Panel1;
    QWidget* Image1;
    QMenu *N1, *N4;
    QAction *N2, *N3, *N5, *N6;

    ResultsChart& chart() { return *chart_; }
    const Scenario& scenario() const { return scenario_; }

    void DataRead();
    void Calc(std::int32_t trials, int seriesIndex);
    void ReportWrite(std::int32_t trials, const OutcomeTally& tally);
    void ReportClear();
    void ChartWrite(std::int32_t trials, int seriesIndex, const OutcomeTally& tally);
    void ChartClear();

    // The windows the Help items open; set once they exist.
    void setInfoWindows(QDialog* task, QDialog* about);
    // Where the 3D model command sends its launch request.
    void setViewerLauncher(ViewerLauncher* launcher);

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void N2Click();
    void N3Click();
    void N5Click();
    void N6Click();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(std::optional<std::uint64_t> seed);
    void buildControls();
    void buildMenu();
    void readLocale();

    Scenario scenario_;
    EngagementState state_;
    std::optional<PcgSource> source_;
    std::unique_ptr<ResultsChart> chart_;
    QLocale locale_;
    QDialog* taskWindow_ = nullptr;
    QDialog* aboutWindow_ = nullptr;
    std::unique_ptr<ViewerLauncher> ownLauncher_;
    ViewerLauncher* launcher_ = nullptr;  // set by tests to see the launch request
    bool centred_ = false;
};

}  // namespace airduel
