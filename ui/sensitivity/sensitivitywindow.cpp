// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensitivitywindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "exact/exactstopped.h"
#include "qtshared/errorbox.h"
#include "scenariotext/fieldnames.h"
#include "sensitivity/sensitivitytable.h"
#include "sensitivity/sensitivitytext.h"
#include "sensitivityreport.h"
#include "barrowsview.h"
#include "ui/common/numbertext.h"
#include "ui/common/pictureexport.h"
#include "ui/common/savefile.h"
#include "ui/common/saverow.h"
#include "ui/common/screenfit.h"
#include "ui/print/pagewriter.h"
#include "ui/print/reportbuttons.h"

namespace airduel {

namespace {

const QColor kLowColour(70, 130, 210);
const QColor kHighColour(230, 140, 40);
const QColor kFirstColour(120, 170, 230);
const QColor kTotalColour(40, 80, 160);

QString settingKey(const char* name) { return QStringLiteral("sensitivity/%1").arg(QLatin1String(name)); }

QString capitalised(const char* name) {
    QString text = QString::fromLatin1(name);
    text[0] = text[0].toUpper();
    return text;
}

// Digits enough to tell apart the shares on show.
int decimalsFor(double span) { return span >= 10 ? 0 : span >= 1 ? 1 : span >= 0.1 ? 2 : 3; }

// The sentence under a chart: bold, wrapped, to be selected and copied.
QLabel* sentenceLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QString quotedMeasure(Measure m) { return SensitivityWindow::tr("«%1»").arg(QString::fromUtf8(measureCaption(m))); }

QString shareText(double percent) { return fixedText(percent, 3) + QStringLiteral(" %"); }

}  // namespace

SensitivityWindow::SensitivityWindow(const Scenario& base, QWidget* parent)
    : QWidget(parent, Qt::Window), base_(base), sobolDone_(std::make_shared<std::atomic<std::size_t>>(0)),
      sobolTotal_(std::make_shared<std::atomic<std::size_t>>(0)) {
    setObjectName(QStringLiteral("sensitivityWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QSettings saved(QStringLiteral("airduel"), QStringLiteral("airduel"));

    measure = new QComboBox(this);
    measure->setObjectName(QStringLiteral("measure"));
    for (std::size_t i = 0; i < kMeasures.size(); ++i) measure->addItem(QString());
    measure->setCurrentIndex(std::clamp(saved.value(settingKey("measure"), 0).toInt(), 0, static_cast<int>(kMeasures.size()) - 1));
    measureLabel = new QLabel(this);
    measureLabel->setObjectName(QStringLiteral("measureLabel"));
    measureLabel->setBuddy(measure);
    trialsLabel = new QLabel(this);
    trialsLabel->setObjectName(QStringLiteral("trialsLabel"));

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("sensitivityTabs"));
    tabs->addTab(makeTornadoTab(saved), QString());
    tabs->addTab(makeSobolTab(saved), QString());
    tabs->setCurrentIndex(std::clamp(saved.value(settingKey("tab"), 0).toInt(), 0, 1));

    saveRow_ = std::make_unique<SaveRow>(makeSaveRow(
        this, QStringLiteral("sensitivity"), [this](const QString& path) { exportPng(path); },
        [this](const QString& path) { exportSvg(path); }, [this](const QString& path) { exportCsv(path); }));
    reportButtons_ = addReportButtons(this, saveRow_->layout, QStringLiteral("sensitivity.pdf"),
                                      [this](QPagedPaintDevice& device) { paintReport(device); });

    auto* top = new QHBoxLayout;
    top->addWidget(measureLabel);
    top->addWidget(measure);
    top->addSpacing(16);
    top->addWidget(trialsLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    layout->addLayout(saveRow_->layout);

    tornadoTimer_ = new QTimer(this);
    tornadoTimer_->setSingleShot(true);
    tornadoTimer_->setInterval(0);  // at once, but once for changes made together
    connect(tornadoTimer_, &QTimer::timeout, this, [this] { guarded([this] { startTornado(); }); });
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, [this] { showProgress(); });

    connect(measure, &QComboBox::currentIndexChanged, this, [this] { tornadoChanged(); });
    connect(percent, &QDoubleSpinBox::valueChanged, this, [this] {
        byPercent->setChecked(true);
        tornadoChanged();
    });
    connect(step, &QSpinBox::valueChanged, this, [this] {
        byStep->setChecked(true);
        tornadoChanged();
    });
    // A value confirmed in a field is the one meant, changed or not.
    connect(percent, &QDoubleSpinBox::editingFinished, this, [this] { byPercent->setChecked(true); });
    connect(step, &QSpinBox::editingFinished, this, [this] { byStep->setChecked(true); });
    connect(byPercent, &QRadioButton::toggled, this, [this] { tornadoChanged(); });
    const auto sobolEdited = [this] {
        // N no larger than a run may be: at most 10⁶ evaluations in all.
        const auto inputs = std::count_if(useInput.begin(), useInput.end(), [](const QCheckBox* c) { return c->isChecked(); });
        samples->setMaximum(static_cast<int>(kMaxStudyPoints / static_cast<std::size_t>(inputs + 2)));
        remember();
        retranslate();  // the count of points
    };
    connect(samples, &QSpinBox::valueChanged, this, sobolEdited);
    connect(bootstrap, &QSpinBox::valueChanged, this, sobolEdited);
    connect(seed, &QLineEdit::textChanged, this, sobolEdited);
    for (QCheckBox* use : useInput) connect(use, &QCheckBox::toggled, this, sobolEdited);
    connect(runButton, &QPushButton::clicked, this, [this] { guarded([this] { startSobol(); }); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelSobol(); });
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        remember();
        updateSaveable();
    });

