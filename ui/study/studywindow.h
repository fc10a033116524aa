// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Исследование → Зависимость от параметра…": a study of one or two inputs around the main
// window's scenario. The study runs on its own threads with its own states and random
// streams; the main window's results, state and random source are never touched.

#include <QWidget>

#include <array>
#include <exception>
#include <memory>
#include <vector>

#include "scenariotext/scenariofile.h"
#include "study/study.h"
#include "study/studypoints.h"
#include "study/studyrun.h"
#include "studyexact.h"
#include "studyreport.h"
#include "ui/common/runrow.h"
#include "ui/common/saverow.h"
#include "ui/print/reportbuttons.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimer;

namespace airduel {

class BackgroundJob;
class StudyCurve;
class StudyMap;

class StudyWindow : public QWidget {
    Q_OBJECT

public:
    explicit StudyWindow(const Scenario& base, QWidget* parent = nullptr);
    ~StudyWindow() override;

    bool running() const;
    const Study& study() const { return study_; }
    // The finished points in index order, each made from the window's compact store when it is
    // asked for: by their trials (none with the exact method) and by their expectation (none
    // with the trials method).
    PointList<PointResult> points() const;
    PointList<ExactPoint> exactPoints() const;
    ShareMethod studyMethod() const { return method_; }
    // What hovering over a point shows.
    QString pointText(std::size_t index) const;
    // The view on show: the curve for one input, the map for two.
    QWidget* currentView() const;
    // The study as shown, for its pages to hand out.
    StudyReportContent reportContent() const;

    void exportPng(const QString& path);
    void exportSvg(const QString& path);
    void exportCsv(const QString& path);
    // Under a saved picture: the scenario the study varies around and its seed.
    QString pictureCaption() const;

signals:
    void studyStarted();
    void studyFinished();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Axis {
        QComboBox* field;
        QSpinBox *from, *to, *step;
        std::array<QLabel*, 3> labels{};  // before from, to and step
    };
    // What the status line under the view tells.
    enum class Phase { Idle, Running, Finished };

    void retranslate();  // every text in the current language
    QString statusText() const;
    void build();
    void cancel();
    void finished(const StudyRun& run, std::shared_ptr<StudyPoints> points, std::exception_ptr failure);
    void showResults();
    void showTarget();
    void suggestRange(const Axis& axis);
    void stop();
    void addReportButtons();

    // The parts, each with its object name ("firstField", "buildButton" ...).
    QLabel* baseLabel;
    QLabel* firstLabel;
    QLabel* measureLabel;
    QLabel* scaleLabel;
    Axis first, second;
    QCheckBox* secondOn;
    QSpinBox* trials;
    QComboBox* method;  // trials, exact, both
    QComboBox* measure;  // the map's measure, and the one the curve stands out
    QCheckBox* targetOn;  // a target line across the curve
    QDoubleSpinBox* targetPercent;
    QComboBox* mapScale;  // 0-100 % or fitted to the shares shown
    QStackedWidget* views;
    StudyCurve* curve;
    StudyMap* map;
    RunRow runRow_;    // seed, buttons and progress above
    SaveRow saveRow_;  // status and save buttons below
    ReportButtons reportButtons_;  // «Отчёт PDF…» and «Печать…» beside the save buttons

    QString targetRefusal_;  // said in the status line while the target typed is refused
    Scenario base_;
    Study study_;
    // Only what is shown and saved of the points, so that a map of 10^6 points takes tens of
    // megabytes; the views keep no more than each cell's value.
    StudyPoints results_;
    std::size_t failed_ = 0;  // points that failed by the method shown
    ShareMethod method_ = ShareMethod::Trials;
    std::size_t total_ = 0;
    bool stopped_ = false;
    Phase phase_ = Phase::Idle;
    BackgroundJob* job_;
};

// Converts the seven field texts as Calculate does (an invalid one raises ConvertError)
// and opens a study window on them.
StudyWindow* openStudyWindow(QWidget* parent, const ScenarioTexts& texts);

}  // namespace airduel
