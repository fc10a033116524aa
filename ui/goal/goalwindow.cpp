// SPDX-License-Identifier: GPL-3.0-or-later
#include "goalwindow.h"

#include "goalreport.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "qtshared/errorbox.h"
#include "scenariotext/fieldnames.h"
#include "command/goalseek.h"
#include "study/studyrun.h"
#include "goalsettings.h"
#include "ui/common/backgroundjob.h"
#include "ui/common/chartaxis.h"
#include "ui/common/measurechoice.h"
#include "ui/common/pictureexport.h"
#include "ui/common/rangecheck.h"
#include "ui/common/runinputs.h"
#include "ui/common/savefile.h"
#include "ui/common/saverow.h"
#include "ui/common/screenfit.h"
#include "ui/common/studycsv.h"
#include "ui/print/pagewriter.h"
#include "ui/print/reportbuttons.h"
#include "ui/common/numbertext.h"

namespace airduel {

namespace {

// The curve draws at most about this many points; the answer, the table and the report
// come from every value of the range.
constexpr std::size_t kMostDrawnPoints = 2000;

const QColor kCurveColour(30, 90, 200);
const QColor kTargetColour(200, 30, 30);
// The fourth number is the alpha: 60 of 255 lets the grid show through the shading.
const QColor kMetColour(20, 150, 60, 60);

// The numbers are positions in Scenario::values(), the same as the rows of the input list.
bool isMissileCount(int field) { return field == 2 || field == 5; }

// The range an input starts with: a missile count over all it can be, any other input from
// half to twice its value.
std::pair<std::int32_t, std::int32_t> defaultRange(int field, std::int32_t value) {
    if (isMissileCount(field)) return {1, 1000};
    const std::int64_t v = value;
    // Worked in 64 bits, so doubling can't overflow before the result is cut to the 32-bit limit.
    // An input of 100 gives 50 to 200; an input of 1 gives 1 to 2, because 1 / 2 is 0 and is
    // raised to 1.
    if (v > 0) return {static_cast<std::int32_t>(std::max<std::int64_t>(1, v / 2)),
                       static_cast<std::int32_t>(std::min<std::int64_t>(std::numeric_limits<std::int32_t>::max(), v * 2))};
    // Zero and negative inputs get ten either side, so 0 gives -10 to 10. Only the lower end needs
    // a limit, since v is at most 0 here and v + 10 can't overflow.
    return {static_cast<std::int32_t>(std::max<std::int64_t>(std::numeric_limits<std::int32_t>::min(), v - 10)),
            static_cast<std::int32_t>(v + 10)};
}

}  // namespace

// Builds the controls, then the job and the timers, then the connections, and only then restores
// the saved question. The order matters: restoring fires the change signals, and their handlers
// use debounce_, saveRow_ and reportButtons_. The first search comes from the inputChosen() call
// near the end, through the same timer as any later change.
GoalWindow::GoalWindow(const Scenario& base, QWidget* parent) : QWidget(parent, Qt::Window), base_(base) {
    setObjectName(QStringLiteral("goalWindow"));
    // Closing the window destroys it, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    measure = makeMeasureChoice(this, QStringLiteral("goalMeasure"));
    relation = new QComboBox(this);
    relation->setObjectName(QStringLiteral("goalRelation"));
    relation->addItems({QStringLiteral("≥"), QStringLiteral("≤")});
    target = new QDoubleSpinBox(this);
    target->setObjectName(QStringLiteral("goalTarget"));
    target->setDecimals(3);
    allowRange(target, 0, 100);
    target->setValue(90);
    target->setSuffix(QStringLiteral(" %"));
    input = new QComboBox(this);
    input->setObjectName(QStringLiteral("goalInput"));
    // The rows are only placeholders here; retranslate() writes their captions by index, which
    // keeps the row number equal to the field number.
    for (int i = 0; i < Scenario::kFieldCount; ++i) input->addItem(QString());
    from = new QSpinBox(this);
    from->setObjectName(QStringLiteral("goalFrom"));
    to = new QSpinBox(this);
    to->setObjectName(QStringLiteral("goalTo"));
    // The boxes take the full int range, so they don't cut a typed number; whether the range can
    // be studied is decided in start().
    for (QSpinBox* box : {from, to}) box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    measureLabel = new QLabel(this);
    targetLabel = new QLabel(this);
    inputLabel = new QLabel(this);
    fromLabel = new QLabel(this);
    toLabel = new QLabel(this);
    measureLabel->setBuddy(measure);
    targetLabel->setBuddy(target);
    inputLabel->setBuddy(input);
    fromLabel->setBuddy(from);
    toLabel->setBuddy(to);

    baseLabel = new QLabel(this);
    baseLabel->setObjectName(QStringLiteral("goalScenario"));
    baseLabel->setWordWrap(true);
    answerLabel = new QLabel(this);
    answerLabel->setObjectName(QStringLiteral("goalAnswer"));
    answerLabel->setWordWrap(true);
    answerLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = answerLabel->font();
    bold.setBold(true);
    answerLabel->setFont(bold);
    progressLabel = new QLabel(this);
    progressLabel->setObjectName(QStringLiteral("goalProgress"));
    progressLabel->hide();
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->hide();
    applyButton = new QPushButton(this);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    applyButton->setEnabled(false);

    chart = new QChart;
    chart->legend()->hide();
    // The view takes ownership of the chart, so the chart needs no parent of its own.
    view = new QChartView(chart, this);
    view->setObjectName(QStringLiteral("goalView"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 260);

    saveRow_ = std::make_unique<SaveRow>(makeSaveRow(
        this, QStringLiteral("goal"), [this](const QString& path) { exportPng(path); },
        [this](const QString& path) { exportSvg(path); }, [this](const QString& path) { exportCsv(path); }));
    // The pages to hand out: the question, the answer, the curve and the values.
    reportButtons_ = addReportButtons(this, saveRow_->layout, QStringLiteral("goal-seek.pdf"),
                                      [this](QPagedPaintDevice& device) { paintReport(device); });

    auto* grid = new QGridLayout;
    grid->addWidget(measureLabel, 0, 0);
    grid->addWidget(measure, 0, 1);
    grid->addWidget(relation, 0, 2);
    grid->addWidget(targetLabel, 0, 3);
    grid->addWidget(target, 0, 4);
    grid->addWidget(inputLabel, 1, 0);
    grid->addWidget(input, 1, 1);
    grid->addWidget(fromLabel, 1, 2);
    grid->addWidget(from, 1, 3);
    grid->addWidget(toLabel, 1, 4);
    grid->addWidget(to, 1, 5);
    grid->setColumnStretch(1, 1);
    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(answerLabel, 1);
    answerRow->addWidget(progressLabel);
    answerRow->addWidget(cancelButton);
    answerRow->addWidget(applyButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(baseLabel);
    layout->addLayout(grid);
    layout->addLayout(answerRow);
    layout->addWidget(view, 1);
    layout->addLayout(saveRow_->layout);

    job_ = new BackgroundJob(this);
    connect(job_, &BackgroundJob::progressed, this, [this](std::size_t done, std::size_t total) { showProgress(done, total); });
    // Each change restarts this one-shot timer, so a burst of typing leads to one search, 150 ms
    // after the last change.
    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    debounce_->setInterval(150);
    connect(debounce_, &QTimer::timeout, this, [this] { guarded([this] { start(); }); });
    // The same for text coming from the main window. A changed scenario passes through both
    // timers, so its search starts about 450 ms after the last keystroke.
    follow_ = new QTimer(this);
    follow_->setSingleShot(true);
    follow_->setInterval(300);
    connect(follow_, &QTimer::timeout, this, [this] { readFields(); });
    connect(measure, &QComboBox::currentIndexChanged, this, [this] { questionChanged(); });
    connect(relation, &QComboBox::currentIndexChanged, this, [this] { questionChanged(); });
    connect(target, &QDoubleSpinBox::valueChanged, this, [this] { questionChanged(); });
    connect(input, &QComboBox::currentIndexChanged, this, [this] { inputChosen(); });
    for (QSpinBox* box : {from, to}) {
        connect(box, &QSpinBox::valueChanged, this, [this] {
            // The range typed is kept for this input, never reset behind the user's back.
            saveGoalRange(input->currentIndex(), from->value(), to->value());
            questionChanged();
        });
    }
    // Drops the run but leaves the earlier answer and curve on show. The apply and report buttons
    // stay off, as questionChanged() left them, until another search finishes.
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        job_->drop();
        progressLabel->setText(tr("Отменено."));
        cancelButton->hide();
    });
    connect(applyButton, &QPushButton::clicked, this, [this] {
        // The field comes from the study that was answered, not from the input list, which may
        // show another input by now.
        if (found_) emit applyValue(study_.vary[0].field, *found_);
    });

    // The question last asked, as it was left.
    const GoalSettings saved = loadGoalSettings();
    // saved was read before any control is touched, and it has to be: each setter below can fire
    // questionChanged(), which writes all three controls to the settings. Choosing the measure,
    // for example, stores the target still in the box, 90, over the user's own; the later lines
    // put the saved values back from this copy.
    if (saved.measure)
        if (const std::optional<Measure> m = measureNamed(*saved.measure)) chooseMeasure(measure, *m);
    relation->setCurrentIndex(saved.atLeast ? 0 : 1);
    target->setValue(saved.target);
    retranslate();
    input->setCurrentIndex(5);  // the battery's missiles: the question users bring first
    inputChosen();
    resize(900, 640);
    fitIntoScreen(this);
    closeOnEscape(this);
}

GoalWindow::~GoalWindow() = default;  // the job stops its run and waits for it

// Still false during the 150 ms wait before a search, as the job has not been started then.
bool GoalWindow::busy() const { return job_->running(); }

Study GoalWindow::study() const {
    // Every value from one end to the other, as the batch program's FROM:TO walks them.
    Study s;
    s.base = base_;
    s.method = ShareMethod::Exact;
    s.trials = kDefaultStudyTrials;
    // The ends may be typed in either order: 5 to 3 gets step -1 and 3 to 5 gets step 1. Code that
    // needs the lower end must therefore compare the two, as drawCurve() does.
    const std::int32_t a = from->value(), b = to->value();
    s.vary.push_back({input->currentIndex(), rangeValues(a, b, b < a ? -1 : 1)});
    return s;
}

// Row 0 of the relation list is ≥, in the order the constructor adds the items.
Goal GoalWindow::goal() const {
    return Goal{chosenMeasure(measure), relation->currentIndex() == 0, target->value()};
}

// Empty before the first answer and after a refusal, whose reason stands only in the label.
QString GoalWindow::answer() const { return answer_; }

void GoalWindow::retranslate() {
    setWindowTitle(tr("Подбор параметра"));
    target->setLocale(readingLocale());
    retranslateMeasureChoice(measure);
    for (int i = 0; i < Scenario::kFieldCount; ++i) input->setItemText(i, QString::fromUtf8(fieldCaption(i)));
    measureLabel->setText(tr("Показатель:"));
    targetLabel->setText(tr("цель:"));
    inputLabel->setText(tr("Параметр:"));
    fromLabel->setText(tr("от"));
    toLabel->setText(tr("до"));
    cancelButton->setText(tr("Отмена"));
    applyButton->setText(tr("Подставить"));
    applyButton->setToolTip(tr("Подставить найденное значение в главное окно"));
    progressLabel->setText(tr("Идет расчет…"));
    saveRow_->retranslate();
    reportButtons_.retranslate();
    showBase();
    // The sentence is made again from the kept study, goal and summary, so a change of language
    // needs no new search. With no points on hand the label is left alone, and a refusal keeps the
    // language it was written in.
    if (!points_.empty()) {
        answer_ = QString::fromStdString(goalSentence(study_, goal_, summary_, readingDecimal()));
        answerLabel->setText(answer_);
        drawCurve();
    }
}

void GoalWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && applyButton != nullptr) retranslate();
}