    retranslate();
    startTornado();
    resize(1000, 700);
    fitIntoScreen(this);
    closeOnEscape(this);
}

QWidget* SensitivityWindow::makeTornadoTab(const QSettings& saved) {
    // The tornado: r percent of each input's value, or one step for all.
    auto* tornadoTab = new QWidget;
    tornadoTab->setObjectName(QStringLiteral("tornadoTab"));
    byPercent = new QRadioButton(tornadoTab);
    byPercent->setObjectName(QStringLiteral("tornadoByPercent"));
    byStep = new QRadioButton(tornadoTab);
    byStep->setObjectName(QStringLiteral("tornadoByStep"));
    auto* kind = new QButtonGroup(tornadoTab);
    kind->addButton(byPercent);
    kind->addButton(byStep);
    percent = new QDoubleSpinBox(tornadoTab);
    percent->setObjectName(QStringLiteral("tornadoPercent"));
    percent->setRange(0.1, 1000);
    percent->setDecimals(1);
    percent->setSuffix(QStringLiteral(" %"));
    percent->setValue(saved.value(settingKey("percent"), kDefaultTornadoPercent).toDouble());
    step = new QSpinBox(tornadoTab);
    step->setObjectName(QStringLiteral("tornadoStep"));
    step->setRange(1, std::numeric_limits<int>::max());
    step->setValue(saved.value(settingKey("step"), 1).toInt());
    (saved.value(settingKey("byStep"), false).toBool() ? byStep : byPercent)->setChecked(true);
    tornadoView = new BarRowsView(tornadoTab);
    tornadoView->setObjectName(QStringLiteral("tornadoView"));
    tornadoSentence = sentenceLabel(tornadoTab, "tornadoSentence");
    auto* tornadoControls = new QHBoxLayout;
    tornadoControls->addWidget(byPercent);
    tornadoControls->addWidget(percent);
    tornadoControls->addSpacing(16);
    tornadoControls->addWidget(byStep);
    tornadoControls->addWidget(step);
    tornadoControls->addStretch(1);
    auto* tornadoLayout = new QVBoxLayout(tornadoTab);
    tornadoLayout->addLayout(tornadoControls);
    tornadoLayout->addWidget(tornadoView, 1);
    tornadoLayout->addWidget(tornadoSentence);
    return tornadoTab;
}

