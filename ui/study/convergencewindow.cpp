// SPDX-License-Identifier: GPL-3.0-or-later
#include "convergencewindow.h"

#include <QAreaSeries>
#include <QChartView>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <charconv>
#include <stdexcept>

#include "measures/outcomes.h"
#include "qtshared/errorbox.h"
#include "report/percent.h"
#include "report/realtext.h"
#include "studycurve.h"
#include "studyexport.h"
#include "ui/common/backgroundjob.h"
#include "ui/common/exactfigures.h"
#include "ui/common/legendchartview.h"
#include "ui/common/runinputs.h"
#include "ui/common/runrow.h"
#include "ui/common/savefile.h"
#include "ui/common/saverow.h"
#include "ui/common/screenfit.h"
#include "ui/common/numbertext.h"

namespace airduel {

namespace {

// Runs a convergence series for a chosen number of trials and seed, charts each outcome's share
// with its 95 % band and dashed expected value, and exports the result as a picture or CSV.
// start() fixes seed_ and total_ and hands copies to the background job; both a result and a
// failure come back through finished(), which stores run_ and refreshes the window. draw(),
// statusText() and csvText() all read run_, so the chart, the status and the exports describe the
// same run.
QColor groupColour(int group) { return group < 4 ? outcomeColour(group) : QColor(110, 110, 110); }

std::uint64_t readSeed(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    std::uint64_t v = 0;
    // Three checks are needed: an empty text is refused, ec catches a value past 64 bits or a text
    // with no number at its start, and the end pointer catches trailing characters, as in "12abc".
    // Spaces around the number are trimmed beforehand.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw std::runtime_error(QCoreApplication::translate("airduel::ConvergenceWindow",
                                                             "Зерно '%1' должно быть целым числом от 0 до 18446744073709551615")
                                     .arg(text)
                                     .toStdString());
    return v;
}

}  // namespace

