// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewerwindow.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "fileio/scenarioread.h"
#include "qtshared/errorbox.h"
#include "report/outcomes.h"
#include "report/realtext.h"
#include "scenariotext/intconv.h"

namespace airduel::panorama {

namespace {

constexpr int kSliderSteps = 10000;
constexpr int kFrameMs = 30;
// At ×1 the replay runs one time unit per second, or faster when it would last longer
// than this many seconds.
constexpr double kLongestReplaySeconds = 30;

const QString kCaption = QStringLiteral("Панорама — дуэль батареи ПВО и самолета");

// The shortest text that reads back as the same double, so a value can be checked exactly.
QString exact(double v) { return QString::fromStdString(realText(v)); }

const std::array<const char*, Scenario::kFieldCount> kFieldNames = {
    "Скорость самолета", "Интервал пусков самолета", "Ракет у самолета", "Дальность ракет самолета",
    "Интервал пусков ЗРУ", "Ракет у ЗРУ", "Дальность ракет ЗРУ"};

QString sideName(Side side) { return side == Side::Battery ? QStringLiteral("ЗРУ") : QStringLiteral("Самолет"); }

}  // namespace

ViewerWindow::ViewerWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(kCaption);
    resize(1180, 760);

    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    openAction_ = file->addAction(QStringLiteral("Открыть..."));
    openAction_->setShortcut(QKeySequence::Open);
    file->addSeparator();
    exitAction_ = file->addAction(QStringLiteral("Выход"));
    exitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(openAction_, &QAction::triggered, this, [this] { guarded([this] { chooseFile(); }); });
    connect(exitAction_, &QAction::triggered, this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    outcome_ = new QLabel(central);
    outcome_->setObjectName(QStringLiteral("outcome"));
    QFont big = outcome_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    outcome_->setFont(big);
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(outcome_);

    auto* splitter = new QSplitter(Qt::Horizontal, central);
    view_ = new ReplayView(splitter);
    view_->setObjectName(QStringLiteral("replayView"));
    splitter->addWidget(view_);

    auto* side = new QWidget(splitter);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(6, 0, 0, 0);
    scenarioText_ = new QLabel(side);
    scenarioText_->setObjectName(QStringLiteral("scenario"));
    scenarioText_->setTextFormat(Qt::PlainText);
    sideLayout->addWidget(scenarioText_);

    auto* legend = new QLabel(side);
    legend->setObjectName(QStringLiteral("legend"));
    auto swatch = [](const QColor& c, const QString& text) {
        return QStringLiteral("<span style=\"color:%1\">■</span> %2").arg(c.name(), text);
    };
    legend->setText(swatch(colours::kBattery, QStringLiteral("ЗРУ и ее ракеты")) + QStringLiteral("<br>") +
                    swatch(colours::kAircraft, QStringLiteral("самолет и его ракеты")) + QStringLiteral("<br>") +
                    swatch(colours::kHit, QStringLiteral("поражение")) + QStringLiteral("<br>") +
                    swatch(colours::kDestroyed, QStringLiteral("пораженная сторона")) + QStringLiteral("<br>") +
                    swatch(colours::kPath, QStringLiteral("путь самолета")));
    sideLayout->addWidget(legend);

    auto* seedRow = new QHBoxLayout();
    auto* seedLabel = new QLabel(QStringLiteral("Зерно:"), side);
    seedEdit_ = new QLineEdit(side);
    seedEdit_->setObjectName(QStringLiteral("seed"));
    seedEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), seedEdit_));
    seedLabel->setBuddy(seedEdit_);
    repeatButton_ = new QPushButton(QStringLiteral("Повторить"), side);
    repeatButton_->setObjectName(QStringLiteral("repeat"));
    repeatButton_->setToolTip(QStringLiteral("Провести испытание заново с этим зерном"));
    seedRow->addWidget(seedLabel);
    seedRow->addWidget(seedEdit_, 1);
    seedRow->addWidget(repeatButton_);
    sideLayout->addLayout(seedRow);
    newTrialButton_ = new QPushButton(QStringLiteral("Новое испытание"), side);
    newTrialButton_->setObjectName(QStringLiteral("newTrial"));
    sideLayout->addWidget(newTrialButton_);

    sideLayout->addWidget(new QLabel(QStringLiteral("Журнал пусков:"), side));
    log_ = new QPlainTextEdit(side);
    log_->setObjectName(QStringLiteral("log"));
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    sideLayout->addWidget(log_, 1);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({820, 340});
    layout->addWidget(splitter, 1);

    auto* controls = new QHBoxLayout();
    playButton_ = new QPushButton(QStringLiteral("Пуск"), central);
    playButton_->setObjectName(QStringLiteral("play"));
    slider_ = new QSlider(Qt::Horizontal, central);
    slider_->setObjectName(QStringLiteral("time"));
    slider_->setRange(0, kSliderSteps);
    status_ = new QLabel(central);
    status_->setObjectName(QStringLiteral("status"));
    status_->setMinimumWidth(260);
    controls->addWidget(playButton_);
    controls->addWidget(slider_, 1);
    controls->addWidget(status_);
    speedGroup_ = new QButtonGroup(this);
    for (int factor : {1, 4, 16}) {
        auto* b = new QPushButton(QStringLiteral("×%1").arg(factor), central);
        b->setObjectName(QStringLiteral("speed%1").arg(factor));
        b->setCheckable(true);
        b->setChecked(factor == 1);
        speedGroup_->addButton(b, factor);
        controls->addWidget(b);
    }
    layout->addLayout(controls);
    setCentralWidget(central);

    connect(newTrialButton_, &QPushButton::clicked, this, [this] { guarded([this] { newTrial(); }); });
    connect(repeatButton_, &QPushButton::clicked, this, [this] {
        guarded([this] {
            const std::optional<std::uint64_t> seed = parseUnsigned64(seedEdit_->text().trimmed().toStdString());
            if (!seed) {
                showErrorBox(QStringLiteral("Зерно — целое число от 0 до 18446744073709551615"));
                return;
            }
            runTrial(*seed);
        });
    });
    connect(seedEdit_, &QLineEdit::returnPressed, repeatButton_, &QPushButton::click);
    connect(playButton_, &QPushButton::clicked, this, [this] { guarded([this] { playing() ? pause() : play(); }); });
    connect(slider_, &QSlider::valueChanged, this, [this](int v) { guarded([this, v] { fromSlider(v); }); });
    connect(speedGroup_, &QButtonGroup::idClicked, this, [this](int id) { setSpeed(id); });
    connect(&timer_, &QTimer::timeout, this, [this] { guarded([this] { tick(); }); });

    outcome_->setText(QStringLiteral("Нет сценария: откройте файл (Файл → Открыть...)"));
    syncControls();
}