// Keeps only the newest texts; readFields() parses them once no call has come for 300 ms, so
// half-typed numbers are mostly passed over.
void GoalWindow::followFields(const ScenarioTexts& texts) {
    followed_ = texts;
    follow_->start();
}

// Reads into a local scenario first, so a field that can't be read leaves base_ and the answer on
// show as they were.
void GoalWindow::readFields() {
    Scenario s;
    try {
        readInto(s, followed_);
    } catch (const FieldError& e) {
        unreadField_ = e;
        showBase();
        return;
    }
    unreadField_.reset();
    // Compared by value: retyping the same numbers clears an error notice but starts no search.
    const bool changed = s.values() != base_.values();
    base_ = s;
    showBase();
    if (changed) questionChanged();
}

void GoalWindow::showBase() {
    QStringList values;
    for (std::int32_t v : base_.values()) values << QString::number(v);
    QString text = tr("Сценарий: %1").arg(values.join(QStringLiteral(", ")));
    if (unreadField_) {
        // The answer on show stays that of the last scenario the fields made, and says so.
        text += u' ' + tr("(поле «%1» главного окна не читается: %2 — ответ дан для прежних значений)")
                           .arg(QString::fromUtf8(fieldCaption(unreadField_->field())), QString::fromUtf8(unreadField_->what()));
        baseLabel->setStyleSheet(QStringLiteral("color: #800000"));
    } else {
        baseLabel->setStyleSheet(QString());
    }
    baseLabel->setText(text);
}