ConvergenceWindow::ConvergenceWindow(const Scenario& s, QWidget* parent) : QWidget(parent, Qt::Window), scenario_(s) {
    setObjectName(QStringLiteral("ConvergenceWindow"));
    // Closing deletes the window, so a pointer kept by the caller is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);

    baseLabel = new QLabel(this);
    baseLabel->setObjectName(QStringLiteral("baseLabel"));

    trials = new QSpinBox(this);
    trials->setObjectName(QStringLiteral("trials"));
    trials->setRange(1, kMaxConvergenceTrials);
    trials->setValue(kDefaultConvergenceTrials);
    trials->setAccelerated(true);
    runRow_ = makeRunRow(this, {trials}, QStringLiteral("runButton"));

    legendView_ = new LegendChartView(this);
    view = legendView_;
    view->setObjectName(QStringLiteral("chartView"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 300);
    view->chart()->legend()->setAlignment(Qt::AlignBottom);

    saveRow_ = makeSaveRow(
        this, QStringLiteral("convergence"), [this](const QString& path) { exportPng(path); },
        [this](const QString& path) { exportSvg(path); }, [this](const QString& path) { exportCsv(path); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(baseLabel);
    layout->addLayout(runRow_.layout);
    layout->addWidget(view, 1);
    layout->addLayout(saveRow_.layout);
    // job_ does not exist yet at this point, so neither retranslate() nor what it calls,
    // statusText() and draw(), may use it.
    retranslate();
    resize(1100, 700);
    fitIntoScreen(this);

    job_ = new BackgroundJob(this);
    connect(job_, &BackgroundJob::progressed, this,
            [this](std::size_t done, std::size_t) { runRow_.progress->setValue(static_cast<int>(done)); });
    // start() throws on an unreadable seed, hence the guarded() around it.
    connect(runRow_.start, &QPushButton::clicked, this, [this] { guarded([this] { start(); }); });
    // Cancelling only requests a stop: the run still comes back through finished() with the points
    // it has. stop() drops the job instead, for a window that is going away.
    connect(runRow_.cancel, &QPushButton::clicked, this, [this] { job_->requestStop(); });
    closeOnEscape(this);
}

// The job is dropped while the members its callbacks use still exist; as a child object it is
// itself destroyed later, by the base class.
ConvergenceWindow::~ConvergenceWindow() { stop(); }

bool ConvergenceWindow::running() const { return job_->running(); }

void ConvergenceWindow::retranslate() {
    setWindowTitle(tr("Сходимость"));
    trials->setLocale(readingLocale());
    QStringList texts;
    for (std::int32_t v : scenario_.values()) texts << QString::number(v);
    baseLabel->setText(tr("Сценарий: %1. Одна серия на начальном состоянии.").arg(texts.join(QStringLiteral(", "))));
    runRow_.setTexts({tr("Испытаний:")}, tr("Запустить"));
    saveRow_.retranslate();
    saveRow_.status->setText(statusText());
    view->setAccessibleName(tr("Сходимость долей исходов"));
    view->chart()->setTitle(tr("Доля исхода в первых n испытаниях и ее точное ожидаемое значение (пунктир)"));
    QList<std::pair<QColor, QString>> entries;
    for (int g = 0; g < kExactGroups; ++g) entries.push_back({groupColour(g), groupCaption(g)});
    legendView_->setLegend(entries);
    // The series names and axis titles are translated text, so the chart is rebuilt as well.
    draw();
}

void ConvergenceWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A change event can arrive while the constructor is still at work, before there is a chart to
    // translate.
    if (event->type() == QEvent::LanguageChange && legendView_ != nullptr) retranslate();
}

void ConvergenceWindow::stop() { job_->drop(); }

void ConvergenceWindow::closeEvent(QCloseEvent* event) {
    stop();
    QWidget::closeEvent(event);
}

void ConvergenceWindow::start() {
    if (running()) return;
    // Read before anything is changed: if the seed is refused, the previous run, its chart and its
    // status stay as they were.
    seed_ = readSeed(runRow_.seed->text());
    total_ = trials->value();
    // Emptied so that the draw() below clears the old curves while the new series runs.
    run_ = {};
    runRow_.progress->setRange(0, total_);
    runRow_.progress->setValue(0);
    runRow_.setRunning(true);
    saveRow_.setSaveable(false);
    phase_ = Phase::Running;
    saveRow_.status->setText(statusText());
    draw();
    // The worker gets copies of the scenario, the count and the seed and touches no member of the
    // window; it reports through `progress` alone.
    job_->start(
        [s = scenario_, n = total_, seed = seed_](std::stop_token stop, JobProgress& progress) {
            progress.set(0, static_cast<std::size_t>(n));
            return runConvergence(s, n, seed, stop, [&progress](std::int32_t d) { progress.setDone(static_cast<std::size_t>(d)); });
        },
        [this](ConvergenceRun run) { finished(std::move(run)); },
        [this](std::exception_ptr failure) {
            // The run ended where it failed, and the window is ready for another.
            ConvergenceRun ended;
            // This path is for exceptions that runConvergence() does not turn into run.error. No
            // points come back, so nothing can be saved. finished() goes first, so the buttons are
            // usable again by the time the failure is shown.
            ended.stopped = true;
            finished(std::move(ended));
            showFailure(failure);
        });
}

void ConvergenceWindow::finished(ConvergenceRun run) {
    run_ = std::move(run);
    runRow_.setRunning(false);
    // Taken from the job's counter, because a stop can fall between two checkpoints: with the last
    // point at 1000 and 1300 trials done, the status should say 1300.
    stoppedAt_ = static_cast<std::int32_t>(job_->done());
    runRow_.progress->setValue(stoppedAt_);
    phase_ = Phase::Finished;
    saveRow_.status->setText(statusText());
    // A stopped or failed series can still be saved, as long as it reached its first checkpoint.
    saveRow_.setSaveable(!run_.points.empty());
    draw();
    emit runFinished();
}

QString ConvergenceWindow::statusText() const {
    const QLocale locale = readingLocale();
    if (phase_ == Phase::Idle) return {};
    if (phase_ == Phase::Running) return tr("Идут испытания: %1…").arg(locale.toString(total_));
    // The last checkpoint, which is where the curves end; a failed series reports this number as
    // the trials shown.
    const std::int32_t reached = run_.points.empty() ? 0 : run_.points.back().trials;
    QString text;
    // A stop is tested before an error. The seed is inserted without the locale, so its digits
    // stay ungrouped and can be typed back in, unlike the trial counts.
    if (run_.stopped)
        text = tr("Прервано после %1 испытаний из %2.").arg(locale.toString(stoppedAt_), locale.toString(total_));
    else if (!run_.error.empty())
        text = tr("Серия завершилась ошибкой: %1 (показаны первые %2 испытаний).")
                   .arg(QString::fromStdString(run_.error), locale.toString(reached));
    else
        text = tr("Готово: %1 испытаний, зерно %2.").arg(locale.toString(total_)).arg(seed_);
    // Added to whichever ending was chosen above, an interrupted run included, since it explains
    // why the dashed curves are absent.
    if (run_.canFail)
        text += tr(" Точных значений нет: серия может завершиться ошибкой (вероятность %1).")
                    .arg(probabilityText(run_.faultProbability, locale));
    return text;
}

void ConvergenceWindow::draw() {
    QChart* c = view->chart();
    // This deletes the series, so shares_ and exact_ point to nothing until the loop below fills
    // them again. An axis, by contrast, passes to the caller when removed and has to be deleted by
    // hand.
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    auto* x = new QLogValueAxis;
    x->setBase(10);
    x->setTitleText(tr("Число испытаний n"));
    x->setLabelFormat(QStringLiteral("%.0f"));
    // With -1 the axis works out the number of minor ticks itself.
    x->setMinorTickCount(-1);
    // A logarithmic axis cannot start at 0. The upper end is at least 10, so a series of 3 trials
    // still gets a full decade. Before the first run total_ is not positive and the spin box's
    // value is used.
    x->setRange(1, std::max<double>(10, total_ > 0 ? total_ : trials->value()));
    auto* y = new QValueAxis;
    y->setTitleText(tr("Доля исхода, %"));
    y->setRange(0, 100);
    y->setTickCount(11);
    y->setLabelFormat(QStringLiteral("%d"));
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);

    for (int g = 0; g < kExactGroups; ++g) {
        const auto k = static_cast<std::size_t>(g);
        const QColor colour = groupColour(g);
        auto* line = new QLineSeries;
        line->setName(groupCaption(g));
        line->setPen(QPen(colour, 2));
        auto* exact = new QLineSeries;
        exact->setName(groupCaption(g) + tr(" (точно)"));
        exact->setPen(QPen(colour.darker(130), 2, Qt::DashLine));
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        for (const ConvergencePoint& p : run_.points) {
            const std::int32_t count = p.counts[k];
            const Interval w = wilson95(count, p.trials);
            line->append(p.trials, percentValue(count, p.trials));
            upper->append(p.trials, w.high);
            lower->append(p.trials, w.low);
            // A point without expected counts adds nothing, so the dashed curve stays empty when
            // no point has them.
            if (p.expected) exact->append(p.trials, static_cast<double>(expectedPercent((*p.expected)[k], p.trials)));
        }
        auto* band = new QAreaSeries(upper, lower);
        band->setName(line->name() + QStringLiteral(" (95 %)"));
        QColor fill = colour;
        fill.setAlpha(40);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        // The order is the drawing order: the band lies under both curves. A series has to be in
        // the chart before an axis can be attached to it.
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(band), static_cast<QAbstractSeries*>(line),
                                   static_cast<QAbstractSeries*>(exact)}) {
            c->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        }
        // Markers exist only once the series are in the chart. Hiding these two leaves one legend
        // entry per group, that of the solid line.
        c->legend()->markers(band).at(0)->setVisible(false);
        c->legend()->markers(exact).at(0)->setVisible(false);
        shares_[k] = line;
        exact_[k] = exact;
    }
}

