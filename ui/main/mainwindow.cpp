// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "comparisonwindow.h"
#include "handoff/viewerlaunch.h"
#include "qtshared/errorbox.h"
#include "qtshared/languagechoice.h"
#include "report/outcomes.h"
#include "report/percent.h"
#include "report/reportlines.h"
#include "report/seriessizes.h"
#include "resultscsv.h"
#include "scenariofiles.h"
#include "scenariotext/refusal.h"
#include "ui/chart/chartwindow.h"
#include "ui/common/designedpalette.h"
#include "ui/common/fonts.h"
#include "ui/common/screenfit.h"
#include "ui/common/settings.h"
#include "ui/print/handoutreport.h"
#include "ui/study/convergencewindow.h"
#include "ui/study/studywindow.h"
#include "uncountedline.h"

namespace airduel {

namespace {

constexpr int kClientWidth = 693;
constexpr int kClientHeight = 436;

const QColor kSilver(192, 192, 192);
const QColor kCream(255, 251, 240);
const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);  // the input boxes' outline
// Lines of results that no longer match the fields: grey, still 4.5 : 1 on white.
const QColor kFadedText(118, 118, 118);

// The splash picture, stretched over the whole panel without keeping its proportions.
class StretchedImage : public QWidget {
public:
    StretchedImage(QWidget* parent, const QString& resource) : QWidget(parent), image_(resource) {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), image_);
    }

private:
    QImage image_;
};

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QFont& font, int x, int y,
              const QColor& colour = Qt::black) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->adjustSize();
    l->move(x, y);
    return l;
}

Shape* shape(QWidget* parent, const QString& name, const QRect& r, const QColor& fill, const QColor& outline) {
    auto* s = new Shape(parent, fill, outline);
    s->setObjectName(name);
    s->setGeometry(r);
    return s;
}

QPushButton* flatButton(QWidget* parent, const QString& name, const QString& caption, const QRect& r) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(r);
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    QFont f = fonts::windowDefault();
    f.setBold(true);
    b->setFont(f);
    return b;
}

// Where each input field stands, with its caption above it.
struct InputPlace {
    const char* caption;
    QRect box;
    QRect edit;
};

const InputPlace kInputPlaces[Scenario::kFieldCount] = {
    {QT_TRANSLATE_NOOP("airduel::MainWindow", "Скорость самолета"), {15, 31, 155, 23}, {19, 35, 146, 15}},
    {QT_TRANSLATE_NOOP("airduel::MainWindow", "Интервал м/у пусками ракет"), {15, 71, 155, 23}, {19, 75, 146, 15}},
    {QT_TRANSLATE_NOOP("airduel::MainWindow", "Кол-во ракет в боекомплекте"), {15, 111, 155, 23}, {19, 115, 146, 15}},
    {QT_TRANSLATE_NOOP("airduel::MainWindow", "Мак дальность полета ракеты"), {15, 151, 155, 23}, {19, 155, 146, 15}},
    {QT_TRANSLATE_NOOP("airduel::MainWindow", "Интервал м/у пусками ракет"), {191, 31, 155, 23}, {196, 35, 145, 16}},
    {QT_TRANSLATE_NOOP("airduel::MainWindow", "Кол-во ракет в боекомплекте"), {191, 71, 155, 23}, {196, 75, 145, 16}},
    {QT_TRANSLATE_NOOP("airduel::MainWindow", "Мак-ая дальность полета рак."), {191, 111, 155, 23}, {196, 115, 145, 16}},
};

// Fields in the order the Tab key visits them (the reading order differs).
constexpr int kTabOrder[Scenario::kFieldCount] = {3, 2, 1, 0, 5, 4, 6};

}  // namespace