QWidget* SensitivityWindow::makeSobolTab(const QSettings& saved) {
    // The Sobol indices: a range per input, N, the bootstrap and its seed.
    auto* sobolTab = new QWidget;
    sobolTab->setObjectName(QStringLiteral("sobolTab"));
    auto* ranges = new QGridLayout;
    fromHeading = new QLabel(sobolTab);
    fromHeading->setObjectName(QStringLiteral("sobolFromHeading"));
    toHeading = new QLabel(sobolTab);
    toHeading->setObjectName(QStringLiteral("sobolToHeading"));
    ranges->addWidget(fromHeading, 0, 1);
    ranges->addWidget(toHeading, 0, 2);
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        const QString name = capitalised(kFieldNames[static_cast<std::size_t>(i)]);
        auto* use = new QCheckBox(sobolTab);
        use->setObjectName(QStringLiteral("sobolUse") + name);
        use->setChecked(true);
        auto* from = new QSpinBox(sobolTab);
        from->setObjectName(QStringLiteral("sobolFrom") + name);
        auto* to = new QSpinBox(sobolTab);
        to->setObjectName(QStringLiteral("sobolTo") + name);
        // ±50 % of the current value to start with: the tornado's r, over the whole range.
        const SobolRange range = rangeAround(i, base_.values()[static_cast<std::size_t>(i)]);
        for (QSpinBox* box : {from, to}) {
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
    samples = new QSpinBox(sobolTab);
    samples->setObjectName(QStringLiteral("sobolSamples"));
    samples->setRange(2, static_cast<int>(kMaxStudyPoints / (Scenario::kFieldCount + 2)));
    samples->setValue(saved.value(settingKey("samples"), static_cast<int>(kDefaultSobolSamples)).toInt());
    bootstrap = new QSpinBox(sobolTab);
    bootstrap->setObjectName(QStringLiteral("sobolBootstrap"));
    bootstrap->setRange(0, 100000);
    bootstrap->setValue(saved.value(settingKey("bootstrap"), kDefaultBootstrap).toInt());
    seed = new QLineEdit(sobolTab);
    seed->setObjectName(QStringLiteral("sobolSeed"));
    seed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), seed));
    seed->setText(saved.value(settingKey("seed"), QStringLiteral("1")).toString());
    samplesLabel = new QLabel(sobolTab);
    samplesLabel->setObjectName(QStringLiteral("sobolSamplesLabel"));
    samplesLabel->setBuddy(samples);
    bootstrapLabel = new QLabel(sobolTab);
    bootstrapLabel->setObjectName(QStringLiteral("sobolBootstrapLabel"));
    bootstrapLabel->setBuddy(bootstrap);
    seedLabel = new QLabel(sobolTab);
    seedLabel->setObjectName(QStringLiteral("sobolSeedLabel"));
    seedLabel->setBuddy(seed);
    evaluationsLabel = new QLabel(sobolTab);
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
    runButton = new QPushButton(sobolTab);
    runButton->setObjectName(QStringLiteral("sobolRun"));
    cancelButton = new QPushButton(sobolTab);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    cancelButton->setEnabled(false);
    progress = new QProgressBar(sobolTab);
    progress->setObjectName(QStringLiteral("sobolProgress"));
    progress->setRange(0, 1);
    progress->setValue(0);
    progressLabel = new QLabel(sobolTab);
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
    sobolView = new BarRowsView(sobolTab);
    sobolView->setObjectName(QStringLiteral("sobolView"));
    sobolSentence = sentenceLabel(sobolTab, "sobolSentence");
    auto* sobolTop = new QHBoxLayout;
    sobolTop->addLayout(left);
    sobolTop->addWidget(sobolView, 1);
    auto* sobolLayout = new QVBoxLayout(sobolTab);
    sobolLayout->addLayout(sobolTop, 1);
    sobolLayout->addWidget(sobolSentence);
    return sobolTab;
}

SensitivityWindow::~SensitivityWindow() {
    // The fields lose focus as they are destroyed, after this window has stopped being one:
    // nothing they signal may reach it then.
    for (QObject* part : findChildren<QObject*>()) disconnect(part, nullptr, this, nullptr);
    // Both runs see the stop within milliseconds; their answers are dropped with the window.
    tornadoWorker_.request_stop();
    sobolWorker_.request_stop();
}

bool SensitivityWindow::sobolTab() const { return tabs->currentIndex() == 1; }

TornadoSettings SensitivityWindow::tornadoSettings() const {
    TornadoSettings s;
    s.base = base_;
    s.trials = kTrials;
    s.measure = kMeasures[static_cast<std::size_t>(measure->currentIndex())];
    s.percent = percent->value();
    if (byStep->isChecked()) s.step = step->value();
    return s;
}

