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
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "qtshared/errorbox.h"
#include "scenariotext/fieldnames.h"
#include "study/studyrun.h"
#include "ui/common/chartaxis.h"
#include "ui/common/measurechoice.h"
#include "ui/common/pictureexport.h"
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

// A curve of at most about this many points: a wider range is walked in steps.
constexpr std::int64_t kMostPoints = 1000;

const QColor kCurveColour(30, 90, 200);
const QColor kTargetColour(200, 30, 30);
const QColor kMetColour(20, 150, 60, 60);

bool isMissileCount(int field) { return field == 2 || field == 5; }

QString rangeKey(int field, const char* end) {
    return QStringLiteral("goalSeek/%1/%2").arg(QLatin1String(kFieldNames[static_cast<std::size_t>(field)]), QLatin1String(end));
}

// The range an input starts with: a missile count over all it can be, any other input from
// half to twice its value.
std::pair<std::int32_t, std::int32_t> defaultRange(int field, std::int32_t value) {
    if (isMissileCount(field)) return {1, 1000};
    const std::int64_t v = value;
    if (v > 0) return {static_cast<std::int32_t>(std::max<std::int64_t>(1, v / 2)),
                       static_cast<std::int32_t>(std::min<std::int64_t>(std::numeric_limits<std::int32_t>::max(), v * 2))};
    return {static_cast<std::int32_t>(std::max<std::int64_t>(std::numeric_limits<std::int32_t>::min(), v - 10)),
            static_cast<std::int32_t>(v + 10)};
}

}  // namespace

GoalWindow::GoalWindow(const Scenario& base, QWidget* parent) : QWidget(parent, Qt::Window), base_(base) {
    setObjectName(QStringLiteral("goalWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    measure = makeMeasureChoice(this, QStringLiteral("goalMeasure"));
    relation = new QComboBox(this);
    relation->setObjectName(QStringLiteral("goalRelation"));
    relation->addItems({QStringLiteral("≥"), QStringLiteral("≤")});
    target = new QDoubleSpinBox(this);
    target->setObjectName(QStringLiteral("goalTarget"));
    target->setRange(0, 100);
    target->setDecimals(3);
    target->setValue(90);
    target->setSuffix(QStringLiteral(" %"));
    input = new QComboBox(this);
    input->setObjectName(QStringLiteral("goalInput"));
    for (int i = 0; i < Scenario::kFieldCount; ++i) input->addItem(QString());
    from = new QSpinBox(this);
    from->setObjectName(QStringLiteral("goalFrom"));
    to = new QSpinBox(this);
    to->setObjectName(QStringLiteral("goalTo"));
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
    layout->addLayout(grid);
    layout->addLayout(answerRow);
    layout->addWidget(view, 1);
    layout->addLayout(saveRow_->layout);

    debounce_ = new QTimer(this);
    debounce_->setSingleShot(true);
    debounce_->setInterval(150);
    connect(debounce_, &QTimer::timeout, this, [this] { guarded([this] { start(); }); });
    connect(measure, &QComboBox::currentIndexChanged, this, [this] { questionChanged(); });
    connect(relation, &QComboBox::currentIndexChanged, this, [this] { questionChanged(); });
    connect(target, &QDoubleSpinBox::valueChanged, this, [this] { questionChanged(); });
    connect(input, &QComboBox::currentIndexChanged, this, [this] { inputChosen(); });
    for (QSpinBox* box : {from, to}) {
        connect(box, &QSpinBox::valueChanged, this, [this] {
            // The range typed is kept for this input, never reset behind the user's back.
            QSettings settings(QStringLiteral("airduel"), QStringLiteral("airduel"));
            settings.setValue(rangeKey(input->currentIndex(), "from"), from->value());
            settings.setValue(rangeKey(input->currentIndex(), "to"), to->value());
            questionChanged();
        });
    }
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        worker_.request_stop();
        progressLabel->setText(tr("Отменено."));
        cancelButton->hide();
    });
    connect(applyButton, &QPushButton::clicked, this, [this] {
        if (found_) emit applyValue(study_.vary[0].field, *found_);
    });

    retranslate();
    input->setCurrentIndex(5);  // the battery's missiles: the question users bring first
    inputChosen();
    resize(900, 640);
    fitIntoScreen(this);
    closeOnEscape(this);
}

GoalWindow::~GoalWindow() {
    worker_.request_stop();
}

Study GoalWindow::study() const {
    Study s;
    s.base = base_;
    s.method = ShareMethod::Exact;
    s.trials = kDefaultStudyTrials;
    const std::int32_t a = from->value(), b = to->value();
    const std::int64_t span = std::llabs(std::int64_t{b} - a) + 1;
    auto step = static_cast<std::int32_t>((span + kMostPoints - 1) / kMostPoints);
    if (b < a) step = -step;
    s.vary.push_back({input->currentIndex(), rangeValues(a, b, step)});
    return s;
}