MainWindow::MainWindow(std::optional<std::uint64_t> seed, QWidget* parent)
    : QMainWindow(parent),
      seed_(seed ? *seed : clockSeed()),
      source_(seed_),
      ownLauncher_(std::make_unique<DetachedLauncher>()) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(fonts::windowDefault());
    buildControls();
    buildMenu();
    readLocale();
    retranslate();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    // The form's colours hold under any desktop theme; the menu bar keeps the theme's.
    client->setPalette(designedPalette(kSilver));

    // Back to front: plain shapes and labels lie beneath the windowed controls.
    background = shape(client, QStringLiteral("Shape1"), {0, 0, kClientWidth, kClientHeight}, kSilver, Qt::black);
    calculateFrame = shape(client, QStringLiteral("Shape3"), {192, 151, 82, 27}, kCream, Qt::black);
    divider = new QFrame(client);
    divider->setObjectName(QStringLiteral("Bevel1"));
    divider->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    divider->setGeometry(180, 5, 2, 170);
    resultsFrame = shape(client, QStringLiteral("Shape2"), {7, 193, 679, 237}, QColor(128, 128, 128), QColor(128, 0, 128));
    for (std::size_t i = 0; i < inputBoxes.size(); ++i) {
        inputBoxes[i] = shape(client, QStringLiteral("Shape%1").arg(i + 4), kInputPlaces[i].box, Qt::white, kTeal);
    }

    // The chart's legend: each series' colour and its number of trials.
    legendTitle = new QLabel(client);
    legendTitle->setObjectName(QStringLiteral("Label4"));
    legendTitle->setWordWrap(true);
    legendTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    legendTitle->setGeometry(376, 8, 55, 26);
    for (std::size_t k = 0; k < kSeriesSizes.size(); ++k) {
        const int y = 48 + 32 * static_cast<int>(k);
        legendSwatches[k] = shape(client, QStringLiteral("Shape%1").arg(11 + k), {376, y, 17, 17}, kSeriesColours[k],
                                  Qt::black);
        legendLabels[k] = label(client, QStringLiteral("Label%1").arg(1 + k), QStringLiteral("- %1").arg(kSeriesSizes[k]),
                                fonts::windowDefault(), 400, y);
    }

    aircraftHeading = label(client, QStringLiteral("Label5"), QString(),
                            fonts::tahoma(true), 5, 1, kNavy);
    batteryHeading = label(client, QStringLiteral("Label6"), QString(), fonts::tahoma(true),
                           186, 1, kNavy);
    resultsHeading = label(client, QStringLiteral("Label7"), QString(), fonts::tahoma(true),
                           13, 179, kNavy);
    modelFrame = shape(client, QStringLiteral("Shape14"), {288, 151, 98, 27}, kCream, Qt::black);

    calculateButton = flatButton(client, QStringLiteral("SpeedButton1"), QString(), {193, 152, 80, 25});
    modelButton = flatButton(client, QStringLiteral("SpeedButton2"), QString(), {289, 152, 96, 25});
    connect(calculateButton, &QPushButton::clicked, this, [this] { guarded([this] { onCalculate(); }); });
    connect(modelButton, &QPushButton::clicked, this, [this] { guarded([this] { onOpenModel(); }); });

    for (std::size_t i = 0; i < inputEdits.size(); ++i) {
        const InputPlace& place = kInputPlaces[i];
        auto* edit = new QLineEdit(QString::fromStdString(kInitialTexts[i]), client);
        edit->setObjectName(QStringLiteral("LabeledEdit%1").arg(i + 1));
        edit->setGeometry(place.edit);
        edit->setFrame(false);
        edit->setFont(fonts::tahoma(true));
        edit->setTextMargins(0, 0, 0, 0);
        // A style sheet stops the form's palette from reaching the edit: give it its own.
        edit->setPalette(designedPalette(kSilver));
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; border: none; padding: 0px; }"));
        // Keys typed while the splash panel covers the field must not change it.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { markOutdated(); });
        auto* caption = label(client, QStringLiteral("LabeledEdit%1Label").arg(i + 1), QString(),
                              fonts::windowDefault(), place.edit.x(), place.edit.y() - 16);
        caption->setBuddy(edit);  // names the edit for screen readers
        inputBoxes[i]->frameFocusOf(edit);
        openContextMenuFromKeyboard(edit);
        inputEdits[i] = edit;
        inputCaptions[i] = caption;
    }

    chart_ = makeResultsChart(client);
    chartWidget = chart_->widget();
    chartWidget->setObjectName(QStringLiteral("Chart1"));
    chartWidget->setGeometry(456, 8, 225, 169);
    chartWidget->setFocusPolicy(Qt::NoFocus);
    // A native OpenGL window would show through the splash panel: keep it hidden until then.
    chartWidget->hide();
    chartWidget->installEventFilter(this);  // a double click opens the large chart

    resultsList = new QListWidget(client);
    resultsList->setObjectName(QStringLiteral("ListBox1"));
    resultsList->setGeometry(8, 194, 677, 235);
    resultsList->setFrameShape(QFrame::NoFrame);
    resultsList->setFont(fonts::tahoma(false));
    resultsList->setUniformItemSizes(true);
    resultsList->setSelectionMode(QAbstractItemView::SingleSelection);
    resultsList->setSortingEnabled(false);
    resultsList->setPalette(designedPalette(kSilver));
    resultsList->setStyleSheet(QStringLiteral("QListWidget::item { height: 13px; padding: 0px; }"));

    for (std::size_t i = 0; i + 1 < std::size(kTabOrder); ++i)
        setTabOrder(inputEdits[static_cast<std::size_t>(kTabOrder[i])], inputEdits[static_cast<std::size_t>(kTabOrder[i + 1])]);
    setTabOrder(inputEdits[static_cast<std::size_t>(kTabOrder[std::size(kTabOrder) - 1])], resultsList);

    splashPanel = new QWidget(client);
    splashPanel->setObjectName(QStringLiteral("Panel1"));
    splashPanel->setGeometry(0, 0, kClientWidth, kClientHeight);
    splashPanel->setFocusPolicy(Qt::NoFocus);
    splashPanel->setAutoFillBackground(true);
    splashPicture = new StretchedImage(splashPanel, QStringLiteral(":/airduel/splash/splash.jpg"));
    splashPicture->setObjectName(QStringLiteral("Image1"));
    splashPicture->setGeometry(0, 0, kClientWidth, kClientHeight);
    splashPanel->raise();

    inputEdits[3]->setFocus();
}