SobolSettings SensitivityWindow::sobolSettings() const {
    SobolSettings s;
    s.base = base_;
    s.trials = kTrials;
    s.measure = kMeasures[static_cast<std::size_t>(measure->currentIndex())];
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (useInput[at]->isChecked()) s.ranges.push_back({i, rangeFrom[at]->value(), rangeTo[at]->value()});
    }
    if (s.ranges.empty()) throw std::invalid_argument(tr("Выберите хотя бы один вход.").toStdString());
    s.samples = static_cast<std::size_t>(samples->value());
    s.bootstrap = bootstrap->value();
    bool ok = false;
    s.seed = seed->text().toULongLong(&ok);
    if (!ok) throw std::invalid_argument(tr("Зерно — целое число от 0 до 18446744073709551615.").toStdString());
    return s;
}

QString SensitivityWindow::tornadoText() const { return tornadoSentence->text(); }

QString SensitivityWindow::sobolText() const { return sobolSentence->text(); }

void SensitivityWindow::retranslate() {
    setWindowTitle(tr("Чувствительность"));
    percent->setLocale(readingLocale());
    for (std::size_t i = 0; i < kMeasures.size(); ++i)
        measure->setItemText(static_cast<int>(i), QString::fromUtf8(measureCaption(kMeasures[i])));
    measureLabel->setText(tr("Показатель:"));
    trialsLabel->setText(tr("Точный расчёт, испытаний в серии: %1").arg(kTrials));
    tabs->setTabText(0, tr("Торнадо"));
    tabs->setTabText(1, tr("Индексы Соболя"));
    byPercent->setText(tr("Изменить каждый вход на r ="));
    byStep->setText(tr("или на шаг d ="));
    fromHeading->setText(tr("от"));
    toHeading->setText(tr("до"));
    for (int i = 0; i < Scenario::kFieldCount; ++i)
        useInput[static_cast<std::size_t>(i)]->setText(QString::fromUtf8(fieldCaption(i)));
    samplesLabel->setText(tr("Базовых точек N:"));
    bootstrapLabel->setText(tr("Повторных выборок:"));
    seedLabel->setText(tr("Зерно:"));
    const auto inputs = std::count_if(useInput.begin(), useInput.end(), [](const QCheckBox* c) { return c->isChecked(); });
    evaluationsLabel->setText(tr("точек N·(k + 2): %1").arg(wholeText(static_cast<long long>(samples->value()) * (inputs + 2))));
    runButton->setText(tr("Рассчитать"));
    cancelButton->setText(tr("Отмена"));
    saveRow_->retranslate();
    reportButtons_.retranslate();
    if (tornado_) drawTornado();
    if (sobol_) drawSobol();
    else if (sobolError_) sobolSentence->setText(sobolStatus());
    if (sobolBusy()) showProgress();
    else progressLabel->setText(sobolStatus());
}

void SensitivityWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && reportButtons_.print != nullptr) retranslate();
}

void SensitivityWindow::remember() const {
    QSettings saved(QStringLiteral("airduel"), QStringLiteral("airduel"));
    saved.setValue(settingKey("measure"), measure->currentIndex());
    saved.setValue(settingKey("percent"), percent->value());
    saved.setValue(settingKey("step"), step->value());
    saved.setValue(settingKey("byStep"), byStep->isChecked());
    saved.setValue(settingKey("samples"), samples->value());
    saved.setValue(settingKey("bootstrap"), bootstrap->value());
    saved.setValue(settingKey("seed"), seed->text());
    saved.setValue(settingKey("tab"), tabs->currentIndex());
}

void SensitivityWindow::tornadoChanged() {
    remember();
    tornadoTimer_->start();
}