// Puts the chosen input's range into the boxes: the one last typed for it, or a default taken from
// its value in base_. Then asks the question once for both ends.
void GoalWindow::inputChosen() {
    const int field = input->currentIndex();
    const auto [a, b] = defaultRange(field, base_.values()[static_cast<std::size_t>(field)]);
    const GoalRangeSetting saved = loadGoalSettings().ranges[static_cast<std::size_t>(field)];
    // With signals on, setting the first box would run the handler that saves the range, and the
    // new input would be stored with the upper end of the old one. Defaults would also be stored
    // as if the user had typed them.
    for (QSpinBox* box : {from, to}) box->blockSignals(true);
    from->setValue(saved.from.value_or(a));
    to->setValue(saved.to.value_or(b));
    for (QSpinBox* box : {from, to}) box->blockSignals(false);
    questionChanged();
}

// Changes of measure, relation, target, range, input and scenario all end here. The answer on show
// no longer fits the controls, so it can't be applied or printed until finished() turns the
// buttons on again.
void GoalWindow::questionChanged() {
    saveGoalQuestion(measureText(chosenMeasure(measure)).id, relation->currentIndex() == 0, target->value());
    applyButton->setEnabled(false);
    reportButtons_.setEnabled(false);
    debounce_->start();
}

// What the job hands back. It carries its own study and goal because the controls may have moved
// on while it ran.
struct GoalWindow::Answer {
    Study study;
    Goal goal;
    std::vector<PointResult> points;
    GoalSummary summary;
};