void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    fileMenu = bar->addMenu(QString());
    fileMenu->setObjectName(QStringLiteral("N1"));
    startAction = fileMenu->addAction(QString());
    startAction->setObjectName(QStringLiteral("N2"));
    // The commands from the keyboard; Enter alone still runs nothing.
    calculateAction = fileMenu->addAction(QString());
    calculateAction->setObjectName(QStringLiteral("CalculateItem"));
    calculateAction->setShortcuts({QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return)});
    modelAction = fileMenu->addAction(QString());
    modelAction->setObjectName(QStringLiteral("ModelItem"));
    chartWindowAction = fileMenu->addAction(QString());
    chartWindowAction->setObjectName(QStringLiteral("ChartWindowItem"));
    fileMenu->addSeparator();
    openScenarioAction = fileMenu->addAction(QString());
    openScenarioAction->setObjectName(QStringLiteral("OpenScenarioItem"));
    openScenarioAction->setShortcut(QKeySequence::Open);
    saveScenarioAction = fileMenu->addAction(QString());
    saveScenarioAction->setObjectName(QStringLiteral("SaveScenarioItem"));
    saveScenarioAction->setShortcut(QKeySequence::Save);
    for (QAction* a : {calculateAction, modelAction, chartWindowAction, openScenarioAction, saveScenarioAction})
        a->setEnabled(false);
    fileMenu->addSeparator();
    // The report of the last Calculate, once there is one.
    reportAction = fileMenu->addAction(QString());
    reportAction->setObjectName(QStringLiteral("SaveReportItem"));
    printAction = fileMenu->addAction(QString());
    printAction->setObjectName(QStringLiteral("PrintItem"));
    printAction->setShortcut(QKeySequence::Print);
    for (QAction* a : {reportAction, printAction}) {
        a->setEnabled(false);
        connect(this, &MainWindow::calculated, a, [this, a] { a->setEnabled(!lastRun_.empty()); });
    }
    const PaintReport paintReport = [this](QPagedPaintDevice& device) {
        paintRunReport(device, *this, QDateTime::currentDateTime());
    };
    connect(reportAction, &QAction::triggered, this, [this, paintReport] {
        guarded([&] {
            const QString suggested = QDir(lastFolder()).filePath(QStringLiteral("airduel-%1.pdf").arg(seed_));
            const QString path = saveReportPdf(this, suggested, paintReport);
            if (!path.isEmpty()) rememberFolderOf(path);
        });
    }, Qt::QueuedConnection);
    connect(printAction, &QAction::triggered, this, [this, paintReport] { guarded([&] { printReport(this, paintReport); }); },
            Qt::QueuedConnection);
    fileMenu->addSeparator();
    exitAction = fileMenu->addAction(QString());
    exitAction->setObjectName(QStringLiteral("N3"));
    // The parameter study opens its own window on the fields' scenario.
    studyMenu = bar->addMenu(QString());
    studyMenu->setObjectName(QStringLiteral("StudyMenu"));
    studyAction = studyMenu->addAction(QString());
    studyAction->setObjectName(QStringLiteral("StudyAction"));
    connect(studyAction, &QAction::triggered, this, [this] { guarded([this] { openStudyWindow(this, inputTexts()); }); });
    comparisonAction = studyMenu->addAction(QString());
    comparisonAction->setObjectName(QStringLiteral("ComparisonAction"));
    connect(comparisonAction, &QAction::triggered, this, [this] { guarded([this] { onShowComparison(); }); });
    convergenceAction = studyMenu->addAction(QString());
    convergenceAction->setObjectName(QStringLiteral("ConvergenceAction"));
    connect(convergenceAction, &QAction::triggered, this,
            [this] { guarded([this] { openConvergenceWindow(this, inputTexts()); }); });
    helpMenu = bar->addMenu(QString());
    helpMenu->setObjectName(QStringLiteral("N4"));
    taskAction = helpMenu->addAction(QString());
    taskAction->setObjectName(QStringLiteral("N5"));
    aboutAction = helpMenu->addAction(QString());
    aboutAction->setObjectName(QStringLiteral("N6"));
    connect(startAction, &QAction::triggered, this, [this] { guarded([this] { onStart(); }); });
    connect(exitAction, &QAction::triggered, this, [this] { guarded([this] { onExit(); }); });
    connect(calculateAction, &QAction::triggered, this, [this] { guarded([this] { onCalculate(); }); });
    connect(modelAction, &QAction::triggered, this, [this] { guarded([this] { onOpenModel(); }); });
    connect(chartWindowAction, &QAction::triggered, this, [this] { guarded([this] { onShowChartWindow(); }); });
    // Queued like the Help items: the file dialogs are modal.
    connect(openScenarioAction, &QAction::triggered, this, [this] { guarded([this] { onOpenScenario(); }); },
            Qt::QueuedConnection);
    connect(saveScenarioAction, &QAction::triggered, this, [this] { guarded([this] { onSaveScenario(); }); },
            Qt::QueuedConnection);
    // Queued, so that a press sent by a screen reader returns before the modal window runs.
    connect(taskAction, &QAction::triggered, this, [this] { guarded([this] { onShowTask(); }); }, Qt::QueuedConnection);
    connect(aboutAction, &QAction::triggered, this, [this] { guarded([this] { onShowAbout(); }); }, Qt::QueuedConnection);
    // The menus also open with Alt and the Latin letter on the same key as in English
    // programs, for a keyboard without the Russian layout switched on.
    // In English the titles' own mnemonics are these keys (see retranslate).
    auto openMenu = [bar](QMenu* menu) { return [bar, menu] { bar->setActiveAction(menu->menuAction()); }; };
    const std::pair<QMenu*, Qt::Key> latinKeys[] = {{fileMenu, Qt::Key_F}, {helpMenu, Qt::Key_H}, {studyMenu, Qt::Key_S}};
    for (std::size_t i = 0; i < std::size(latinKeys); ++i) {
        latinMenuKeys_[i] = new QShortcut(QKeySequence(Qt::ALT | latinKeys[i].second), this);
        latinMenuKeys_[i]->setObjectName(QStringLiteral("LatinKey") + latinKeys[i].first->objectName());
        connect(latinMenuKeys_[i], &QShortcut::activated, this, openMenu(latinKeys[i].first));
    }
    addLanguageMenu(bar);
    buildResultsMenu();
    // The trials counted nowhere go in a line of their own beneath the client area, which
    // stays 693 x 436 below the menu bar.
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setPalette(designedPalette(kSilver));
    statusBar()->setAutoFillBackground(true);
    uncounted_ = new UncountedLine(statusBar());
    statusBar()->addWidget(uncounted_, 1);
    // In its place while the fields differ from the texts the results came from.
    outdatedLine_ = new QLabel(statusBar());
    outdatedLine_->setObjectName(QStringLiteral("OutdatedLine"));
    outdatedLine_->setFont(fonts::tahoma(true));
    QPalette outdatedPalette = designedPalette(kSilver);
    outdatedPalette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    outdatedLine_->setPalette(outdatedPalette);
    outdatedLine_->hide();
    statusBar()->addWidget(outdatedLine_, 1);
    setFixedSize(kClientWidth, kClientHeight + bar->sizeHint().height() + statusBar()->sizeHint().height());
}

