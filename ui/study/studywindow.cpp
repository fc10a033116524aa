// SPDX-License-Identifier: GPL-3.0-or-later
#include "studywindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "measures/outcomes.h"
#include "qtshared/errorbox.h"
#include "report/percent.h"
#include "report/studytable.h"
#include "scenariotext/fieldnames.h"
#include "scenariotext/intconv.h"
#include "studycurve.h"
#include "studyexport.h"
#include "studymap.h"
#include "ui/common/backgroundjob.h"
#include "ui/common/exactfigures.h"
#include "ui/common/rangecheck.h"
#include "ui/common/measurechoice.h"
#include "ui/common/runinputs.h"
#include "ui/common/runrow.h"
#include "ui/common/saverow.h"
#include "ui/common/screenfit.h"
#include "ui/common/numbertext.h"
#include "ui/print/pagewriter.h"

namespace airduel {

namespace {

// The argument is the field's number in the scenario. The combo boxes list the fields in the same
// order, so a box's index, a VariedInput's field and this number are interchangeable.
QString caption(int field) { return QString::fromUtf8(fieldCaption(field)); }


QSpinBox* spin(QWidget* parent, const char* name, int low, int high, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // The range comes before the value, because a QSpinBox clamps a value to the range it has at
    // that moment, which is 0 to 99 until set.
    s->setRange(low, high);
    s->setValue(value);
    s->setAccelerated(true);
    // Room for seven digits and a sign rather than for the range's ends, which would keep
    // the window wider than a small screen; a longer number scrolls within the field.
    const QFontMetrics metrics(s->font());
    const int longest = std::max(metrics.horizontalAdvance(QString::number(low)), metrics.horizontalAdvance(QString::number(high)));
    const int room = metrics.horizontalAdvance(QStringLiteral("-0000000"));
    // Takes the width of the longer range end out of the hint and puts the seven-digit room in its
    // place, which keeps the part for frame and arrows. With a hint of 120, a longest text of 80
    // and room of 55, the minimum becomes 95.
    if (longest > room) s->setMinimumWidth(s->minimumSizeHint().width() - longest + room);
    return s;
}

// A seed may be as large as 2^64 - 1, more than a spin box's int can hold, so it is typed as text
// and parsed here. Spaces around it are dropped before parsing, while the message quotes the text
// as typed.
std::uint64_t parseSeed(const QString& text) {
    const std::optional<std::uint64_t> v = parseUnsigned64(text.trimmed().toStdString());
    if (!v)
        throw std::runtime_error(QCoreApplication::translate("airduel::StudyWindow",
                                                             "Зерно '%1' должно быть целым числом от 0 до 18446744073709551615")
                                     .arg(text)
                                     .toStdString());
    return *v;
}

// The window's own words for what keeps its study from running; its fields allow no other
// fault than these two.
std::string studyFaultText(const StudyError& e) {
    switch (e.fault()) {
        case StudyFault::TooManyPoints:
            return QCoreApplication::translate("airduel::StudyWindow", "Слишком много точек: %1 (можно не больше %2)")
                .arg(e.points())
                .arg(kMaxStudyPoints)
                .toStdString();
        case StudyFault::SameInputTwice:
            return QCoreApplication::translate("airduel::StudyWindow", "Второй параметр совпадает с первым").toStdString();
        default: return e.what();
    }
}

}  // namespace

// Creates the widgets without words and leaves the wording to retranslate(), which touches nearly
// all of them and so runs once they exist. Signals that lead to showResults() are connected after
// the initial choices are set, so that no slot reaches for a view not yet made.
StudyWindow::StudyWindow(const Scenario& base, QWidget* parent) : QWidget(parent, Qt::Window), base_(base) {
    setObjectName(QStringLiteral("StudyWindow"));
    // Closing deletes the window, so a pointer to it is good only until then.
    setAttribute(Qt::WA_DeleteOnClose);

    baseLabel = new QLabel(this);
    baseLabel->setObjectName(QStringLiteral("baseLabel"));

    auto* grid = new QGridLayout;
    auto makeAxis = [&](int row, const char* prefix, int field) {
        Axis a;
        a.field = new QComboBox(this);
        a.field->setObjectName(QStringLiteral("%1Field").arg(QLatin1String(prefix)));
        // Empty items reserve one index per scenario field; retranslate() fills in their captions.
        // They must exist before the current index is set below.
        for (int i = 0; i < Scenario::kFieldCount; ++i) a.field->addItem(QString());
        a.from = spin(this, "", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
        a.to = spin(this, "", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
        // The step is a size from 1 up and carries no direction; build() gives it a sign from the
        // two ends.
        a.step = spin(this, "", 1, std::numeric_limits<int>::max(), 1);
        a.from->setObjectName(QStringLiteral("%1From").arg(QLatin1String(prefix)));
        a.to->setObjectName(QStringLiteral("%1To").arg(QLatin1String(prefix)));
        a.step->setObjectName(QStringLiteral("%1Step").arg(QLatin1String(prefix)));
        grid->addWidget(a.field, row, 1);
        int column = 2;
        // Labels and boxes alternate from column 2 to column 7, and the labels are kept in the
        // order from, to, step, which retranslate() relies on.
        for (std::size_t i = 0; QSpinBox* box : {a.from, a.to, a.step}) {
            auto* label = new QLabel(this);
            label->setObjectName(box->objectName() + QStringLiteral("Label"));
            grid->addWidget(label, row, column++);
            grid->addWidget(box, row, column++);
            a.labels[i++] = label;
        }
        a.field->setCurrentIndex(field);
        suggestRange(a);
        // Connected after the first suggestion, which is therefore called by hand above. The axis
        // is captured by value, since the local one ends with the lambda; its pointers stay good
        // because the widgets belong to the window.
        connect(a.field, &QComboBox::currentIndexChanged, this, [this, a] { suggestRange(a); });
        return a;
    };
    firstLabel = new QLabel(this);
    firstLabel->setObjectName(QStringLiteral("firstLabel"));
    grid->addWidget(firstLabel, 0, 0);
    first = makeAxis(0, "first", 6);
    secondOn = new QCheckBox(this);
    secondOn->setObjectName(QStringLiteral("secondOn"));
    grid->addWidget(secondOn, 1, 0);
    second = makeAxis(1, "second", 3);
    grid->setColumnStretch(1, 1);
    // The second input's fields start disabled to match the unchecked box, and from then on follow
    // it.
    for (QWidget* w : {static_cast<QWidget*>(second.field), static_cast<QWidget*>(second.from),
                       static_cast<QWidget*>(second.to), static_cast<QWidget*>(second.step)}) {
        w->setEnabled(false);
        connect(secondOn, &QCheckBox::toggled, w, &QWidget::setEnabled);
    }

    trials = spin(this, "trials", 1, std::numeric_limits<int>::max(), kDefaultStudyTrials);
    allowRange(trials, 1, std::numeric_limits<int>::max());
    method = new QComboBox(this);
    method->setObjectName(QStringLiteral("method"));
    // The order of the items must match ShareMethod, because build() casts the index straight to
    // it.
    method->addItems({QString(), QString(), QString()});  // trials, exact, both
    method->setSizeAdjustPolicy(QComboBox::AdjustToContents);  // as wide as its items in either language
    runRow_ = makeRunRow(this, {method, trials}, QStringLiteral("buildButton"));

    // What the views show: one measure on the map, the same one standing out on the curve
    // (outcome 2 at first), with a target across it.
    measure = makeMeasureChoice(this, QStringLiteral("studyMeasure"));
    chooseMeasure(measure, Measure::AircraftDestroyedOnly);
    measureLabel = new QLabel(this);
    measureLabel->setObjectName(QStringLiteral("measureLabel"));
    measureLabel->setBuddy(measure);
    targetOn = new QCheckBox(this);
    targetOn->setObjectName(QStringLiteral("studyTarget"));
    targetPercent = new QDoubleSpinBox(this);
    targetPercent->setObjectName(QStringLiteral("studyTargetPercent"));
    targetPercent->setDecimals(1);
    allowRange(targetPercent, 0, 100);
    targetPercent->setValue(90);
    targetPercent->setSuffix(QStringLiteral(" %"));
    targetPercent->setEnabled(false);
    mapScale = new QComboBox(this);
    mapScale->setObjectName(QStringLiteral("mapScale"));
    mapScale->addItems({QString(), QString()});  // 0-100 %, fitted
    mapScale->setSizeAdjustPolicy(QComboBox::AdjustToContents);  // as wide as its items in either language
    mapScale->setEnabled(false);
    scaleLabel = new QLabel(this);
    scaleLabel->setObjectName(QStringLiteral("scaleLabel"));
    scaleLabel->setBuddy(mapScale);
    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(measureLabel);
    viewRow->addWidget(measure, 1);
    viewRow->addWidget(targetOn);
    viewRow->addWidget(targetPercent);
    viewRow->addWidget(scaleLabel);
    viewRow->addWidget(mapScale);

    views = new QStackedWidget(this);
    views->setObjectName(QStringLiteral("views"));
    curve = new StudyCurve(views);
    curve->setObjectName(QStringLiteral("curve"));
    map = new StudyMap(views);
    map->setObjectName(QStringLiteral("map"));
    views->addWidget(curve);
    views->addWidget(map);
    curve->setPointText([this](std::size_t i) { return pointText(i); });
    map->setPointText([this](std::size_t i) { return pointText(i); });
    // Another measure needs no new run: the kept points hold what is needed to show any of them,
    // so the views are just filled again.
    connect(measure, &QComboBox::currentIndexChanged, this, [this] { showResults(); });
    connect(targetOn, &QCheckBox::toggled, this, [this] { showTarget(); });
    connect(targetPercent, &QDoubleSpinBox::valueChanged, this, [this] { showTarget(); });
    // The scale changes how the map is coloured, not its data, so it goes straight to the map. Any
    // index but 1, even the -1 of an empty choice, means the full scale.
    connect(mapScale, &QComboBox::currentIndexChanged, this,
            [this](int i) { map->setScale(i == 1 ? StudyMap::Scale::Fitted : StudyMap::Scale::Full); });

    saveRow_ = makeSaveRow(
        this, QStringLiteral("study"), [this](const QString& path) { exportPng(path); },
        [this](const QString& path) { exportSvg(path); }, [this](const QString& path) { exportCsv(path); });
    // Needs the save row's layout, so it follows makeSaveRow(), and must precede retranslate(),
    // which sets the texts of these buttons too.
    addReportButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(baseLabel);
    layout->addLayout(grid);
    layout->addLayout(runRow_.layout);
    layout->addLayout(viewRow);
    layout->addWidget(views, 1);
    layout->addLayout(saveRow_.layout);
    retranslate();
    resize(1100, 700);
    fitIntoScreen(this);
    closeOnEscape(this);

    // running(), stop() and cancel() use job_ without a null check, so nothing earlier in the
    // constructor may call them.
    job_ = new BackgroundJob(this);
    connect(job_, &BackgroundJob::progressed, this,
            [this](std::size_t done, std::size_t) { runRow_.progress->setValue(static_cast<int>(done)); });

    // build() refuses bad input by throwing, and an exception must not escape into Qt's event
    // loop, so the call goes through guarded().
    connect(runRow_.start, &QPushButton::clicked, this, [this] { guarded([this] { build(); }); });
    connect(runRow_.cancel, &QPushButton::clicked, this, [this] { cancel(); });
}

// The job's end callbacks capture this window, so the job has to be dropped before the members go.
// On closing, stop() has already run in closeEvent() and runs here a second time.
StudyWindow::~StudyWindow() { stop(); }

bool StudyWindow::running() const { return job_->running(); }

void StudyWindow::addReportButtons() {
    // The content is gathered when the report is painted, not when the button is made, so it shows
    // the measure and view chosen at that moment.
    auto paint = [this](QPagedPaintDevice& device) { paintStudyReport(device, reportContent(), QDateTime::currentDateTime()); };
    // The airduel:: is needed: inside the class the member of the same name hides the free
    // function.
    reportButtons_ = airduel::addReportButtons(this, saveRow_.layout, QStringLiteral("study-report.pdf"), paint);
    // During a run study_ already describes the new study while results_ is empty, so no report
    // can be made. Afterwards the buttons come back if at least one point is there, even from an
    // interrupted run.
    connect(this, &StudyWindow::studyStarted, this, [this] { reportButtons_.setEnabled(false); });
    connect(this, &StudyWindow::studyFinished, this, [this] { reportButtons_.setEnabled(!results_.empty()); });
}

void StudyWindow::retranslate() {
    setWindowTitle(tr("Зависимость от параметра"));
    QStringList baseTexts;
    for (std::int32_t v : base_.values()) baseTexts << QString::number(v);
    baseLabel->setText(tr("Исходный сценарий: %1").arg(baseTexts.join(QStringLiteral(", "))));
    firstLabel->setText(tr("Параметр:"));
    secondOn->setText(tr("Второй параметр:"));
    for (const Axis* a : {&first, &second}) {
        // Captions are replaced in place rather than by refilling the box. Refilling would change
        // the current index, and that would call suggestRange() and overwrite the range the user
        // typed.
        for (int i = 0; i < Scenario::kFieldCount; ++i) a->field->setItemText(i, caption(i));
        a->labels[0]->setText(tr("от"));
        a->labels[1]->setText(tr("до"));
        a->labels[2]->setText(tr("шаг"));
    }
    const QString methods[] = {tr("испытания"), tr("точный расчёт"), tr("оба")};
    for (int i = 0; i < method->count(); ++i) method->setItemText(i, methods[i]);
    retranslateMeasureChoice(measure);
    measureLabel->setText(tr("Показатель:"));
    targetOn->setText(tr("Цель:"));
    targetPercent->setLocale(readingLocale());
    scaleLabel->setText(tr("Шкала карты:"));
    mapScale->setItemText(0, tr("0–100 %"));
    mapScale->setItemText(1, tr("по данным"));
    runRow_.setTexts({tr("Метод:"), tr("Испытаний в точке:")}, tr("Построить"));
    saveRow_.retranslate();
    reportButtons_.retranslate();
    // The status is set before showResults(), which may replace it with the refusal of a target
    // out of range.
    saveRow_.status->setText(statusText());
    showResults();
}

void StudyWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A change event may arrive while the constructor is still at work. The print button is made
    // after the widgets that retranslate() writes to, so its presence shows that they exist.
    if (event->type() == QEvent::LanguageChange && reportButtons_.print != nullptr) retranslate();
}

void StudyWindow::stop() {
    job_->drop();  // its thread sees the stop within a few milliseconds
}

// Enter that no field or button took builds, as in a dialog.
void StudyWindow::keyPressEvent(QKeyEvent* event) {
    // Going through click() gives Enter the same path as the mouse, with the same handling of
    // errors; a disabled start button leaves the key to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && runRow_.start->isEnabled()) {
        runRow_.start->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StudyWindow::closeEvent(QCloseEvent* event) {
    stop();
    QWidget::closeEvent(event);
}

// Around the base value: half to twice it, about twenty steps.
void StudyWindow::suggestRange(const Axis& axis) {
    // Held in 64 bits so that doubling the value, or going ten beyond it, cannot overflow before
    // the result is cut to the range of int.
    const std::int64_t v = base_.values()[static_cast<std::size_t>(axis.field->currentIndex())];
    std::int64_t from = v - 10, to = v + 10;
    // Half to double makes no useful range for 0, 1 or negative values, which keep ten either
    // side: 0 gives -10 to 10. A value of 100 gives 50 to 200.
    if (v > 1) {
        from = std::max<std::int64_t>(1, v / 2);
        to = std::min<std::int64_t>(std::numeric_limits<int>::max(), v * 2);
    }
    from = std::max<std::int64_t>(from, std::numeric_limits<int>::min());
    to = std::min<std::int64_t>(to, std::numeric_limits<int>::max());
    axis.from->setValue(static_cast<int>(from));
    axis.to->setValue(static_cast<int>(to));
    // Whole division, so 50 to 200 gives 150 / 20 = 7. A narrow range such as 1 to 6 would give 0,
    // which the box does not take, hence at least 1.
    axis.step->setValue(static_cast<int>(std::max<std::int64_t>(1, (to - from) / 20)));
}

// Reads the fields into a local study and checks it before any member changes, so refused input
// leaves the study on show as it was. After that it clears the old results, starts the job and
// returns; finished() takes over when the job ends.
void StudyWindow::build() {
    // A second start would replace study_ and method_ while the first run's finished() still has
    // to read them.
    if (running()) return;
    // A number of trials typed beyond what a run takes is refused as typed.
    if (const QString refused = rangeRefusal(trials, tr("Испытаний в точке")); !refused.isEmpty())
        throw std::runtime_error(refused.toStdString());
    Study s;
    s.base = base_;
    s.trials = trials->value();
    // The seed is read for every method, so an unreadable one stops an exact study as well.
    s.seed = parseSeed(runRow_.seed->text());
    try {
        for (const Axis* a : {&first, &second}) {
            // The first axis must be entered first: its values run along the map's horizontal
            // axis. Without the second one the study has a single input, which is what makes
            // showResults() choose the curve.
            if (a == &second && !secondOn->isChecked()) break;
            const int from = a->from->value(), to = a->to->value();
            // The sign of the step follows the ends: 10 to 4 with step 2 counts by -2. Equal ends
            // keep it positive.
            const int step = from <= to ? a->step->value() : -a->step->value();
            s.vary.push_back({a->field->currentIndex(), rangeValues(from, to, step)});
        }
        validate(s);
    } catch (const StudyError& e) {
        throw std::runtime_error(studyFaultText(e));
    }

    // The old points go, and the views show none until the new ones are back, before the
    // new ones take their room: a second build never holds both.
    method_ = static_cast<ShareMethod>(method->currentIndex());
    // method_ keeps the method this run was started with. The combo box may be changed later, and
    // the results must still be read by the method that made them.
    s.method = method_;
    study_ = s;
    results_ = StudyPoints();
    failed_ = 0;
    phase_ = Phase::Idle;
    saveRow_.setSaveable(false);
    saveRow_.status->setText(statusText());
    showResults();
    // The store is shared by the job and both of its end callbacks, so it lives as long as one of
    // them may need it. It is made after results_ was emptied, which is what keeps two full sets
    // from existing together.
    auto kept = std::make_shared<StudyPoints>(study_);
    total_ = study_.pointCount();
    stopped_ = false;
    runRow_.progress->setRange(0, static_cast<int>(total_));
    runRow_.progress->setValue(0);
    runRow_.setRunning(true);
    phase_ = Phase::Running;
    saveRow_.status->setText(statusText());
    emit studyStarted();

    // One run of the study core: with the exact method each point carries its expectation
    // (and, with both, its trials beside it), as the batch program computes it. Each point
    // goes straight into the compact store, which this thread does not touch until the end.
    job_->start(
        [s = study_, kept](std::stop_token stop, JobProgress& progress) {
            // The job works on its own copy of the study and on the shared store, and touches no
            // member of the window.
            StudyOptions o;
            o.stop = stop;
            // The points are taken one by one in pointDone, so the run need not gather a second
            // set of them.
            o.keepResults = false;
            o.pointDone = [&kept, &progress](const PointResult& p) {
                kept->add(p);
                progress.add();
            };
            return runStudy(s, o);
        },
        [this, kept](const StudyRun& run) { finished(run, kept, nullptr); },
        // A failure outside the points (out of memory) shows the error box and no points.
        [this, kept](std::exception_ptr failure) { finished(StudyRun(), kept, failure); });
}

// Merely asks for a stop. The run then returns early and finished() still receives the points done
// so far, unlike stop(), which is for a window about to go.
void StudyWindow::cancel() { job_->requestStop(); }

// The common end of a complete run, a cancelled one and a failed one. After a failure results_
// stays as build() left it, empty, so the views show no points and saving stays off.
void StudyWindow::finished(const StudyRun& run, std::shared_ptr<StudyPoints> points, std::exception_ptr failure) {
    runRow_.setRunning(false);
    // A failure outside the points (out of memory) shows the error box and no points.
    if (!failure) results_ = std::move(*points);
    points.reset();
    results_.close();
    const bool byTrials = method_ != ShareMethod::Exact;
    failed_ = 0;
    // Goes by position and asks for the index there, since the points of an interrupted run need
    // not be numbered without gaps.
    for (std::size_t n = 0; n < results_.size(); ++n) {
        const PointResult p = results_.at(results_.indexAt(n));
        // Adds 1 for a failed point. With both methods the trials decide; the expectation is asked
        // only when it is the sole result.
        failed_ += byTrials ? p.failed : exactPointOf(p).failed();
    }
    stopped_ = !run.complete();
    runRow_.progress->setValue(static_cast<int>(results_.size()));
    // The status text is built from results_, stopped_, failed_ and the phase, so these are
    // settled before it is asked for.
    phase_ = Phase::Finished;
    saveRow_.status->setText(statusText());
    saveRow_.setSaveable(!results_.empty());
    showResults();
    emit studyFinished();
    // Comes last, so that the window already shows its final state behind the error box.
    if (failure) showFailure(failure);
}

// Built from the kept state alone, which lets retranslate() make it anew in another language at
// any time. An interrupted run is reported as such whatever its method.
QString StudyWindow::statusText() const {
    if (phase_ == Phase::Idle) return {};
    if (phase_ == Phase::Running)
        return tr("Идет расчет. Точек: %1, испытаний в точке: %2…").arg(total_).arg(study_.trials);
    const bool byTrials = method_ != ShareMethod::Exact;
    QString text = stopped_ ? tr("Расчет прерван, готово точек: %1 из %2.").arg(results_.size()).arg(total_)
                   : byTrials ? tr("Готово. Точек: %1, испытаний в точке: %2, зерно: %3.")
                                  .arg(total_)
                                  .arg(study_.trials)
                                  .arg(study_.seed)
                            : tr("Готово. Точек: %1, точный расчет серии из %2 испытаний.")
                                  .arg(total_)
                                  .arg(study_.trials);
    if (failed_ > 0) text += tr(" С ошибкой: %1 (серым на карте, без линий на графике).").arg(failed_);
    return text;
}

void StudyWindow::showResults() {
    // Until the first build there is no study to show, though the constructor and a change of
    // measure already lead here.
    if (study_.vary.empty()) return;
    const Measure shown = chosenMeasure(measure);
    const bool onCurve = study_.vary.size() == 1;
    if (onCurve) {
        curve->setData(study_, points(), caption(study_.vary[0].field), method_, exactPoints(), shown);
        showTarget();
        views->setCurrentWidget(curve);
    } else {
        // True for trials alone, so with both methods the map shows the exact shares and its title
        // says so. Within this block the name hides the spin box.
        const bool trials = method_ == ShareMethod::Trials;
        // An outcome (or the uncounted share) is named as one; a group by its parts.
        const QString title = measureGroup(shown) >= 0 ? (trials ? tr("Доля исхода «%1», %") : tr("Точная доля исхода «%1», %"))
                                                       : (trials ? tr("Доля «%1», %") : tr("Точная доля «%1», %"));
        // The shares cover every point of the study, with NaN where none was computed, so a map of
        // an interrupted study keeps its full grid.
        map->setData(study_, cellShares(study_, pointList(results_), shown, !trials), shown, title.arg(measureTitle(shown)),
                     caption(study_.vary[0].field), caption(study_.vary[1].field));
        views->setCurrentWidget(map);
    }
    // The target is drawn on the curve, the scale chosen for the map.
    targetOn->setEnabled(onCurve);
    // Set again although showTarget() has just done it: on the way from map to curve that call
    // still finds targetOn disabled and switches the percentage off.
    targetPercent->setEnabled(onCurve && targetOn->isChecked());
    mapScale->setEnabled(!onCurve);
}

void StudyWindow::showTarget() {
    targetPercent->setEnabled(targetOn->isEnabled() && targetOn->isChecked());
    // A target beyond 0…100 % is drawn nowhere, and the reason is said under the views.
    const QString refused = targetOn->isChecked() ? rangeRefusal(targetPercent, tr("Цель")) : QString();
    // An empty optional takes the line off the curve, both when the target is switched off and
    // when its value is refused.
    curve->setTarget(targetOn->isChecked() && refused.isEmpty() ? std::optional(targetPercent->value()) : std::nullopt);
    // The usual status comes back only if the line still shows the refusal written here before, so
    // that another message, such as one about a saved file, is not wiped out by a change of
    // target.
    if (!refused.isEmpty()) saveRow_.status->setText(refused);
    else if (saveRow_.status->text() == targetRefusal_) saveRow_.status->setText(statusText());
    targetRefusal_ = refused;
}

QWidget* StudyWindow::currentView() const { return views->currentWidget(); }

PointList<PointResult> StudyWindow::points() const {
    return method_ != ShareMethod::Exact ? pointList(results_) : PointList<PointResult>();
}

// Reads the same store as points(), turning its points into expectations through exactPointOf.
// With both methods the two lists are filled side by side; with one method the other list is
// empty.
PointList<ExactPoint> StudyWindow::exactPoints() const {
    return method_ != ShareMethod::Trials ? PointList<ExactPoint>(results_, exactPointOf) : PointList<ExactPoint>();
}

StudyReportContent StudyWindow::reportContent() const {
    // The values follow the order of the struct's fields. The first binds to study_ by reference,
    // so the content should be used at once, not kept across another build().
    return {study_, method_, currentView(), points(), exactPoints(), chosenMeasure(measure)};
}

QString StudyWindow::pointText(std::size_t index) const {
    const QLocale locale = readingLocale();
    QStringList lines;
    const auto values = study_.pointValues(index);
    for (std::size_t k = 0; k < values.size(); ++k)
        lines << QStringLiteral("%1 = %2").arg(caption(study_.vary[k].field), locale.toString(values[k]));
    // The view may ask about a point that never ran, as after an interrupted study, so has() is
    // checked before at().
    const std::optional<PointResult> found = results_.has(index) ? std::optional(results_.at(index)) : std::nullopt;
    const Measure shown = chosenMeasure(measure);
    // Stays empty for trials alone and for a point not computed, so that adding it at the end does
    // nothing in those cases. With both methods it follows the trials' lines, even when the trials
    // failed.
    const QStringList exactLines =
        found && method_ != ShareMethod::Trials ? exactPointLines(exactPointOf(*found), locale, shown) : QStringList();
    if (method_ == ShareMethod::Exact) {
        if (!found) lines << tr("не рассчитана");
        else lines << tr("Испытаний в серии: %1").arg(study_.trials) << exactLines;
        return lines.join(QLatin1Char('\n'));
    }
    if (!found) {
        lines << tr("не рассчитана");
    } else if (found->failed) {
        lines << tr("Ошибка: %1").arg(QString::fromStdString(pointError(*found)));
    } else {
        lines << tr("Испытаний: %1").arg(study_.trials);
        const std::string decimal = locale.decimalPoint().toStdString();
        // The chosen measure first where it is a group of two, so that no one adds the
        // outcomes by hand; then the four outcomes and the trials counted in none.
        auto shareLine = [&](const QString& name, Measure m) {
            const auto count = static_cast<std::int32_t>(measureCount(m, found->tally, study_.trials));
            // The Wilson interval keeps a width even at the ends: 0 of 100 trials gives about 0 to
            // 3.7 %, not a bare zero. The share is of all trials, including those counted in no
            // outcome.
            const Interval w = wilson95(count, study_.trials);
            return QStringLiteral("%1: %2 % (95 %: %3–%4 %)")
                .arg(name, QString::fromStdString(percentText(count, study_.trials, decimal)), locale.toString(w.low, 'f', 1),
                     locale.toString(w.high, 'f', 1));
        };
        if (measureGroup(shown) < 0) lines << shareLine(QString::fromUtf8(measureCaption(shown)), shown);
        // kMeasures lists the sums first and the single groups after them, so group k is found
        // kSums.size() places further on.
        for (int k = 0; k < kExactGroups; ++k) lines << shareLine(groupCaption(k), kMeasures[kSums.size() + static_cast<std::size_t>(k)]);
    }
    lines << exactLines;
    return lines.join(QLatin1Char('\n'));
}

// Saves whichever view is on show, the curve or the map, with the scenario and seed written as its
// caption.
void StudyWindow::exportPng(const QString& path) { savePng(currentView(), path, pictureCaption()); }

void StudyWindow::exportSvg(const QString& path) { saveSvg(currentView(), path, windowTitle(), pictureCaption()); }

QString StudyWindow::pictureCaption() const {
    // Uses the base and seed of the study that was built, not the seed field, which may have been
    // edited since.
    return tr("Сценарий исследования — %1").arg(inputsCaption(study_.base, study_.seed));
}

// Takes the whole store, regardless of the measure chosen for the views.
void StudyWindow::exportCsv(const QString& path) { saveCsv(study_, results_, path); }

StudyWindow* openStudyWindow(QWidget* parent, const ScenarioTexts& texts) {
    Scenario base;
    // The texts are read before the window is made, so if reading them throws, no window is left
    // behind.
    readInto(base, texts);
    auto* window = new StudyWindow(base, parent);
    window->show();
    return window;
}

}  // namespace airduel