void GoalWindow::start() {
    // A question refused: no answer on show, only the reason.
    const auto refuse = [this](const QString& why) {
        // Without this, a run for the previous question could still finish and put its answer over
        // the refusal.
        job_->drop();
        progressLabel->hide();
        cancelButton->hide();
        points_.clear();
        summary_ = {};
        found_.reset();
        answer_.clear();
        // points_ is empty by now, so this only clears the chart.
        drawCurve();
        answerLabel->setText(why);
        saveRow_->setSaveable(false);
    };
    // A target typed beyond 0…100 % is refused as typed, never answered for another one.
    if (const QString refused = rangeRefusal(target, tr("Цель")); !refused.isEmpty()) return refuse(refused);
    Study s;
    try {
        // Building the study is inside the try as well, so a StudyError from either call ends as a
        // refusal in the label.
        s = study();
        validate(s);
    } catch (const StudyError& e) {
        // Refused, not sampled: the answer must hold for every value the range names.
        return refuse(e.fault() == StudyFault::TooManyPoints
                          ? tr("Слишком много значений: %1 (можно не больше %2). Сузьте диапазон.")
                                .arg(wholeText(static_cast<long long>(e.points())),
                                     wholeText(static_cast<long long>(kMaxStudyPoints)))
                          : QString::fromUtf8(e.what()));
    }
    const Goal g = goal();
    progressLabel->hide();
    cancelButton->hide();
    // The number the run started below will have. If another question has started a run within the
    // 200 ms, the numbers differ and the timer does nothing; a search that is already over shows
    // no progress either.
    const std::uint64_t run = job_->runs() + 1;
    // A long range or slow inputs: say so, and offer to stop, after a fifth of a second.
    QTimer::singleShot(200, this, [this, run] {
        if (run != job_->runs() || !job_->running()) return;
        showProgress(job_->done(), job_->total());
        progressLabel->show();
        cancelButton->show();
    });
    // The first function works away from the window, so it captures copies of the study and goal
    // and touches no control or member. The second gets its result and may use the window.
    job_->start(
        [s, g](std::stop_token stop, JobProgress& progress) {
            Answer a{s, g, {}, {}};
            progress.set(0, s.pointCount());
            Control control;
            control.stop = stop;
            // The total was set from the study's point count just above, so only the number done
            // is passed on.
            control.progress = [&progress](std::size_t done, std::size_t) { progress.setDone(done); };
            GoalAnswer found = seekGoal(GoalRequest{a.study, a.goal}, control);
            // A stopped search yields an empty optional, which the second function ignores, so a
            // partial curve isn't taken for an answer.
            if (!found.complete()) return std::optional<Answer>();  // stopped
            a.points = std::move(found.points);
            a.summary = std::move(found.summary);
            return std::optional<Answer>(std::move(a));
        },
        [this](std::optional<Answer> answer) {
            if (answer) finished(std::move(*answer));
        });
}