void MainWindow::buildResultsMenu() {
    copyLineAction = new QAction(resultsList);
    copyLineAction->setObjectName(QStringLiteral("CopyLineItem"));
    copyLineAction->setShortcut(QKeySequence::Copy);
    copyLineAction->setShortcutContext(Qt::WidgetShortcut);
    selectAllAction = new QAction(resultsList);
    selectAllAction->setObjectName(QStringLiteral("SelectAllItem"));
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setShortcutContext(Qt::WidgetShortcut);
    resultsList->addAction(copyLineAction);
    resultsList->addAction(selectAllAction);
    connect(copyLineAction, &QAction::triggered, this, [this] { guarded([this] { onCopyLines(); }); });
    connect(selectAllAction, &QAction::triggered, this, [this] {
        // Single selection for the mouse; all lines at once from the keyboard.
        if (resultsList->count() == 0) return;
        const QModelIndex first = resultsList->model()->index(0, 0);
        const QModelIndex last = resultsList->model()->index(resultsList->count() - 1, 0);
        resultsList->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    });

    copyAllAction = new QAction(this);
    copyAllAction->setObjectName(QStringLiteral("CopyAllItem"));
    saveCsvAction = new QAction(this);
    saveCsvAction->setObjectName(QStringLiteral("SaveCsvItem"));
    connect(copyAllAction, &QAction::triggered, this, [this] { guarded([this] { onCopyAll(); }); });
    connect(saveCsvAction, &QAction::triggered, this, [this] { guarded([this] { onSaveCsv(); }); },
            Qt::QueuedConnection);
    resultsList->setContextMenuPolicy(Qt::CustomContextMenu);
    openContextMenuFromKeyboard(resultsList);
    connect(resultsList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        copyAllAction->setEnabled(resultsList->count() > 0);
        saveCsvAction->setEnabled(!lastRun_.empty());
        QMenu menu(resultsList);
        menu.setObjectName(QStringLiteral("ResultsMenu"));
        menu.addAction(copyAllAction);
        menu.addAction(saveCsvAction);
        menu.exec(resultsList->viewport()->mapToGlobal(at));
    });
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!centred_) {
        centred_ = true;
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chartWidget && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { onShowChartWindow(); });
        return true;
    }
    // While the splash panel covers the fields, no key reaches them; shortcuts (the menus'
    // Alt keys) still work, since the override request is left unaccepted.
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            if (splashPanel && splashPanel->isVisible()) return true;
            break;
        default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) readLocale();
    if (event->type() == QEvent::LanguageChange && uncounted_ != nullptr) retranslate();
    QMainWindow::changeEvent(event);
}