Goal GoalWindow::goal() const {
    return Goal{chosenMeasure(measure), relation->currentIndex() == 0, target->value()};
}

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

void GoalWindow::inputChosen() {
    const int field = input->currentIndex();
    const auto [a, b] = defaultRange(field, base_.values()[static_cast<std::size_t>(field)]);
    const QSettings settings(QStringLiteral("airduel"), QStringLiteral("airduel"));
    const QVariant savedFrom = settings.value(rangeKey(field, "from")), savedTo = settings.value(rangeKey(field, "to"));
    for (QSpinBox* box : {from, to}) box->blockSignals(true);
    from->setValue(savedFrom.isValid() ? savedFrom.toInt() : a);
    to->setValue(savedTo.isValid() ? savedTo.toInt() : b);
    for (QSpinBox* box : {from, to}) box->blockSignals(false);
    questionChanged();
}

void GoalWindow::questionChanged() {
    applyButton->setEnabled(false);
    reportButtons_.setEnabled(false);
    debounce_->start();
}

void GoalWindow::start() {
    const Study s = study();
    validate(s);
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    const std::uint64_t run = ++runs_;
    // A long range or slow inputs: say so, and offer to stop, after a fifth of a second.
    QTimer::singleShot(200, this, [this, run] {
        if (run != runs_ || !worker_.joinable()) return;
        progressLabel->setText(tr("Идет расчет…"));
        progressLabel->show();
        cancelButton->show();
    });
    worker_ = std::jthread([this, s, run](std::stop_token stop) {
        auto points = std::make_shared<std::vector<PointResult>>();
        StudyOptions options;
        options.stop = stop;
        StudyRun result = runStudy(s, options);
        if (stop.stop_requested() || !result.complete()) return;
        *points = std::move(result.points);
        QMetaObject::invokeMethod(this, [this, run, points] { finished(run, points); }, Qt::QueuedConnection);
    });
    study_ = s;
    goal_ = goal();
}

void GoalWindow::finished(std::uint64_t run, std::shared_ptr<std::vector<PointResult>> points) {
    if (run != runs_) return;  // a newer question is on its way
    if (worker_.joinable()) worker_.join();
    progressLabel->hide();
    cancelButton->hide();
    points_ = std::move(*points);
    GoalTracker tracker(study_, goal_);
    for (const PointResult& p : points_) tracker.add(p);
    summary_ = tracker.summary();
    found_ = goal_.atLeast ? summary_.smallest : summary_.largest;
    answer_ = QString::fromStdString(goalSentence(study_, goal_, summary_, readingDecimal()));
    answerLabel->setText(answer_);
    applyButton->setEnabled(found_.has_value());
    if (found_) applyButton->setToolTip(tr("Подставить %1 в поле «%2» главного окна").arg(*found_).arg(QString::fromUtf8(fieldCaption(study_.vary[0].field))));
    saveRow_->setSaveable(!points_.empty());
    reportButtons_.setEnabled(!points_.empty());
    drawCurve();
    emit answered();
}

void GoalWindow::drawCurve() {
    chart->removeAllSeries();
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
    setFittedRange(x, std::min(values.front(), values.back()), std::max(values.front(), values.back()));

    // The values that meet the goal, shaded from bottom to top.
    for (const auto& [a, b] : summary_.met) {
        auto* top = new QLineSeries;
        auto* bottom = new QLineSeries;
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
        area->attachAxis(x);
        area->attachAxis(y);
    }
    auto* curve = new QLineSeries;
    curve->setObjectName(QStringLiteral("goalCurve"));
    curve->setPen(QPen(kCurveColour, 2));
    for (const PointResult& p : points_) {
        const auto share = exactMeasurePercent(study_, p, goal_.measure);
        if (share) curve->append(study_.pointValues(p.index)[0], *share);
    }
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

void GoalWindow::exportCsv(const QString& path) {
    saveBytes(path, QByteArray::fromStdString(studyCsvWithInputs(study_, points_, &goal_)));
}

void GoalWindow::paintReport(QPagedPaintDevice& device) const {
    paintGoalReport(device, {study_, goal_, answer_, view, points_}, QDateTime::currentDateTime());
}

GoalWindow* openGoalWindow(QWidget* parent, const ScenarioTexts& texts) {
    Scenario base;
    readInto(base, texts);
    auto* window = new GoalWindow(base, parent);
    window->show();
    return window;
}

}  // namespace airduel