ViewerWindow::~ViewerWindow() {
    // The view reads the timeline; let it go first.
    view_->setTimeline(nullptr);
}

void ViewerWindow::startUp() {
    const QString where = QStringLiteral("Текущая папка: %1.").arg(QDir::toNativeSeparators(QDir::currentPath()));
    openConfig(QString::fromLatin1(kConfigFileName), QString::fromLatin1(kConfigFileName), where);
}

bool ViewerWindow::openConfig(const QString& path, const QString& shownName, const QString& where) {
    try {
        // A regular file only: a FIFO named config.dat must not keep the window waiting.
        ScenarioFile config =
            readScenarioFile(QFile::encodeName(path).toStdString(), shownName.toStdString(), FileKinds::RegularOnly);
        pause();
        config_ = std::move(config);
        configName_ = shownName;
    } catch (const ScenarioFileError& e) {
        QString text = QString::fromStdString(e.what());
        if (!where.isEmpty()) text += u'\n' + where;
        text += u'\n' + (config_ ? QStringLiteral("Показ прежнего сценария продолжается.")
                                 : QStringLiteral("Откройте файл сценария: Файл → Открыть..."));
        showErrorBox(text);
        return false;
    }
    setWindowTitle(kCaption + QStringLiteral(" — ") + configName_);
    QString lines;
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        lines += QStringLiteral("%1: %2\n").arg(QString::fromUtf8(kFieldNames[static_cast<std::size_t>(i)]))
                     .arg(config_->scenario.values()[static_cast<std::size_t>(i)]);
    }
    scenarioText_->setText(lines.trimmed());
    newTrial();
    return true;
}

void ViewerWindow::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Открыть файл сценария"), QDir::currentPath(),
                                                      QStringLiteral("Файлы сценария (*.dat);;Все файлы (*)"));
    if (!path.isEmpty()) openConfig(path, QDir::toNativeSeparators(path));
}

void ViewerWindow::newTrial() { runTrial(clockSeed()); }

void ViewerWindow::runTrial(std::uint64_t seed) {
    if (!config_) return;
    pause();
    timeline_ = std::make_unique<Timeline>(recordTrial(config_->scenario, seed));
    view_->setTimeline(timeline_.get());
    seedEdit_->setText(QString::number(seed));
    showTrial();
    setTime(timeline_->start());
    syncControls();
    const TrialRecord& r = timeline_->record();
    if (!r.error.empty()) {
        const QString error = QString::fromStdString(r.error);
        showErrorBox(r.launches.empty()
                         ? QStringLiteral("Испытание не удалось провести: %1").arg(error)
                         : QStringLiteral("Испытание прервано после %1 пусков: %2").arg(r.launches.size()).arg(error));
    }
}