void MainWindow::retranslate() {
    setWindowTitle(tr("  Имитация модели отражения воздушной атаки батареей ПВО"));
    legendTitle->setText(tr("Кол-во испытаний"));
    const std::pair<QLabel*, QString> headings[] = {{aircraftHeading, tr("Характериситки самолета:")},
                                                    {batteryHeading, tr("Характеристики ЗРУ:")},
                                                    {resultsHeading, tr("Результаты испытаний:")}};
    for (const auto& [heading, text] : headings) {
        heading->setText(text);
        heading->adjustSize();
    }
    calculateButton->setText(tr("Вычислить"));
    modelButton->setText(tr("3D модель"));
    for (std::size_t i = 0; i < inputCaptions.size(); ++i) {
        inputCaptions[i]->setText(tr(kInputPlaces[i].caption));
        inputCaptions[i]->adjustSize();
    }
    chartWidget->setAccessibleName(tr("Диаграмма результатов"));
    resultsList->setAccessibleName(tr("Результаты испытаний"));
    splashPicture->setAccessibleName(tr("Заставка: летчик в кабине и два реактивных самолета"));

    fileMenu->setTitle(tr("&Файл"));
    startAction->setText(tr("Начать вычисления"));
    calculateAction->setText(tr("Вычислить"));
    modelAction->setText(tr("3D модель"));
    chartWindowAction->setText(tr("Диаграмма в отдельном окне"));
    openScenarioAction->setText(tr("Открыть сценарий…"));
    saveScenarioAction->setText(tr("Сохранить сценарий…"));
    reportAction->setText(tr("Сохранить отчёт (PDF)…"));
    printAction->setText(tr("Печать…"));
    exitAction->setText(tr("Выход"));
    studyMenu->setTitle(tr("&Исследование"));
    studyAction->setText(tr("Зависимость от параметра…"));
    comparisonAction->setText(tr("Сравнение с точным расчётом…"));
    convergenceAction->setText(tr("Сходимость…"));
    helpMenu->setTitle(tr("&Справка"));
    taskAction->setText(tr("Задание на выполнение КП"));
    aboutAction->setText(tr("О программе"));
    // A Latin key that is now a title's own mnemonic would make the two ambiguous.
    const std::pair<const QMenu*, QLatin1String> latinMenus[] = {
        {fileMenu, QLatin1String("&F")}, {helpMenu, QLatin1String("&H")}, {studyMenu, QLatin1String("&S")}};
    for (std::size_t i = 0; i < latinMenuKeys_.size(); ++i)
        latinMenuKeys_[i]->setEnabled(!latinMenus[i].first->title().contains(latinMenus[i].second, Qt::CaseInsensitive));
    copyLineAction->setText(tr("Копировать"));
    selectAllAction->setText(tr("Выделить всё"));
    copyAllAction->setText(tr("Копировать всё"));
    saveCsvAction->setText(tr("Сохранить как CSV…"));

    // The results in the new language: the report lines, their tooltips and the lines beneath.
    clearReport();
    const std::vector<SeriesResult> run = lastRun_;
    lastRun_.clear();
    for (const SeriesResult& series : run) {
        lastRun_.push_back(series);
        appendReport(series.trials, series.tally);
    }
    uncounted_->setRun(lastRun_, locale_);
    markOutdated();
}

