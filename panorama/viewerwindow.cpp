// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewerwindow.h"

#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QTextBlock>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "fileio/scenarioread.h"
#include "launchlog.h"
#include "measures/outcomes.h"
#include "qtshared/errorbox.h"
#include "qtshared/languagechoice.h"
#include "scenariotext/intconv.h"

namespace airduel::panorama {

namespace {

// Runs the window that loads a scenario, plays a trial from a seed and replays it with its log
// beside the scene. openConfig() fills config_, runTrial() turns it into timeline_, and setTime()
// moves the replay: the timer, the slider and a new trial go through it, so that view, caption,
// slider and status line change together. view_ holds a plain pointer to the timeline owned here
// and has to be told when that is replaced or destroyed. Captions come from retranslate(), which
// runs again when the language changes, and syncControls() brings the buttons in line with the
// scenario, timeline and play state.
constexpr int kSliderSteps = 10000;
constexpr int kFrameMs = 30;
// At ×1 the replay runs one time unit per second, or faster when it would last longer
// than this many seconds.
constexpr double kLongestReplaySeconds = 30;

// The size the window opens at where the screen has room for it.
constexpr QSize kPreferredSize(1180, 760);
// Room left for the window manager's frame and title bar, which are not known before the
// window is shown.
constexpr QSize kFrameAllowance(16, 48);

struct Swatch {
    const char* name;
    QColor colour;
    const char* text;
};

// The order of the rows is the index shared by swatches_ and swatchTexts_. The strings are just
// marked for translation here and looked up by tr() in retranslate(), so that a change of language
// reaches them.
const Swatch kSwatches[] = {
    {"swatchBattery", colours::kBattery, QT_TRANSLATE_NOOP("airduel::panorama::ViewerWindow", "ЗРУ и ее ракеты")},
    {"swatchAircraft", colours::kAircraft, QT_TRANSLATE_NOOP("airduel::panorama::ViewerWindow", "самолет и его ракеты")},
    {"swatchHit", colours::kHit, QT_TRANSLATE_NOOP("airduel::panorama::ViewerWindow", "поражение")},
    {"swatchDestroyed", colours::kDestroyed, QT_TRANSLATE_NOOP("airduel::panorama::ViewerWindow", "пораженная сторона")},
    {"swatchPath", colours::kPath, QT_TRANSLATE_NOOP("airduel::panorama::ViewerWindow", "путь самолета")},
};

// A square of the scene's colour framed in the theme's text colour, so that it stands out
// from any background, dark or light, even where the colour itself does not.
QPixmap swatchPicture(const QColor& colour, const QWidget& on) {
    const int side = std::max(8, on.fontMetrics().height() * 3 / 4);
    const qreal ratio = on.devicePixelRatioF();
    // side counts logical pixels; the picture needs side × ratio real ones to stay sharp. At a
    // ratio of 2, a side of 15 takes 30 pixels.
    QPixmap picture(QSize(side, side) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(on.palette().color(QPalette::WindowText), 1.5));
    painter.setBrush(colour);
    painter.drawRect(QRectF(0.75, 0.75, side - 1.5, side - 1.5));
    return picture;
}

QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Creates the widgets mostly without captions, connects them, and then lets retranslate() fill in
// the texts. A widget that retranslate() touches must exist before that call, and fitToScreen()
// comes after it because minimumSizeHint() depends on the texts.
ViewerWindow::ViewerWindow(QWidget* parent) : QMainWindow(parent) {
    fileMenu_ = menuBar()->addMenu(QString());
    fileMenu_->setObjectName(QStringLiteral("fileMenu"));
    openAction_ = fileMenu_->addAction(QString());
    openAction_->setObjectName(QStringLiteral("open"));
    openAction_->setShortcut(QKeySequence::Open);
    fileMenu_->addSeparator();
    exitAction_ = fileMenu_->addAction(QString());
    exitAction_->setObjectName(QStringLiteral("exit"));
    exitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    addLanguageMenu(menuBar());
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
    outcome_->setWordWrap(true);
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

    auto* legend = new QWidget(side);
    legend->setObjectName(QStringLiteral("legend"));
    auto* legendLayout = new QGridLayout(legend);
    legendLayout->setContentsMargins(0, 0, 0, 0);
    legendLayout->setVerticalSpacing(2);
    int row = 0;
    for (const Swatch& s : kSwatches) {
        auto* swatch = new QLabel(legend);
        swatch->setObjectName(QString::fromLatin1(s.name));
        auto* text = new QLabel(legend);
        text->setObjectName(QString::fromLatin1(s.name) + QStringLiteral("Text"));
        legendLayout->addWidget(swatch, row, 0);
        legendLayout->addWidget(text, row, 1);
        swatches_.append(swatch);
        swatchTexts_.append(text);
        ++row;
    }
    legendLayout->setColumnStretch(1, 1);
    paintSwatches();
    sideLayout->addWidget(legend);

    auto* seedRow = new QHBoxLayout();
    seedLabel_ = new QLabel(side);
    seedLabel_->setObjectName(QStringLiteral("seedLabel"));
    seedEdit_ = new QLineEdit(side);
    seedEdit_->setObjectName(QStringLiteral("seed"));
    // Twenty digits still admit numbers above the 64-bit maximum, such as 99999999999999999999, so
    // the text is parsed and checked again when the trial is repeated.
    seedEdit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), seedEdit_));
    seedLabel_->setBuddy(seedEdit_);
    repeatButton_ = new QPushButton(side);
    repeatButton_->setObjectName(QStringLiteral("repeat"));
    seedRow->addWidget(seedLabel_);
    seedRow->addWidget(seedEdit_, 1);
    seedRow->addWidget(repeatButton_);
    sideLayout->addLayout(seedRow);
    newTrialButton_ = new QPushButton(side);
    newTrialButton_->setObjectName(QStringLiteral("newTrial"));
    sideLayout->addWidget(newTrialButton_);

    // The replay interleaves the two sides by time, but a trial plays all the battery's launches
    // first and the aircraft's after them; without this a hit aircraft firing on looks wrong.
    order_ = new QLabel(side);
    order_->setObjectName(QStringLiteral("firingOrder"));
    order_->setWordWrap(true);
    sideLayout->addWidget(order_);

    logLabel_ = new QLabel(side);
    logLabel_->setObjectName(QStringLiteral("logLabel"));
    sideLayout->addWidget(logLabel_);
    log_ = new QPlainTextEdit(side);
    log_->setObjectName(QStringLiteral("log"));
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The text of a QPlainTextEdit lies in its viewport, and tooltip events arrive there; a filter
    // on log_ itself would miss them.
    log_->viewport()->installEventFilter(this);
    sideLayout->addWidget(log_, 1);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({820, 340});
    layout->addWidget(splitter, 1);

    auto* controls = new QHBoxLayout();
    playButton_ = new QPushButton(central);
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
                showErrorBox(tr("Зерно — целое число от 0 до 18446744073709551615"));
                return;
            }
            runTrial(*seed);
        });
    });
    // Return acts as a click, so it shares the parsing and the error box, and does nothing while
    // the button is disabled.
    connect(seedEdit_, &QLineEdit::returnPressed, repeatButton_, &QPushButton::click);
    connect(playButton_, &QPushButton::clicked, this, [this] { guarded([this] { playing() ? pause() : play(); }); });
    // Answers the user's moves: setTime() blocks this signal when it sets the slider itself.
    connect(slider_, &QSlider::valueChanged, this, [this](int v) { guarded([this, v] { fromSlider(v); }); });
    connect(speedGroup_, &QButtonGroup::idClicked, this, [this](int id) { setSpeed(id); });
    connect(&timer_, &QTimer::timeout, this, [this] { guarded([this] { tick(); }); });

    retranslate();
    fitToScreen();
}

