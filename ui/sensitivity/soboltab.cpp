// SPDX-License-Identifier: GPL-3.0-or-later
#include "soboltab.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "command/sensitivity.h"
#include "barrowsview.h"
#include "exact/exactstopped.h"
#include "qtshared/errorbox.h"
#include "scenariotext/fieldnames.h"
#include "sensitivity/sensitivitytext.h"
#include "sensitivitycharts.h"
#include "ui/common/backgroundjob.h"
#include "ui/common/rangecheck.h"
#include "ui/common/numbertext.h"

namespace airduel {

namespace {

// An entry's caption without the colon that leads to it, to name it in a sentence.
QString captionOf(const QLabel* label) {
    // The colon goes only when it is the last character: «Зерно:» becomes «Зерно», and a
    // translation without one stays whole.
    QString caption = label->text();
    if (caption.endsWith(u':')) caption.chop(1);
    return caption;
}

}  // namespace

namespace {


// Makes the ending of an object name, so that a field called "abc" gives sobolUseAbc. The name
// must not be empty, as its first letter is changed in place.
QString capitalised(const char* name) {
    QString text = QString::fromLatin1(name);
    text[0] = text[0].toUpper();
    return text;
}

}  // namespace

// The measure function is kept and called whenever settings() runs, so what it refers to must live
// as long as the tab. Labels are left empty here and get their texts from retranslate(), which the
// owner has to call once the tab is built.
SobolTab::SobolTab(const Scenario& base, std::int32_t trials, const SensitivitySettings& saved, std::function<Measure()> measure,
                   QWidget* parent)
    : QWidget(parent), base_(base), trials_(trials), measure_(std::move(measure)) {
    setObjectName(QStringLiteral("sobolTab"));
    auto* ranges = new QGridLayout;
    fromHeading = new QLabel(this);
    fromHeading->setObjectName(QStringLiteral("sobolFromHeading"));
    toHeading = new QLabel(this);
    toHeading->setObjectName(QStringLiteral("sobolToHeading"));
    ranges->addWidget(fromHeading, 0, 1);
    ranges->addWidget(toHeading, 0, 2);
    // One row for each field, added in field order to three parallel lists: position i in
    // useInput, rangeFrom and rangeTo is field i, which settings() and retranslate() rely on. The
    // grid row is i + 1 because row 0 holds the headings.
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        const QString name = capitalised(kFieldNames[static_cast<std::size_t>(i)]);
        auto* use = new QCheckBox(this);
        use->setObjectName(QStringLiteral("sobolUse") + name);
        use->setChecked(true);
        auto* from = new QSpinBox(this);
        from->setObjectName(QStringLiteral("sobolFrom") + name);
        auto* to = new QSpinBox(this);
        to->setObjectName(QStringLiteral("sobolTo") + name);
        // ±50 % of the current value to start with: the tornado's r, over the whole range.
        const SobolRange range = rangeAround(i, base_.values()[static_cast<std::size_t>(i)]);
        for (QSpinBox* box : {from, to}) {
            // Set before the values: a spin box starts with a range of 0 to 99 and would cut a
            // value of 150 down to 99.
            box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            box->setMinimumWidth(80);  // room for a value as typed, not for the widest 32-bit one
        }
        from->setValue(range.from);
        to->setValue(range.to);
        ranges->addWidget(use, i + 1, 0);
        ranges->addWidget(from, i + 1, 1);
        ranges->addWidget(to, i + 1, 2);
        useInput.push_back(use);
        rangeFrom.push_back(from);
        rangeTo.push_back(to);
    }
    ranges->setColumnStretch(0, 1);
    ranges->setVerticalSpacing(2);
    samples = new QSpinBox(this);
    samples->setObjectName(QStringLiteral("sobolSamples"));
    // The limit for all inputs chosen, as they are at the start. It is worked out again whenever a
    // box is ticked or cleared.
    allowRange(samples, 2, static_cast<int>(kMaxStudyPoints / (Scenario::kFieldCount + 2)));
    samples->setValue(saved.samples);
    bootstrap = new QSpinBox(this);
    bootstrap->setObjectName(QStringLiteral("sobolBootstrap"));
    allowRange(bootstrap, 0, 100000);
    bootstrap->setValue(saved.bootstrap);
    seed = new QLineEdit(this);
    seed->setObjectName(QStringLiteral("sobolSeed"));
    // Twenty digits is the length of the largest unsigned 64-bit number. The pattern still lets
    // larger twenty-digit numbers through, and an empty field can stand; settings() refuses both.
    seed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), seed));
    seed->setText(saved.seed);
    samplesLabel = new QLabel(this);
    samplesLabel->setObjectName(QStringLiteral("sobolSamplesLabel"));
    samplesLabel->setBuddy(samples);
    bootstrapLabel = new QLabel(this);
    bootstrapLabel->setObjectName(QStringLiteral("sobolBootstrapLabel"));
    bootstrapLabel->setBuddy(bootstrap);
    seedLabel = new QLabel(this);
    seedLabel->setObjectName(QStringLiteral("sobolSeedLabel"));
    seedLabel->setBuddy(seed);
    evaluationsLabel = new QLabel(this);
    evaluationsLabel->setObjectName(QStringLiteral("sobolEvaluations"));
    auto* numbers = new QGridLayout;
    numbers->addWidget(samplesLabel, 0, 0);
    numbers->addWidget(samples, 0, 1);
    numbers->addWidget(evaluationsLabel, 0, 2);
    numbers->addWidget(bootstrapLabel, 1, 0);
    numbers->addWidget(bootstrap, 1, 1);
    numbers->addWidget(seedLabel, 2, 0);
    numbers->addWidget(seed, 2, 1);
    numbers->setColumnStretch(2, 1);
    runButton = new QPushButton(this);
    runButton->setObjectName(QStringLiteral("sobolRun"));
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    cancelButton->setEnabled(false);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("sobolProgress"));
    // A range of 0 to 0 would make the bar show endless activity, so an idle bar has the range 0
    // to 1 at 0.
    progress->setRange(0, 1);
    progress->setValue(0);
    progressLabel = new QLabel(this);
    progressLabel->setObjectName(QStringLiteral("sobolProgressText"));
    progressLabel->setWordWrap(true);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(runButton);
    runRow->addWidget(cancelButton);
    runRow->addWidget(progress, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(ranges);
    left->addLayout(numbers);
    left->addLayout(runRow);
    left->addWidget(progressLabel);
    left->addStretch(1);
    view_ = new BarRowsView(this);
    view_->setObjectName(QStringLiteral("sobolView"));
    sentence_ = sentenceLabel(this, "sobolSentence");
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(view_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(sentence_);

    job_ = new BackgroundJob(this);
    job_->setProgressInterval(std::chrono::milliseconds(100));
    connect(job_, &BackgroundJob::progressed, this, [this](std::size_t done, std::size_t total) { showProgress(done, total); });
    // Runs after each edit of N, the resamples, the seed or the ticks. The limit of N is renewed
    // first, because the marking that follows has to judge the number by the new limit.
    const auto onEdit = [this] {
        // N no larger than a run may be: at most 10⁶ evaluations in all.
        const auto inputs = std::count_if(useInput.begin(), useInput.end(), [](const QCheckBox* c) { return c->isChecked(); });
        // A run takes N·(k + 2) points for k chosen inputs: with three chosen, N may be up to
        // 1000000 / 5 = 200000. With none chosen the divisor is still 2.
        allowRange(samples, 2, static_cast<int>(kMaxStudyPoints / static_cast<std::size_t>(inputs + 2)));
        rangeRefusal(samples, captionOf(samplesLabel));  // marked, or unmarked, as typed
        rangeRefusal(bootstrap, captionOf(bootstrapLabel));
        emit edited();
        retranslate();  // the count of points
    };
    // Connected after the saved values are in, so that filling the fields doesn't count as an
    // edit. The range boxes are not connected: their values are read when settings are asked for
    // and are not stored between runs.
    connect(samples, &QSpinBox::valueChanged, this, onEdit);
    connect(bootstrap, &QSpinBox::valueChanged, this, onEdit);
    connect(seed, &QLineEdit::textChanged, this, onEdit);
    for (QCheckBox* use : useInput) connect(use, &QCheckBox::toggled, this, onEdit);
    // Settings that can't be used are reported by an exception, which must not leave the slot.
    connect(runButton, &QPushButton::clicked, this, [this] { guarded([this] { start(); }); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

SobolTab::~SobolTab() {
    // The fields lose focus as they are destroyed, after this tab has stopped being one:
    // nothing they signal may reach it then. The job stops its run and waits for it.
    for (QObject* part : findChildren<QObject*>()) disconnect(part, nullptr, this, nullptr);
}

// Reads the fields as they stand and throws std::invalid_argument at the first that can't be used:
// no input chosen, then N, then the resamples, then the seed. The text of the exception is already
// in the user's language.
SobolSettings SobolTab::settings() const {
    SobolSettings s;
    s.base = base_;
    s.trials = trials_;
    s.measure = measure_();
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Inputs not ticked are left out, so a range's position no longer tells its field, and the
        // field number goes with it.
        if (useInput[at]->isChecked()) s.ranges.push_back({i, rangeFrom[at]->value(), rangeTo[at]->value()});
    }
    if (s.ranges.empty()) throw std::invalid_argument(SensitivityText::tr("Выберите хотя бы один вход.").toStdString());
    // N or resamples typed beyond what a run takes: refused as typed, never clamped.
    for (auto [box, label] : {std::pair{samples, samplesLabel}, std::pair{bootstrap, bootstrapLabel}}) {
        // The refusal is a sentence built from the entry's caption; an empty one means the number
        // may be used.
        if (const QString refused = rangeRefusal(box, captionOf(label)); !refused.isEmpty())
            throw std::invalid_argument(refused.toStdString());
    }
    s.samples = static_cast<std::size_t>(samples->value());
    s.bootstrap = bootstrap->value();
    bool ok = false;
    // The conversion fails on an empty text and on overflow: 99999999999999999999 passes the
    // field's pattern and is refused here.
    s.seed = seed->text().toULongLong(&ok);
    if (!ok) throw std::invalid_argument(SensitivityText::tr("Зерно — целое число от 0 до 18446744073709551615.").toStdString());
    return s;
}

// Fills in this tab's three settings and leaves the others to the window and the tornado tab.
void SobolTab::keep(SensitivitySettings& s) const {
    s.samples = samples->value();
    s.bootstrap = bootstrap->value();
    s.seed = seed->text();
}

bool SobolTab::busy() const { return job_->running(); }

QString SobolTab::sentence() const { return sentence_->text(); }

// Serves a change of language and also each edit, for the count of points. It can be called at any
// time: an answer is drawn again from sobol_, an error is put into words again, and a run keeps
// its progress text.
void SobolTab::retranslate() {
    fromHeading->setText(SensitivityText::tr("от"));
    toHeading->setText(SensitivityText::tr("до"));
    for (int i = 0; i < Scenario::kFieldCount; ++i)
        useInput[static_cast<std::size_t>(i)]->setText(QString::fromUtf8(fieldCaption(i)));
    samplesLabel->setText(SensitivityText::tr("Базовых точек N:"));
    bootstrapLabel->setText(SensitivityText::tr("Повторных выборок:"));
    seedLabel->setText(SensitivityText::tr("Зерно:"));
    const auto inputs = std::count_if(useInput.begin(), useInput.end(), [](const QCheckBox* c) { return c->isChecked(); });
    // Widened before the multiplication, as an N typed beyond the limit could overflow an int. N =
    // 1000 with three inputs gives 5000.
    evaluationsLabel->setText(
        SensitivityText::tr("точек N·(k + 2): %1").arg(wholeText(static_cast<long long>(samples->value()) * (inputs + 2))));
    runButton->setText(SensitivityText::tr("Рассчитать"));
    cancelButton->setText(SensitivityText::tr("Отмена"));
    if (sobol_) draw();
    else if (error_) sentence_->setText(status());
    if (busy()) showProgress(job_->done(), job_->total());
    else progressLabel->setText(status());
}

// What may be refused comes first: settings() and validate() throw before anything is cleared, so
// a refusal leaves the last answer on show. After that the old answer, error, sentence and chart
// go together, and the buttons change over until finished() sets them back.
void SobolTab::start() {
    if (busy()) return;
    SobolSettings settings = this->settings();
    validate(settings);
    sobol_.reset();
    error_ = nullptr;
    sentence_->clear();
    view_->setChart({});
    runButton->setEnabled(false);
    cancelButton->setEnabled(true);
    // A new flag for every run, shared with the job, which sets it while this tab reads it; hence
    // the atomic and the shared ownership.
    laying_ = std::make_shared<std::atomic<bool>>(true);
    // The job works on its own copy of the settings, so the fields may be edited during a run. It
    // ends in one of the two functions below, with an answer or with an exception, and both lead
    // to finished().
    job_->start(
        [settings, laying = laying_](std::stop_token stop, JobProgress& progress) {
            Control control;
            control.stop = stop;
            control.preparing = [&progress](std::size_t d, std::size_t t) { progress.set(d, t); };
            // The first report of calculated points ends the preparation. Both phases report
            // through the same progress object, and the flag tells showProgress() which one the
            // numbers belong to. Relaxed order is enough, as no other data depends on the flag.
            control.progress = [&progress, laying](std::size_t d, std::size_t t) {
                laying->store(false, std::memory_order_relaxed);
                progress.set(d, t);
            };
            return sobolCommand(settings, control);
        },
        [this](Sobol sobol) { finished(std::move(sobol), nullptr); },
        [this](std::exception_ptr error) { finished(std::nullopt, error); });
    // Comes after the start because showProgress() writes its text only while the job is running.
    // With a total of 0 it shows an empty bar and 0 %.
    showProgress(0, 0);
}

// Only asks for a stop. The run button stays off until the job has really ended and finished() is
// called; the cancel button goes off now, so the request is made once.
void SobolTab::cancel() {
    if (!busy()) return;
    job_->requestStop();
    cancelButton->setEnabled(false);
    showProgress(job_->done(), job_->total());
}

// The order of the cases matters: a requested stop outranks every phase, and preparation is tested
// before done == total, since a finished preparation would otherwise be taken for the bootstrap.
void SobolTab::showProgress(std::size_t done, std::size_t total) {
    progress->setRange(0, total > 0 ? static_cast<int>(total) : 1);
    progress->setValue(static_cast<int>(std::min(done, total)));
    // Without a run the bar is still set, but the text is left to status().
    if (!busy()) return;
    if (job_->stopRequested())
        progressLabel->setText(SensitivityText::tr("Останавливается…"));
    else if (laying_->load(std::memory_order_relaxed))
        progressLabel->setText(SensitivityText::tr("Подготовка плана расчёта: %1 %")
                                   .arg(total > 0 ? static_cast<int>(100 * std::min(done, total) / total) : 0));
    else if (total > 0 && done == total)
        progressLabel->setText(SensitivityText::tr("Интервалы бутстрепа…"));
    else
        progressLabel->setText(SensitivityText::tr("Рассчитано сценариев: %1 из %2")
                                   .arg(wholeText(static_cast<long long>(done)), wholeText(static_cast<long long>(total))));
}

// Gets either an answer or an error, never both. The state is stored before the texts are made,
// because status() and draw() read it, and before the signals, so that a receiver finds the answer
// in place.
void SobolTab::finished(std::optional<Sobol> sobol, std::exception_ptr error) {
    runButton->setEnabled(true);
    cancelButton->setEnabled(false);
    error_ = error;
    if (error) {
        sentence_->setText(status());
    } else {
        sobol_ = std::move(sobol);
        draw();
    }
    progressLabel->setText(status());
    // On success shown comes before ended; after a stop or a failure ended comes alone.
    if (sobol_) emit shown();
    emit ended();
    // What is neither a stop nor a refusal of the design is shown in the error box as well.
    if (error) {
        // An exception_ptr shows its type only when thrown again. The two empty handlers are for
        // outcomes the labels already explain. The box comes last, when the buttons and labels are
        // up to date.
        try {
            std::rethrow_exception(error);
        } catch (const ExactStopped&) {
        } catch (const SobolNoShare&) {
        } catch (...) {
            showFailure(std::current_exception());
        }
    }
}

// An answer comes before an error, and with neither the text is empty, as before the first run.
// The exception is thrown again at every call, so its text follows the current language where it
// is made here. The two named types are caught ahead of std::exception to keep their own wording,
// and an exception of an unknown kind gives no text.
QString SobolTab::status() const {
    if (sobol_) return SensitivityText::tr("Готово.");
    if (!error_) return {};
    try {
        std::rethrow_exception(error_);
    } catch (const ExactStopped&) {
        return SensitivityText::tr("Расчёт отменён.");
    } catch (const SobolNoShare& e) {
        return QString::fromStdString(sobolNoShareText(e, readingDecimal()));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return {};
}

// Needs an answer in sobol_. Sentence and chart are both made from it afresh, so a second call
// after a change of language needs no new run.
void SobolTab::draw() {
    const Sobol& s = *sobol_;
    std::string sentence = airduel::sobolSentence(s, readingDecimal());
    // The reason is optional: an empty one adds nothing, not even the full stop that joins the
    // two.
    if (const std::string why = sobolPlanReason(s, readingDecimal()); !why.empty()) sentence += ". " + why;
    sentence_->setText(QString::fromStdString(sentence));
    view_->setChart(sobolChart(s));
}

}  // namespace airduel