void MainWindow::readLocale() {
    locale_ = QLocale();  // the system's, unless the program set its own
    chart_->setLocale(locale_);
    if (chartWindow_) chartWindow_->setLocale(locale_);
}

void MainWindow::setHelpWindows(QDialog* task, QDialog* about) {
    taskWindow_ = task;
    aboutWindow_ = about;
}

void MainWindow::setViewerLauncher(ViewerLauncher* launcher) { launcher_ = launcher; }

ScenarioTexts MainWindow::inputTexts() const {
    ScenarioTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = inputEdits[i]->text().toStdString();
    return texts;
}

void MainWindow::readInputs() { readInto(scenario_, inputTexts()); }

void MainWindow::onCalculate() {
    readInputs();
    try {
        checkCapacity(scenario_);  // refused before anything is cleared
    } catch (const ScenarioRefused& e) {
        throw std::runtime_error(refusalText(e));  // for the error box
    }
    runInputs_ = RunInputs{inputTexts(), scenario_, seed_, calculations_ + 1};
    clearReport();
    lastRun_.clear();
    clearChart();
    uncounted_->setRun(lastRun_, locale_);
    markOutdated();
    // From a copy of the state as this Calculate finds it: the exact figures follow the
    // window's history, as its trials do.
    exact_ = exactCommand(scenario_, state_, kSeriesSizes);
    ++calculations_;
    const auto notify = qScopeGuard([this] { emit calculated(); });
    for (std::size_t k = 0; k < kSeriesSizes.size(); ++k) runSeries(kSeriesSizes[k], static_cast<int>(k));
}