void SensitivityWindow::startTornado() {
    const TornadoSettings settings = tornadoSettings();
    if (tornadoWorker_.joinable()) {
        tornadoWorker_.request_stop();
        tornadoWorker_.join();
    }
    const std::uint64_t run = ++tornadoRuns_;
    tornado_.reset();
    updateSaveable();
    // Fifteen evaluations: milliseconds for most inputs, off the window's thread for the slow.
    tornadoWorker_ = std::jthread([this, settings, run](std::stop_token stop) {
        EvaluationOptions options;
        options.stop = stop;
        try {
            auto result = std::make_shared<Tornado>(runTornado(settings, options));
            QMetaObject::invokeMethod(this, [this, run, result] { tornadoFinished(run, result); }, Qt::QueuedConnection);
        } catch (const ExactStopped&) {
            // A newer question or the window's end: nothing to show.
        } catch (const std::exception& e) {
            const QString why = QString::fromUtf8(e.what());
            QMetaObject::invokeMethod(this, [this, run, why] {
                if (run != tornadoRuns_) return;
                if (tornadoWorker_.joinable()) tornadoWorker_.join();
                tornadoSentence->setText(why);
            }, Qt::QueuedConnection);
        }
    });
}

void SensitivityWindow::tornadoFinished(std::uint64_t run, std::shared_ptr<Tornado> tornado) {
    if (run != tornadoRuns_) return;  // a newer question is on its way
    if (tornadoWorker_.joinable()) tornadoWorker_.join();
    tornado_ = std::move(*tornado);
    drawTornado();
    updateSaveable();
    emit tornadoShown();
}

void SensitivityWindow::drawTornado() {
    const Tornado& t = *tornado_;
    const std::string decimal = readingDecimal();
    tornadoSentence->setText(QString::fromStdString(airduel::tornadoSentence(t, decimal)));
    BarChart c;
    const QString change = t.settings.step ? tr("на шаг %1").arg(wholeText(*t.settings.step))
                                           : tr("на %1 % своего значения").arg(fixedText(t.settings.percent, 1));
    c.title = tr("Доля %1: каждый вход уменьшен и увеличен %2").arg(quotedMeasure(t.settings.measure), change);
    c.axisTitle = tr("Доля %1, %").arg(quotedMeasure(t.settings.measure));
    c.legend = {{kLowColour, tr("вход уменьшен")}, {kHighColour, tr("вход увеличен")}};
    const std::optional<double> base = t.base.percent;
    double low = base.value_or(100), high = base.value_or(0);
    for (const TornadoBar& bar : t.bars) {
        for (const TornadoSide* side : {&bar.low, &bar.high}) {
            if (const auto p = side->percent()) {
                low = std::min(low, *p);
                high = std::max(high, *p);
            }
        }
    }
    if (high < low) std::swap(low, high);
    const double pad = std::max(0.5, (high - low) * 0.05);
    c.low = std::max(0.0, low - pad);
    c.high = std::min(100.0, high + pad);
    c.tickDecimals = decimalsFor(c.high - c.low);
    if (base) {
        c.base = *base;
        c.baseLabel = tr("исходный сценарий: %1").arg(shareText(*base));
    }
    for (const TornadoBar& bar : t.bars) {
        BarRow row;
        row.caption = tr("%1 (%2)").arg(QString::fromUtf8(fieldCaption(bar.field)), wholeText(bar.base));
        const std::pair<const TornadoSide*, QColor> sides[] = {{&bar.low, kLowColour}, {&bar.high, kHighColour}};
        for (std::size_t j = 0; j < 2; ++j) {
            const TornadoSide& side = *sides[j].first;
            DrawnBar& drawn = row.bars[j];
            drawn.colour = sides[j].second;
            const auto p = side.percent();
            drawn.from = base.value_or(p.value_or(0));
            drawn.to = p.value_or(drawn.from);
            drawn.shown = p.has_value();
            drawn.labelRight = drawn.to > drawn.from || (drawn.to == drawn.from && j == 1);
            drawn.label = tr("при %1: %2").arg(wholeText(side.value),
                                               p ? shareText(*p) : side.outOfRange ? tr("вне диапазона") : tr("нет доли"));
        }
        c.rows.push_back(std::move(row));
    }
    tornadoView->setChart(std::move(c));
}