std::string ConvergenceWindow::csvText() const {
    std::string text = "trials";
    // Groups 0 to 3 follow kReportOrder, and the one after them is Outcome::None.
    auto id = [](int g) { return std::string(outcomeText(g < 4 ? kReportOrder[static_cast<std::size_t>(g)] : Outcome::None).id); };
    // The header's loops and the row's loops below must keep the same order: counts, percentages,
    // Low and High in pairs, expected values, seed.
    for (int g = 0; g < kExactGroups; ++g) text += "," + id(g);
    for (int g = 0; g < kExactGroups; ++g) text += "," + id(g) + "Percent";
    for (int g = 0; g < kExactGroups; ++g) text += "," + id(g) + "Low," + id(g) + "High";
    for (int g = 0; g < kExactGroups; ++g) text += "," + id(g) + "Expected";
    text += ",seed\n";
    for (const ConvergencePoint& p : run_.points) {
        std::string row = std::to_string(p.trials);
        for (std::int32_t c : p.counts) row += "," + std::to_string(c);
        for (std::int32_t c : p.counts) row += "," + realText(percentValue(c, p.trials));
        for (std::int32_t c : p.counts) {
            const Interval w = wilson95(c, p.trials);
            row += "," + realText(w.low) + "," + realText(w.high);
        }
        for (std::size_t g = 0; g < p.counts.size(); ++g) {
            // The comma is written even without an expected value: the cell stays empty and the
            // seed stays in its column.
            row += ",";
            if (p.expected) row += realText(static_cast<double>(expectedPercent((*p.expected)[g], p.trials)));
        }
        text += row + "," + std::to_string(seed_) + "\n";
    }
    return text;
}

void ConvergenceWindow::exportPng(const QString& path) {
    // seed_ is the seed start() read for this run, so editing the field afterwards does not change
    // the caption.
    savePng(view, path, tr("Исходные данные — %1").arg(inputsCaption(scenario_, seed_)));
}

void ConvergenceWindow::exportSvg(const QString& path) {
    saveSvg(view, path, windowTitle(), tr("Исходные данные — %1").arg(inputsCaption(scenario_, seed_)));
}

void ConvergenceWindow::exportCsv(const QString& path) { saveBytes(path, QByteArray::fromStdString(csvText())); }

ConvergenceWindow* openConvergenceWindow(QWidget* parent, const ScenarioTexts& texts) {
    Scenario s;
    // The texts are read before the window is created, so a failure here leaves no window behind.
    readInto(s, texts);
    auto* window = new ConvergenceWindow(s, parent);
    window->show();
    return window;
}

}  // namespace airduel