void MainWindow::runSeries(std::int32_t trials, int seriesIndex) {
    const OutcomeTally tally = runTrialSeries(scenario_, state_, source_, trials);
    lastRun_.push_back({trials, tally});
    appendChartRow(seriesIndex, trials, tally);
    appendReport(trials, tally);
    uncounted_->setRun(lastRun_, locale_);
}

void MainWindow::appendReport(std::int32_t trials, const OutcomeTally& tally) {
    const std::string decimal = locale_.decimalPoint().toStdString();
    const auto lines = reportLines(trials, tally, decimal);
    const auto counts = reportOrder(tally);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(lines[i]));
        if (i >= 1 && i <= counts.size()) {
            // How far the share can be trusted: its 95 % Wilson interval.
            const Interval w = wilson95(counts[i - 1], trials);
            QString tip = tr("95 % доверительный интервал: %1–%2 %")
                              .arg(locale_.toString(w.low, 'f', 1), locale_.toString(w.high, 'f', 1));
            if (const SeriesExpectation* e = exactSeries(exact_, lastRun_.size() - 1))
                tip += u'\n' + exactShareLine(*e, static_cast<int>(i - 1), locale_);
            item->setToolTip(tip);
        }
        resultsList->addItem(item);
    }
}

void MainWindow::clearReport() { resultsList->clear(); }

void MainWindow::appendChartRow(int seriesIndex, std::int32_t trials, const OutcomeTally& tally) {
    for (std::int32_t count : reportOrder(tally)) chart_->addBar(seriesIndex, percentValue(count, trials));
    refreshChartWindow();
}

void MainWindow::clearChart() {
    chart_->clear();
    refreshChartWindow();
}

void MainWindow::refreshChartWindow() {
    if (!chartWindow_) return;
    chartWindow_->showRun(lastRun_, exact_);
    chartWindow_->setInputs(runInputs_ ? inputsCaption(*runInputs_) : QString(), outdated_);
}