void SensitivityWindow::startSobol() {
    if (sobolBusy()) return;
    SobolSettings settings = sobolSettings();
    validate(settings);
    sobol_.reset();
    sobolError_ = nullptr;
    sobolSentence->clear();
    sobolView->setChart({});
    sobolDone_->store(0);
    sobolTotal_->store(0);
    runButton->setEnabled(false);
    cancelButton->setEnabled(true);
    updateSaveable();
    sobolWorker_ = std::jthread([this, settings, done = sobolDone_, total = sobolTotal_](std::stop_token stop) {
        EvaluationOptions options;
        options.stop = stop;
        options.progress = [done, total](std::size_t d, std::size_t t) {
            total->store(t);
            done->store(d);
        };
        std::shared_ptr<Sobol> result;
        std::exception_ptr error;
        try {
            result = std::make_shared<Sobol>(runSobol(settings, options));
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(this, [this, result, error] { sobolFinished(result, error); }, Qt::QueuedConnection);
    });
    progressTimer_->start();
    showProgress();
}

void SensitivityWindow::cancelSobol() {
    if (!sobolBusy()) return;
    sobolWorker_.request_stop();
    cancelButton->setEnabled(false);
}

void SensitivityWindow::showProgress() {
    const std::size_t done = sobolDone_->load(), total = sobolTotal_->load();
    progress->setRange(0, total > 0 ? static_cast<int>(total) : 1);
    progress->setValue(static_cast<int>(std::min(done, total)));
    if (!sobolBusy()) return;
    if (sobolWorker_.get_stop_token().stop_requested())
        progressLabel->setText(tr("Останавливается…"));
    else if (total > 0 && done == total)
        progressLabel->setText(tr("Интервалы бутстрепа…"));
    else
        progressLabel->setText(tr("Рассчитано сценариев: %1 из %2").arg(wholeText(static_cast<long long>(done)),
                                                                       wholeText(static_cast<long long>(total))));
}

void SensitivityWindow::sobolFinished(std::shared_ptr<Sobol> sobol, std::exception_ptr error) {
    if (sobolWorker_.joinable()) sobolWorker_.join();
    progressTimer_->stop();
    runButton->setEnabled(true);
    cancelButton->setEnabled(false);
    showProgress();
    sobolError_ = error;
    if (error) {
        sobolSentence->setText(sobolStatus());
    } else {
        sobol_ = std::move(*sobol);
        drawSobol();
    }
    progressLabel->setText(sobolStatus());
    updateSaveable();
    if (sobol_) emit sobolShown();
    emit sobolEnded();
}

QString SensitivityWindow::sobolStatus() const {
    if (sobol_) return tr("Готово.");
    if (!sobolError_) return {};
    try {
        std::rethrow_exception(sobolError_);
    } catch (const ExactStopped&) {
        return tr("Расчёт отменён.");
    } catch (const SobolNoShare& e) {
        return QString::fromStdString(sobolNoShareText(e, readingDecimal()));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

void SensitivityWindow::drawSobol() {
    const Sobol& s = *sobol_;
    std::string sentence = airduel::sobolSentence(s, readingDecimal());
    if (const std::string why = sobolPlanReason(s, readingDecimal()); !why.empty()) sentence += ". " + why;
    sobolSentence->setText(QString::fromStdString(sentence));
    BarChart c;
    c.title = tr("Индексы Соболя доли %1: N = %2, точек %3, зерно %4")
                  .arg(quotedMeasure(s.settings.measure), wholeText(static_cast<long long>(s.settings.samples)),
                       wholeText(static_cast<long long>(s.settings.evaluations())))
                  .arg(s.settings.seed);
    c.axisTitle = tr("Индекс");
    c.legend = {{kFirstColour, tr("первого порядка")}, {kTotalColour, tr("полный")},
                {Qt::black, tr("отрезок: 95 % интервал бутстрепа")}};
    double low = 0, high = 0.1;
    std::vector<std::size_t> order(s.settings.ranges.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto total = [&](std::size_t i) { return s.indices.total[i].estimate.value_or(-1e300); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return total(a) > total(b); });
    for (std::size_t i : order) {
        const SobolRange& range = s.settings.ranges[i];
        BarRow row;
        row.caption = tr("%1 (%2…%3)").arg(QString::fromUtf8(fieldCaption(range.field)), wholeText(range.from), wholeText(range.to));
        const std::pair<const IndexEstimate*, QColor> kinds[] = {{&s.indices.first[i], kFirstColour},
                                                                 {&s.indices.total[i], kTotalColour}};
        for (std::size_t j = 0; j < 2; ++j) {
            const IndexEstimate& e = *kinds[j].first;
            DrawnBar& drawn = row.bars[j];
            drawn.colour = kinds[j].second;
            drawn.shown = e.estimate.has_value();
            drawn.to = e.estimate.value_or(0);
            drawn.labelRight = true;
            const std::string decimal = readingDecimal();
            drawn.label = QString::fromStdString(indexText(e.estimate, decimal));
            if (e.low && e.high) {
                drawn.whisker = std::pair(*e.low, *e.high);
                drawn.label += QStringLiteral(" [%1; %2]").arg(QString::fromStdString(indexText(e.low, decimal)),
                                                               QString::fromStdString(indexText(e.high, decimal)));
            }
            for (double v : {drawn.to, e.low.value_or(0), e.high.value_or(0)}) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        c.rows.push_back(std::move(row));
    }
    c.low = low;
    c.high = high + (high - low) * 0.02;
    c.tickDecimals = c.high - c.low >= 0.5 ? 1 : 2;
    sobolView->setChart(std::move(c));
}

void SensitivityWindow::updateSaveable() {
    const bool shown = sobolTab() ? sobol_.has_value() : tornado_.has_value();
    saveRow_->setSaveable(shown);
    reportButtons_.setEnabled(tornado_.has_value() || sobol_.has_value());
}

QString SensitivityWindow::settingsText(bool ofSobol) const {
    if (ofSobol) {
        const SobolSettings& s = sobol_->settings;
        QStringList ranges;
        for (const SobolRange& r : s.ranges)
            ranges << tr("%1 %2…%3").arg(QString::fromUtf8(fieldCaption(r.field)), wholeText(r.from), wholeText(r.to));
        return tr("Индексы Соболя доли %1: N = %2, точек %3, повторных выборок %4, зерно %5; точный расчёт, испытаний в "
                  "серии: %6; диапазоны: %7")
            .arg(quotedMeasure(s.measure), wholeText(static_cast<long long>(s.samples)),
                 wholeText(static_cast<long long>(s.evaluations())), wholeText(s.bootstrap))
            .arg(s.seed)
            .arg(s.trials)
            .arg(ranges.join(QStringLiteral("; ")));
    }
    const TornadoSettings& s = tornado_->settings;
    const QString change = s.step ? tr("на шаг %1").arg(wholeText(*s.step))
                                  : tr("на %1 % своего значения").arg(fixedText(s.percent, 1));
    return tr("Торнадо доли %1: каждый вход уменьшен и увеличен %2; точный расчёт, испытаний в серии: %3")
        .arg(quotedMeasure(s.measure), change)
        .arg(s.trials);
}

QString SensitivityWindow::caption() const {
    const bool ofSobol = sobolTab();
    return tr("Исходные данные — %1. %2. %3")
        .arg(sensitivityInputsText(base_), settingsText(ofSobol), ofSobol ? sobolText() : tornadoText());
}

void SensitivityWindow::exportPng(const QString& path) { savePng(sobolTab() ? sobolView : tornadoView, path, caption()); }

void SensitivityWindow::exportSvg(const QString& path) {
    saveSvg(sobolTab() ? sobolView : tornadoView, path, windowTitle(), caption());
}

void SensitivityWindow::exportCsv(const QString& path) {
    saveBytes(path, QByteArray::fromStdString(sobolTab() ? sobolCsv(*sobol_) : tornadoCsv(*tornado_)));
}

void SensitivityWindow::paintReport(QPagedPaintDevice& device) const {
    SensitivityReportContent content{base_, nullptr, {}, {}, nullptr, nullptr, {}, {}, nullptr};
    if (tornado_) {
        content.tornado = &*tornado_;
        content.tornadoSettings = settingsText(false);
        content.tornadoSentence = tornadoText();
        content.tornadoChart = &tornadoView->chart();
    }
    if (sobol_) {
        content.sobol = &*sobol_;
        content.sobolSettings = settingsText(true);
        content.sobolSentence = sobolText();
        content.sobolChart = &sobolView->chart();
    }
    paintSensitivityReport(device, content, QDateTime::currentDateTime());
}

SensitivityWindow* openSensitivityWindow(QWidget* parent, const ScenarioTexts& texts) {
    Scenario base;
    readInto(base, texts);
    auto* window = new SensitivityWindow(base, parent);
    window->show();
    return window;
}

}  // namespace airduel