// Runs at the end of construction and again on a language change, so it has to leave the replay
// where it was: the log and the caption are rebuilt, while time_ and the play state are kept.
void ViewerWindow::retranslate() {
    setErrorBoxCaption(tr("Панорама"));
    fileMenu_->setTitle(tr("Файл"));
    openAction_->setText(tr("Открыть..."));
    exitAction_->setText(tr("Выход"));
    for (std::size_t i = 0; i < std::size(kSwatches); ++i)
        swatchTexts_[static_cast<qsizetype>(i)]->setText(tr(kSwatches[i].text));
    seedLabel_->setText(tr("Зерно:"));
    repeatButton_->setText(tr("Повторить"));
    repeatButton_->setToolTip(tr("Провести испытание заново с этим зерном"));
    newTrialButton_->setText(tr("Новое испытание"));
    newTrialButton_->setToolTip(tr("Провести испытание с новым зерном от часов"));
    playButton_->setToolTip(tr("Пустить или приостановить показ"));
    slider_->setToolTip(tr("Время показа: перетащите, чтобы перейти к любому моменту"));
    for (QAbstractButton* b : speedGroup_->buttons())
        b->setToolTip(tr("Скорость показа: в %1 раз быстрее обычной").arg(speedGroup_->id(b)));
    order_->setText(tr("Сначала стреляет ЗРУ, затем самолет, что бы ни сделала ЗРУ: "
                       "поэтому и сбитый самолет выпускает свои ракеты."));
    logLabel_->setText(tr("Журнал пусков:"));
    showScenario();
    if (timeline_) {
        // Comes before setTime(), because it refills the log lines that setTime() puts on screen
        // through showOutcome().
        showTrial();
        setTime(time_);
    } else {
        outcome_->setText(tr("Нет сценария: откройте файл (Файл → Открыть...)"));
        status_->clear();
    }
    syncControls();
    sayLanguageProblem(*this);
}