void ViewerWindow::showTrial() {
    const TrialRecord& r = timeline_->record();
    outcome_->setText(r.outcome ? QString::fromUtf8(outcomeText(*r.outcome).caption)
                                : QStringLiteral("Испытание прервано ошибкой"));
    log_->setPlainText(logText());
}

QString ViewerWindow::logText() const {
    const TrialRecord& r = timeline_->record();
    QStringList lines;
    lines << QStringLiteral("Зерно: %1").arg(r.seed);
    if (r.derived) {
        lines << QStringLiteral("Момент разворота самолета: %1").arg(exact(r.turnTime));
        lines << QStringLiteral("Предел стрельбы ЗРУ по времени: %1").arg(exact(r.horizon));
    }
    for (std::size_t i = 0; i < timeline_->missiles().size(); ++i) {
        const MissileFlight& m = timeline_->missiles()[i];
        const LaunchRecord& l = m.launch;
        QString line = QStringLiteral("%1, ракета %2: пуск в %3 (такт %4), дальность %5, скорость %6, "
                                      "вероятность %7, жребий %8 — ")
                           .arg(sideName(l.side))
                           .arg(l.number)
                           .arg(exact(l.launchTime))
                           .arg(l.clock)
                           .arg(exact(l.rangeAtLaunch), exact(l.missileSpeed), exact(l.killProbability), exact(l.draw));
        if (!l.hit)
            line += QStringLiteral("промах, полет до %1").arg(exact(m.end));
        else if (m.hitNotAfterLaunch)
            line += QStringLiteral("поражение; время поражения %1 не позже пуска, показано в момент пуска")
                        .arg(exact(l.hitTime));
        else
            line += QStringLiteral("поражение в %1").arg(exact(l.hitTime));
        lines << line;
    }
    if (r.outcome) {
        lines << QStringLiteral("Исход: %1 (сравнены времена поражения: ракетой самолета %2, ракетой ЗРУ %3)")
                     .arg(QString::fromUtf8(outcomeText(*r.outcome).caption), exact(r.a), exact(r.b));
    } else {
        lines << QStringLiteral("Испытание прервано: %1").arg(QString::fromStdString(r.error));
    }
    return lines.join(u'\n');
}

void ViewerWindow::syncControls() {
    newTrialButton_->setEnabled(config_.has_value());
    repeatButton_->setEnabled(config_.has_value());
    seedEdit_->setEnabled(config_.has_value());
    playButton_->setEnabled(timeline_ != nullptr);
    slider_->setEnabled(timeline_ != nullptr);
    playButton_->setText(playing() ? QStringLiteral("Пауза") : QStringLiteral("Пуск"));
}

void ViewerWindow::setTime(double t) {
    if (!timeline_) return;
    time_ = t > timeline_->end() ? timeline_->end() : (t >= timeline_->start() ? t : timeline_->start());  // NaN: start
    view_->showTime(time_);
    const long double span = static_cast<long double>(timeline_->end()) - timeline_->start();
    const long double share = std::clamp((static_cast<long double>(time_) - timeline_->start()) / span, 0.0L, 1.0L);
    const QSignalBlocker block(slider_);
    slider_->setValue(static_cast<int>(std::lround(static_cast<double>(share) * kSliderSteps)));
    const std::optional<double> range = timeline_->range(time_);
    status_->setText(QStringLiteral("t = %1 из %2; дальность %3")
                         .arg(QString::number(time_, 'g', 7), QString::number(timeline_->end(), 'g', 7),
                              range ? QString::number(*range, 'g', 7) : QStringLiteral("—")));
}

void ViewerWindow::fromSlider(int value) {
    if (!timeline_) return;
    const long double span = static_cast<long double>(timeline_->end()) - timeline_->start();
    const long double t = timeline_->start() + span * value / kSliderSteps;
    setTime(value >= kSliderSteps ? timeline_->end() : static_cast<double>(t));
}

void ViewerWindow::play() {
    if (!timeline_) return;
    if (time_ >= timeline_->end()) setTime(timeline_->start());
    elapsed_.start();
    timer_.start(kFrameMs);
    syncControls();
}

void ViewerWindow::pause() {
    timer_.stop();
    syncControls();
}

void ViewerWindow::setSpeed(int factor) {
    if (factor != 1 && factor != 4 && factor != 16) return;
    speed_ = factor;
    if (QAbstractButton* b = speedGroup_->button(factor)) b->setChecked(true);
}

void ViewerWindow::tick() {
    if (!timeline_) return pause();
    const double seconds = static_cast<double>(elapsed_.restart()) / 1000.0;
    const double span = timeline_->end() - timeline_->start();
    const double unitsPerSecond = std::max(1.0, span / kLongestReplaySeconds);
    const double next = time_ + seconds * unitsPerSecond * speed_;
    if (!(next < timeline_->end())) {
        setTime(timeline_->end());
        pause();
        return;
    }
    setTime(next);
}

}  // namespace airduel::panorama