void MainWindow::markOutdated() {
    // Undoing an edit back to the same texts makes the results current again.
    outdated_ = runInputs_ && inputTexts() != runInputs_->texts;
    for (int i = 0; i < resultsList->count(); ++i)
        resultsList->item(i)->setForeground(outdated_ ? QBrush(kFadedText) : QBrush());
    chart_->setDimmed(outdated_);
    if (outdatedLine_) {
        if (runInputs_) {
            outdatedLine_->setText(tr("Результаты устарели: они для %1. Нажмите «Вычислить».")
                                       .arg(inputsShort(*runInputs_)));
            outdatedLine_->setToolTip(tr("Результаты получены для исходных данных: %1.")
                                          .arg(inputsCaption(*runInputs_)));
        }
        outdatedLine_->setVisible(outdated_);
        uncounted_->setVisible(!outdated_);
    }
    refreshChartWindow();
    if (comparisonWindow_) comparisonWindow_->showRun(*this);
}

void MainWindow::onShowComparison() {
    if (!comparisonWindow_) {
        comparisonWindow_ = new ComparisonWindow(this);
        connect(this, &MainWindow::calculated, comparisonWindow_, [this] { comparisonWindow_->showRun(*this); });
    }
    comparisonWindow_->showRun(*this);
    comparisonWindow_->show();
    comparisonWindow_->raise();
    comparisonWindow_->activateWindow();
}

void MainWindow::onShowChartWindow() {
    if (!chartWindow_) {
        chartWindow_ = new ChartWindow(this);
        chartWindow_->setLocale(locale_);
        refreshChartWindow();
    }
    chartWindow_->show();
    chartWindow_->raise();
    chartWindow_->activateWindow();
}

QString MainWindow::reportText() const {
    QString text;
    for (int i = 0; i < resultsList->count(); ++i) text += resultsList->item(i)->text() + u'\n';
    return text;
}

std::string MainWindow::resultsCsv() const {
    return runInputs_ ? airduel::resultsCsv(lastRun_, *runInputs_) : std::string();
}

void MainWindow::onCopyAll() {
    // The inputs first, so that pasted results say what they came from.
    if (resultsList->count() > 0 && runInputs_)
        QGuiApplication::clipboard()->setText(inputsLines(*runInputs_) + u'\n' + reportText());
}

void MainWindow::onCopyLines() {
    QList<int> rows;
    for (const QModelIndex& index : resultsList->selectionModel()->selectedRows()) rows << index.row();
    if (rows.isEmpty() && resultsList->currentRow() >= 0) rows << resultsList->currentRow();
    if (rows.isEmpty()) return;
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (int row : rows) lines << resultsList->item(row)->text();
    // One line goes as it is, as the list always copied it; several each end with a line feed.
    QGuiApplication::clipboard()->setText(rows.size() == 1 ? lines.first() : lines.join(u'\n') + u'\n');
}

void MainWindow::onSaveCsv() {
    if (!lastRun_.empty() && runInputs_) saveResultsCsv(this, resultsCsv(), runInputs_->seed);
}

void MainWindow::onOpenScenario() {
    // A file the reader refuses changes no field.
    const std::optional<ScenarioTexts> texts = openScenarioFile(this);
    if (!texts) return;
    for (std::size_t i = 0; i < inputEdits.size(); ++i) inputEdits[i]->setText(QString::fromStdString((*texts)[i]));
}

void MainWindow::onSaveScenario() { saveScenarioFile(this, inputTexts()); }

void MainWindow::onOpenModel() { exportAndLaunch(inputTexts(), launcher_ ? *launcher_ : *ownLauncher_); }

void MainWindow::onStart() {
    splashPanel->hide();
    chartWidget->show();
    for (QAction* a : {calculateAction, modelAction, chartWindowAction, openScenarioAction, saveScenarioAction})
        a->setEnabled(true);
}

void MainWindow::onExit() { close(); }

void MainWindow::onShowTask() {
    if (taskWindow_) taskWindow_->exec();
}

void MainWindow::onShowAbout() {
    if (aboutWindow_) aboutWindow_->exec();
}

}  // namespace airduel
