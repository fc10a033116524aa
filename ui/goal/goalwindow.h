// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// «Исследование → Подбор параметра…»: which values of one input bring a measure's exact
// expected share to a target. The answer comes in a sentence as soon as the question
// changes, worked out off the window's thread; the curve shows the measure with the target
// line and the values that meet it shaded, and «Подставить» hands the found value to the
// main window.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "report/goaltext.h"
#include "scenariotext/scenariofile.h"
#include "study/study.h"
#include "ui/print/reportbuttons.h"

class QChart;
class QPagedPaintDevice;
class QChartView;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace airduel {

class BackgroundJob;
struct SaveRow;

class GoalWindow : public QWidget {
    Q_OBJECT

public:
    explicit GoalWindow(const Scenario& base, QWidget* parent = nullptr);
    ~GoalWindow() override;

    // The question as it stands and the last answer (empty while one is being worked out).
    Study study() const;
    Goal goal() const;
    QString answer() const;
    const std::vector<PointResult>& points() const { return points_; }
    const GoalSummary& summary() const { return summary_; }
    std::optional<std::int32_t> foundValue() const { return found_; }
    bool busy() const;
    // The scenario the answer is for: the main window's fields when the window opened, and
    // then as they are edited.
    const Scenario& base() const { return base_; }
    const Scenario& answeredBase() const { return study_.base; }  // that of the answer on show
    // The main window's fields as they now stand: a scenario they make is answered anew; texts
    // that make none leave the answer for the last one, marked as such.
    // Followed once the typing pauses: a text on its way ("2" of "250") is never answered.
    void followFields(const ScenarioTexts& texts);

    void exportPng(const QString& path);
    void exportSvg(const QString& path);
    void exportCsv(const QString& path);
    // The question, the answer, the curve and the values on pages to hand out.
    void paintReport(QPagedPaintDevice& device) const;

signals:
    // «Подставить»: put `value` into input `field` of the main window.
    void applyValue(int field, std::int32_t value);
    void answered();  // a new answer is on show

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void inputChosen();   // the range of the chosen input, remembered or from its value
    void questionChanged();
    void start();
    struct Answer;
    void finished(Answer answer);
    void showProgress(std::size_t done, std::size_t total);
    void drawCurve();
    QString caption() const;  // the inputs and the goal, under a saved picture
    void showBase();

    QComboBox* measure;
    QComboBox* relation;  // ≥, ≤
    QDoubleSpinBox* target;
    QComboBox* input;
    QSpinBox *from, *to;
    QLabel *measureLabel, *targetLabel, *inputLabel, *fromLabel, *toLabel;
    QLabel* baseLabel;
    QLabel* answerLabel;
    QLabel* progressLabel;
    QPushButton* cancelButton;
    QPushButton* applyButton;
    ReportButtons reportButtons_;
    QChartView* view;
    QChart* chart;
    std::unique_ptr<SaveRow> saveRow_;
    QTimer* debounce_;
    QTimer* follow_;               // the pause after the main window's last field edit
    ScenarioTexts followed_;       // the field texts it then reads
    void readFields();

    Scenario base_;
    std::optional<FieldError> unreadField_;  // the main window's fields make no scenario
    Study study_;  // of the last answer
    Goal goal_;
    std::vector<PointResult> points_;
    GoalSummary summary_;  // of points_
    QString answer_;
    std::optional<std::int32_t> found_;
    BackgroundJob* job_;
};

// Opens a goal seek window on the seven field texts (an invalid one raises ConvertError).
GoalWindow* openGoalWindow(QWidget* parent, const ScenarioTexts& texts);

}  // namespace airduel
