// SPDX-License-Identifier: GPL-3.0-or-later
#include "tornadotab.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

#include "command/sensitivity.h"
#include "barrowsview.h"
#include "exact/exactstopped.h"
#include "sensitivity/sensitivitytext.h"
#include "sensitivitycharts.h"
#include "ui/common/backgroundjob.h"
#include "ui/common/rangecheck.h"
#include "ui/common/numbertext.h"

namespace airduel {

// Lets the user choose how far the scenario's inputs are moved, by a percentage or by a whole
// step, and shows the resulting bars with a sentence under them. The controls only emit changed();
// settings() turns their state into a question, and run() works that question out on the
// background job, then calls draw() and emits shown(). tornado_ links the parts: run() empties it,
// a successful result fills it, and busy(), draw() and retranslate() read it. The radio buttons
// get their captions in retranslate() alone, so it has to be called before the tab is readable.
TornadoTab::TornadoTab(const SensitivitySettings& saved, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tornadoTab"));
    byPercent = new QRadioButton(this);
    byPercent->setObjectName(QStringLiteral("tornadoByPercent"));
    byStep = new QRadioButton(this);
    byStep->setObjectName(QStringLiteral("tornadoByStep"));
    auto* kind = new QButtonGroup(this);
    kind->addButton(byPercent);
    kind->addButton(byStep);
    percent = new QDoubleSpinBox(this);
    percent->setObjectName(QStringLiteral("tornadoPercent"));
    percent->setDecimals(1);
    allowRange(percent, 0.1, 1000);
    percent->setSuffix(QStringLiteral(" %"));
    percent->setValue(saved.percent);
    step = new QSpinBox(this);
    step->setObjectName(QStringLiteral("tornadoStep"));
    allowRange(step, 1, std::numeric_limits<int>::max());
    step->setValue(saved.step);
    (saved.byStep ? byStep : byPercent)->setChecked(true);
    view_ = new BarRowsView(this);
    view_->setObjectName(QStringLiteral("tornadoView"));
    sentence_ = sentenceLabel(this, "tornadoSentence");
    auto* controls = new QHBoxLayout;
    controls->addWidget(byPercent);
    controls->addWidget(percent);
    controls->addSpacing(16);
    controls->addWidget(byStep);
    controls->addWidget(step);
    controls->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(view_, 1);
    layout->addWidget(sentence_);
    job_ = new BackgroundJob(this);

    // The connections come after the saved values are in place. Made earlier, restoring step would
    // check byStep and emit changed() while the tab is still being built. An edit that also
    // switches the radio button emits changed() twice, once from toggled and once from here.
    connect(percent, &QDoubleSpinBox::valueChanged, this, [this] {
        byPercent->setChecked(true);
        emit changed();
    });
    connect(step, &QSpinBox::valueChanged, this, [this] {
        byStep->setChecked(true);
        emit changed();
    });
    // A value confirmed in a field is the one meant, changed or not.
    connect(percent, &QDoubleSpinBox::editingFinished, this, [this] { byPercent->setChecked(true); });
    connect(step, &QSpinBox::editingFinished, this, [this] { byStep->setChecked(true); });
    // Watching one button is enough: the group is exclusive, so byPercent toggles whichever of the
    // two is chosen.
    connect(byPercent, &QRadioButton::toggled, this, [this] { emit changed(); });
}

TornadoTab::~TornadoTab() {
    // The fields lose focus as they are destroyed, after this tab has stopped being one:
    // nothing they signal may reach it then. The job stops its run and waits for it.
    for (QObject* part : findChildren<QObject*>()) disconnect(part, nullptr, this, nullptr);
}

TornadoSettings TornadoTab::settings(const Scenario& base, Measure measure, std::int32_t trials) const {
    TornadoSettings s;
    s.base = base;
    s.trials = trials;
    s.measure = measure;
    s.percent = percent->value();
    // Without the step button s.step keeps its default, while percent is filled in either way.
    if (byStep->isChecked()) s.step = step->value();
    return s;
}

void TornadoTab::keep(SensitivitySettings& s) const {
    // Both values are kept, the unused one too, so that switching the kind later brings back what
    // was last typed there.
    s.percent = percent->value();
    s.step = step->value();
    s.byStep = byStep->isChecked();
}

// tornado_ is filled before shown() is emitted, so a listener asking from there gets false even if
// the job still counts as running.
bool TornadoTab::busy() const { return job_->running() && !tornado_; }

QString TornadoTab::sentence() const { return sentence_->text(); }

void TornadoTab::run(const TornadoSettings& settings) {
    // Emptied first, so that busy() holds during the new run and a change of language cannot
    // redraw the old result.
    tornado_.reset();
    // A change typed beyond what the tornado takes: the reason in place of the bars.
    const QString refused = byStep->isChecked() ? rangeRefusal(step, SensitivityText::tr("Шаг d"))
                                                : rangeRefusal(percent, SensitivityText::tr("Изменение r"));
    (byStep->isChecked() ? static_cast<QAbstractSpinBox*>(percent) : step)->setStyleSheet(QString());
    if (!refused.isEmpty()) {
        // A result still on its way for an earlier question would otherwise replace the refusal.
        job_->drop();
        view_->setChart({});
        sentence_->setText(refused);
        return;
    }
    // The settings are captured by value, because the worker may outlive the caller's reference;
    // it touches no member of the tab.
    job_->start(
        [settings](std::stop_token stop, JobProgress&) {
            Control control;
            control.stop = stop;
            return tornadoCommand(settings, control);
        },
        [this](Tornado tornado) {
            tornado_ = std::move(tornado);
            draw();
            emit shown();
        },
        [this](std::exception_ptr error) {
            // Rethrowing is how the stored exception is sorted by type. ExactStopped is tested
            // first, so that a stop writes nothing even where std::exception would match too.
            try {
                std::rethrow_exception(error);
            } catch (const ExactStopped&) {
                // The window's end: nothing to show.
            } catch (const std::exception& e) {
                sentence_->setText(QString::fromUtf8(e.what()));
            } catch (...) {
                // Something not derived from std::exception has no text to put in the sentence.
                showFailure(std::current_exception());
            }
        });
}

void TornadoTab::draw() {
    // tornado_ must hold a value here; both callers make sure of it.
    sentence_->setText(QString::fromStdString(airduel::tornadoSentence(*tornado_, readingDecimal())));
    view_->setChart(tornadoChart(*tornado_));
}

void TornadoTab::retranslate() {
    percent->setLocale(readingLocale());
    byPercent->setText(SensitivityText::tr("Изменить каждый вход на r ="));
    byStep->setText(SensitivityText::tr("или на шаг d ="));
    // The kept result is drawn again in the new language, with no new computation.
    if (tornado_) draw();
}

}  // namespace airduel