void GoalWindow::showProgress(std::size_t done, std::size_t total) {
    // A progress report that arrives after a cancel must not write over the cancelled notice.
    if (job_->stopRequested() || !job_->running()) return;
    // Counts are shown only for long ranges: 1,000 values get the plain text, 1,001 get the
    // numbers.
    progressLabel->setText(total > 1000 ? tr("Идет расчет: %1 из %2…").arg(wholeText(static_cast<long long>(done)),
                                                                         wholeText(static_cast<long long>(total)))
                                        : tr("Идет расчет…"));
}

void GoalWindow::finished(Answer answer) {
    progressLabel->hide();
    cancelButton->hide();
    // These four belong together: the curve, the sentence, the CSV and the report read them as one
    // set, so they are replaced here in one go and not while a search runs.
    study_ = std::move(answer.study);
    goal_ = answer.goal;
    points_ = std::move(answer.points);
    summary_ = std::move(answer.summary);
    // A ≥ goal offers the smallest value and a ≤ goal the largest. If that one is empty, there is
    // nothing to apply and the button stays off.
    found_ = goal_.atLeast ? summary_.smallest : summary_.largest;
    answer_ = QString::fromStdString(goalSentence(study_, goal_, summary_, readingDecimal()));
    answerLabel->setText(answer_);
    applyButton->setEnabled(found_.has_value());
    if (found_) applyButton->setToolTip(tr("Подставить %1 в поле «%2» главного окна").arg(*found_).arg(QString::fromUtf8(fieldCaption(study_.vary[0].field))));
    saveRow_->setSaveable(!points_.empty());
    reportButtons_.setEnabled(!points_.empty());
    drawCurve();
    // Sent last, so a listener finds the answer, the buttons and the curve already up to date.
    emit answered();
}