void ViewerWindow::showScenario() {
    const QString caption = tr("Панорама — дуэль батареи ПВО и самолета");
    if (!config_) {
        setWindowTitle(caption);
        scenarioText_->clear();
        return;
    }
    setWindowTitle(caption + QStringLiteral(" — ") + configName_);
    scenarioText_->setText(fromUtf8(scenarioText(config_->scenario)));
}

void ViewerWindow::fitToScreen() {
    const QRect area = screen()->availableGeometry();
    // An available area of 1024×768 leaves 1008×720, while a large one gives the full 1180×760.
    // The minimum is applied last and wins, even on a screen too small for it.
    const QSize size = kPreferredSize.boundedTo(area.size() - kFrameAllowance).expandedTo(minimumSizeHint());
    resize(size);
    const QSize outer = size + kFrameAllowance;
    // Centres the window together with the allowance for its frame: at the preferred size on
    // 1920×1080 the offsets are 362 and 136. A window larger than the area gets an offset of 0,
    // which keeps its top left corner in view.
    move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
         area.y() + std::max(0, (area.height() - outer.height()) / 2));
}

void ViewerWindow::paintSwatches() {
    for (std::size_t i = 0; i < std::size(kSwatches); ++i)
        swatches_[static_cast<qsizetype>(i)]->setPixmap(swatchPicture(kSwatches[i].colour, *this));
}

void ViewerWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A swatch's outline is painted into its pixmap in the palette's text colour, so a theme
    // change needs new pictures. The list is empty until the constructor has made the labels.
    if (event->type() == QEvent::PaletteChange && !swatches_.isEmpty()) paintSwatches();
    if (event->type() == QEvent::LanguageChange && fileMenu_ != nullptr) retranslate();
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == log_->viewport() && event->type() == QEvent::ToolTip) {
        // Each line's figures in full.
        auto* help = static_cast<QHelpEvent*>(event);
        // cursorForPosition() gives the nearest line even for a point in the empty space below the
        // text, so the point is checked against the line's own rectangle further down.
        const QTextBlock block = log_->cursorForPosition(help->pos()).block();
        QTextCursor first(block), last(block);
        last.movePosition(QTextCursor::EndOfBlock);
        const QRect top = log_->cursorRect(first), bottom = log_->cursorRect(last);
        const QRect drawn(0, top.top(), log_->viewport()->width(), bottom.bottom() - top.top() + 1);
        const int line = block.blockNumber();
        // Block numbers serve as indexes into fullLog_, since the log shows one entry per block
        // from the first on; holding back the last line does not shift them. An empty log still
        // has a block 0, which the size check turns away.
        if (line >= 0 && line < fullLog_.size() && drawn.contains(help->pos()))
            QToolTip::showText(help->globalPos(), fullLog_[line], log_->viewport(), drawn);
        else
            QToolTip::hideText();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Members, timeline_ among them, are destroyed before the QWidget destructor deletes the child
// view, so a pointer left in the view would outlive its target.
ViewerWindow::~ViewerWindow() {
    // The view reads the timeline; let it go first.
    view_->setTimeline(nullptr);
}

void ViewerWindow::startUp() {
    const QString where = tr("Текущая папка: %1.").arg(QDir::toNativeSeparators(QDir::currentPath()));
    openConfig(QString::fromLatin1(kConfigFileName), QString::fromLatin1(kConfigFileName), where);
}

bool ViewerWindow::openConfig(const QString& path, const QString& shownName, const QString& where) {
    try {
        // A regular file only: a FIFO named config.dat must not keep the window waiting.
        ScenarioFile config =
            readScenarioFile(QFile::encodeName(path).toStdString(), shownName.toStdString(), FileKinds::RegularOnly);
        // Reached once the file has been read: a failed read throws before anything is changed, so
        // the old scenario, its trial and a running replay go on.
        pause();
        config_ = std::move(config);
        configName_ = shownName;
    } catch (const ScenarioFileError& e) {
        QString text = QString::fromStdString(e.what());
        if (!where.isEmpty()) text += u'\n' + where;
        text += u'\n' + (config_ ? tr("Показ прежнего сценария продолжается.")
                                 : tr("Откройте файл сценария: Файл → Открыть..."));
        showErrorBox(text);
        return false;
    }
    showScenario();
    newTrial();
    return true;
}

void ViewerWindow::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Открыть файл сценария"), QDir::currentPath(),
                                                      tr("Файлы сценария (*.dat);;Все файлы (*)"));
    if (!path.isEmpty()) openConfig(path, QDir::toNativeSeparators(path));
}

void ViewerWindow::newTrial() { runTrial(clockSeed()); }

void ViewerWindow::runTrial(std::uint64_t seed) {
    if (!config_) return;
    pause();
    // The assignment destroys the previous timeline, to which view_ still points until the next
    // statement, so nothing that could repaint may come between the two. If recordTrial() throws,
    // the old timeline stays in place.
    timeline_ = std::make_unique<Timeline>(recordTrial(config_->scenario, seed));
    view_->setTimeline(timeline_.get());
    seedEdit_->setText(QString::number(seed));
    showTrial();
    setTime(timeline_->start());
    // pause() has already synced the controls, but on the first trial timeline_ was still null
    // then; this call enables the play button and the slider.
    syncControls();
    const TrialRecord& r = timeline_->record();
    if (!r.error.empty()) {
        const QString error = fromUtf8(trialErrorText(r));
        showErrorBox(r.launches.empty()
                         ? tr("Испытание не удалось провести: %1").arg(error)
                         : tr("Испытание прервано после %n пусков: %1", nullptr, static_cast<int>(r.launches.size()))
                               .arg(error));
    }
}

void ViewerWindow::showTrial() {
    shownLog_.clear();
    fullLog_.clear();
    for (const LogLine& line : launchLog(*timeline_)) {
        shownLog_ << fromUtf8(line.shown);
        fullLog_ << fromUtf8(line.full);
    }
    // An empty marker equals neither true nor false, so the next showOutcome() rewrites the log
    // even if the replay stands on the same side of the outcome as before.
    logHoldsOutcome_.reset();
}

void ViewerWindow::showOutcome() {
    // A trial without an outcome counts as reached, so its log is shown whole, and the test stops
    // before the empty outcomeAt() could be dereferenced.
    const TrialRecord& r = timeline_->record();
    // Told when the replay gets there, not before: the caption and the log's last line.
    const bool reached = !r.outcome || time_ >= *timeline_->outcomeAt();
    if (!r.outcome)
        outcome_->setText(tr("Испытание прервано ошибкой"));
    else if (reached)
        outcome_->setText(QString::fromUtf8(outcomeCaption(*r.outcome)));
    else
        outcome_->setText(tr("Исход — когда закончатся полеты ракет (t = %1)")
                              .arg(fromUtf8(replayTimeText(*timeline_, *timeline_->outcomeAt()))));
    if (logHoldsOutcome_ == reached) return;  // keeps the reader's place in the log
    logHoldsOutcome_ = reached;
    log_->setPlainText((reached ? shownLog_ : shownLog_.mid(0, shownLog_.size() - 1)).join(u'\n'));
}

void ViewerWindow::syncControls() {
    newTrialButton_->setEnabled(config_.has_value());
    repeatButton_->setEnabled(config_.has_value());
    seedEdit_->setEnabled(config_.has_value());
    playButton_->setEnabled(timeline_ != nullptr);
    slider_->setEnabled(timeline_ != nullptr);
    playButton_->setText(playing() ? tr("Пауза") : tr("Пуск"));
}

void ViewerWindow::setTime(double t) {
    if (!timeline_) return;
    time_ = t > timeline_->end() ? timeline_->end() : (t >= timeline_->start() ? t : timeline_->start());  // NaN: start
    view_->showTime(time_);
    showOutcome();
    // Limits of opposite sign near the largest double could overflow when subtracted; long double
    // holds their span where it is wider than double. The Timeline constructor keeps the span
    // above zero.
    const long double span = static_cast<long double>(timeline_->end()) - timeline_->start();
    // With a start of −2 and an end of 100, t = 49 gives a share of 0.5 and slider position 5000.
    const long double share = std::clamp((static_cast<long double>(time_) - timeline_->start()) / span, 0.0L, 1.0L);
    // Without the block, setValue() would come back through fromSlider(), which would replace the
    // exact time by that of the nearest slider step, and playback would advance in rounded steps.
    const QSignalBlocker block(slider_);
    slider_->setValue(static_cast<int>(std::lround(static_cast<double>(share) * kSliderSteps)));
    const std::optional<double> range = timeline_->range(time_);
    status_->setText(tr("t = %1 из %2; дальность %3")
                         .arg(QString::number(time_, 'g', 7), QString::number(timeline_->end(), 'g', 7),
                              range ? QString::number(*range, 'g', 7) : QStringLiteral("—")));
}

void ViewerWindow::fromSlider(int value) {
    if (!timeline_) return;
    const long double span = static_cast<long double>(timeline_->end()) - timeline_->start();
    const long double t = timeline_->start() + span * value / kSliderSteps;
    // The right end of the slider gives end() itself: a time rounded to just below it could leave
    // the outcome untold when the last flight ends there.
    setTime(value >= kSliderSteps ? timeline_->end() : static_cast<double>(t));
}

void ViewerWindow::play() {
    if (!timeline_) return;
    if (time_ >= timeline_->end()) setTime(timeline_->start());
    // Started afresh on each play, or the first tick would count the time spent paused and jump
    // ahead.
    elapsed_.start();
    timer_.start(kFrameMs);
    syncControls();
}

// May be called with no timeline or with the timer already stopped; openConfig() and runTrial()
// rely on that.
void ViewerWindow::pause() {
    timer_.stop();
    syncControls();
}

void ViewerWindow::setSpeed(int factor) {
    if (factor != 1 && factor != 4 && factor != 16) return;
    speed_ = factor;
    // setChecked() does not emit idClicked, so a call from code marks the button without coming
    // back here.
    if (QAbstractButton* b = speedGroup_->button(factor)) b->setChecked(true);
}

void ViewerWindow::tick() {
    if (!timeline_) return pause();
    // Measures the real time since the last tick instead of counting on kFrameMs, so a late timer
    // event makes a longer step, not a slower replay.
    const double seconds = static_cast<double>(elapsed_.restart()) / 1000.0;
    const double span = timeline_->end() - timeline_->start();
    // A span of 300 runs at 10 units a second and takes 30 seconds at ×1; a span of 12 runs at 1
    // and takes 12.
    const double unitsPerSecond = std::max(1.0, span / kLongestReplaySeconds);
    const double next = time_ + seconds * unitsPerSecond * speed_;
    // Negated so that a NaN also ends the replay. Landing on end() exactly, which is not before
    // outcomeAt(), lets setTime() tell the outcome before the timer stops.
    if (!(next < timeline_->end())) {
        setTime(timeline_->end());
        pause();
        return;
    }
    setTime(next);
}

}  // namespace airduel::panorama