// Draws the whole chart anew from study_, goal_, points_ and summary_, not from the controls, so
// it can be called at any time, even while the user is changing the question.
void GoalWindow::drawCurve() {
    chart->removeAllSeries();
    // removeAllSeries() deletes the series, but removeAxis() hands the axis back to the caller,
    // hence the delete. axes() returns a list of its own, so removing axes doesn't disturb the
    // loop.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    if (points_.empty()) return;
    auto* x = new QValueAxis;
    x->setTitleText(QString::fromUtf8(fieldCaption(study_.vary[0].field)));
    x->setLabelFormat(QStringLiteral("%d"));
    auto* y = new QValueAxis;
    y->setRange(0, 100);
    y->setTickCount(6);
    y->setLabelFormat(QStringLiteral("%d"));  // whole percents: no decimal point in any language
    y->setTitleText(tr("%1, %").arg(QString::fromUtf8(measureCaption(goal_.measure))));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    const auto& values = study_.vary[0].values;
    // A range typed downwards has its larger value first, while the axis needs the lower end
    // first.
    setFittedRange(x, std::min(values.front(), values.back()), std::max(values.front(), values.back()));

    // The values that meet the goal, shaded from bottom to top.
    for (const auto& [a, b] : summary_.met) {
        auto* top = new QLineSeries;
        auto* bottom = new QLineSeries;
        // Half a unit is added at both ends so that a single value has a width: a run from 5 to 5
        // is shaded from 4.5 to 5.5.
        const double left = std::min(a, b) - 0.5, right = std::max(a, b) + 0.5;
        top->append(left, 100);
        top->append(right, 100);
        bottom->append(left, 0);
        bottom->append(right, 0);
        auto* area = new QAreaSeries(top, bottom);
        area->setObjectName(QStringLiteral("goalMet"));
        area->setColor(kMetColour);
        area->setBorderColor(Qt::transparent);
        chart->addSeries(area);
        // An axis can be attached only when both it and the series are already in the chart, so
        // addSeries() and addAxis() come first.
        area->attachAxis(x);
        area->attachAxis(y);
    }
    auto* curve = new QLineSeries;
    curve->setObjectName(QStringLiteral("goalCurve"));
    curve->setPen(QPen(kCurveColour, 2));
    // A long range is drawn thinned: of each run of neighbouring values, the lowest and the
    // highest share, in their order, so that no step of the curve is lost to the eye.
    const std::size_t perGroup = std::max<std::size_t>(1, (points_.size() + kMostDrawnPoints / 2 - 1) / (kMostDrawnPoints / 2));
    // The group size is the point count divided by 1,000, rounded up, and a group gives at most
    // two points, which keeps the curve within 2,000. 1,000 points give groups of one, 1,001 give
    // groups of two, and 5,000 give groups of five.
    QList<QPointF> drawn;
    for (std::size_t first = 0; first < points_.size(); first += perGroup) {
        const std::size_t end = std::min(points_.size(), first + perGroup);
        std::optional<std::pair<std::size_t, double>> low, high;
        for (std::size_t i = first; i < end; ++i) {
            const auto share = exactMeasurePercent(study_, points_[i], goal_.measure);
            // Points without a share are passed over. A group made up of them adds nothing, and
            // the line runs straight from the group before to the one after.
            if (!share) continue;
            // Strict comparisons keep the first of equal shares, so in a flat group the lowest and
            // highest are the same point and it is drawn once.
            if (!low || *share < low->second) low = std::pair(i, *share);
            if (!high || *share > high->second) high = std::pair(i, *share);
        }
        if (!low) continue;
        const auto at = [&](const std::pair<std::size_t, double>& p) {
            // The input value is looked up by the point's own index in the study, not by its place
            // in points_.
            return QPointF(study_.pointValues(points_[p.first].index)[0], p.second);
        };
        if (perGroup == 1 || low->first == high->first) {
            drawn.append(at(*low));
        } else {
            // Drawn in the order they stand in the range, so the line doesn't double back: with
            // the highest at place 3 and the lowest at place 7, the highest goes first.
            drawn.append(at(low->first < high->first ? *low : *high));
            drawn.append(at(low->first < high->first ? *high : *low));
        }
    }
    // Handing over the list in one call spares the chart an update for each point.
    curve->replace(drawn);
    chart->addSeries(curve);
    curve->attachAxis(x);
    curve->attachAxis(y);
    addTargetLine(chart, x, y, goal_.percent, kTargetColour, QStringLiteral("goalTarget"));
    chart->setTitle(QString::fromStdString(goalCaption(goal_)));
}

QString GoalWindow::caption() const {
    return tr("Исходные данные — %1. %2").arg(inputsCaption(base_, 0), answer_);
}

void GoalWindow::exportPng(const QString& path) { savePng(view, path, caption()); }

void GoalWindow::exportSvg(const QString& path) { saveSvg(view, path, windowTitle(), caption()); }

// Writes points_ in full, not the thinned points of the curve.
void GoalWindow::exportCsv(const QString& path) {
    saveBytes(path, QByteArray::fromStdString(studyCsvWithInputs(study_, points_, &goal_)));
}

// The report buttons are on only after a search has finished with points, so study_ has the varied
// input that paintGoalReport() needs. The content holds references to members, which is enough
// because it is used only during this call.
void GoalWindow::paintReport(QPagedPaintDevice& device) const {
    paintGoalReport(device, {study_, goal_, answer_, view, points_}, QDateTime::currentDateTime());
}

// The texts are read before the window is made, so a field that can't be read throws to the caller
// and leaves no window behind.
GoalWindow* openGoalWindow(QWidget* parent, const ScenarioTexts& texts) {
    Scenario base;
    readInto(base, texts);
    auto* window = new GoalWindow(base, parent);
    window->show();
    return window;
}

}  // namespace airduel
