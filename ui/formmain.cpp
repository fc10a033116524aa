/*
 * Builds the main window in fixed pixel positions and runs its simulation: seven input fields, a
 * results chart, a results list and a splash panel that hides them until the user starts. A
 * calculation reads the fields into scenario_, checks it, clears the old results, then runs three
 * trial series whose tallies go to both chart and list. The series share scenario_, state_ and one
 * random source, created once per window. The 3D and study commands take the fields' texts
 * directly instead of scenario_. The controls must exist before the locale is read, because the
 * chart receives it.
 */
#include "formmain.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "application.h"
#include "handoff/viewerlaunch.h"
#include "fonts.h"
#include "report/percent.h"
#include "report/reportlines.h"
#include "sim/intconv.h"
#include "studywindow.h"

namespace airduel {

namespace {

// The positions in buildControls are absolute pixels within this area, so a change of size means
// moving the controls too.
constexpr int kClientWidth = 693;
constexpr int kClientHeight = 436;

const QColor kSilver(192, 192, 192);
const QColor kCream(255, 251, 240);
const QColor kNavy(0, 0, 128);
const QColor kDesktop(0, 128, 128);  // the classic desktop colour, for the input boxes' outline

// The splash picture, stretched over the whole panel without keeping its proportions.
class StretchedImage : public QWidget {
public:
    // The picture is loaded once here; painting only scales it.
    StretchedImage(QWidget* parent, const QString& resource) : QWidget(parent), image_(resource) {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawing into rect() scales the whole image to the widget's size, whatever the picture's
        // own proportions.
        p.drawImage(rect(), image_);
    }

private:
    QImage image_;
};

// Places a label with its top left corner at (x, y); its size comes from the text. The parent owns
// the label.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QFont& font, int x, int y,
              const QColor& colour = Qt::black) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // Has to follow setFont, since the size is measured in the label's own font.
    l->adjustSize();
    l->move(x, y);
    return l;
}

Shape* shape(QWidget* parent, const char* name, const QRect& r, const QColor& fill, const QColor& outline) {
    auto* s = new Shape(parent, fill, outline);
    s->setObjectName(QString::fromLatin1(name));
    s->setGeometry(r);
    return s;
}

// A button without a frame of its own, meant to lie on a Shape that draws one. It takes no focus,
// so a click leaves the keyboard in the field being edited.
QPushButton* flatButton(QWidget* parent, const char* name, const QString& caption, const QRect& r) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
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

// One input field: `box` is the outlined background and `edit` the frameless editor inside it,
// both in client area coordinates. The texts are UTF-8.
struct EditPlace {
    const char* caption;
    const char* initial;
    QRect box;
    QRect edit;
};

// The index here is also the scenario field number: DataRead copies LabeledEdit[i] to field(i).
// Reordering the entries would therefore send values to other fields. The first four form the
// aircraft column on the left, the last three the column right of the bevel.
const EditPlace kEdits[7] = {
    {"Скорость самолета", "200", {15, 31, 155, 23}, {19, 35, 146, 15}},
    {"Интервал м/у пусками ракет", "2", {15, 71, 155, 23}, {19, 75, 146, 15}},
    {"Кол-во ракет в боекомплекте", "3", {15, 111, 155, 23}, {19, 115, 146, 15}},
    {"Мак дальность полета ракеты", "1000", {15, 151, 155, 23}, {19, 155, 146, 15}},
    {"Интервал м/у пусками ракет", "10", {191, 31, 155, 23}, {196, 35, 145, 16}},
    {"Кол-во ракет в боекомплекте", "3", {191, 71, 155, 23}, {196, 75, 145, 16}},
    {"Мак-ая дальность полета рак.", "1400", {191, 111, 155, 23}, {196, 115, 145, 16}},
};

// Fields in the order the Tab key visits them (the reading order differs).
constexpr int kTabOrder[7] = {3, 2, 1, 0, 5, 4, 6};

}  // namespace

// With a seed, the window starts its random source from that value; without one, from the clock.
// FormCreate comes last because it hands the locale to the chart that buildControls makes.
TFormMain::TFormMain(std::optional<std::uint64_t> seed, QWidget* parent)
    : QMainWindow(parent), ownLauncher_(std::make_unique<DetachedLauncher>()) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("  Имитация модели отражения воздушной атаки батареей ПВО"));
    // The maximise button is left out and the size hint is fixed, as the layout does not stretch.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(fonts::windowDefault());
    buildControls();
    buildMenu();
    FormCreate(seed);
}

TFormMain::~TFormMain() = default;

// The only place where the source is seeded. Later calculations carry on with the same source, so
// pressing the button twice does not restart the sequence.
void TFormMain::FormCreate(std::optional<std::uint64_t> seed) {
    source_.emplace(seed ? *seed : clockSeed());
    readLocale();
}

// Siblings created later are stacked above earlier ones, so the order of creation matters wherever
// controls overlap: each shape has to come before the button, field or list that lies on it.
void TFormMain::buildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    // Back to front: plain shapes and labels lie beneath the windowed controls.
    Shape1 = shape(client, "Shape1", {0, 0, kClientWidth, kClientHeight}, kSilver, Qt::black);
    Shape3 = shape(client, "Shape3", {192, 151, 82, 27}, kCream, Qt::black);
    Bevel1 = new QFrame(client);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    Bevel1->setGeometry(180, 5, 2, 170);
    Shape2 = shape(client, "Shape2", {7, 193, 679, 237}, QColor(128, 128, 128), QColor(128, 0, 128));
    for (int i = 0; i < 7; ++i) {
        // Gives the names Shape4 to Shape10 for i from 0 to 6; the legend goes on from Shape11.
        const QByteArray name = "Shape" + QByteArray::number(i + 4);
        editBoxes[static_cast<std::size_t>(i)] = shape(client, name.constData(), kEdits[i].box, Qt::white, kDesktop);
    }

    // The hand-made legend of the chart.
    Label4 = new QLabel(QStringLiteral("Кол-во испытаний"), client);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4->setGeometry(376, 8, 55, 26);
    // The legend is fixed text beside coloured squares and does not follow the chart. Its rows
    // have to be kept in step with the trial counts and series numbers in SpeedButton1Click.
    Shape11 = shape(client, "Shape11", {376, 48, 17, 17}, QColor(255, 0, 0), Qt::black);
    Label1 = label(client, "Label1", QStringLiteral("- 400"), fonts::windowDefault(), 400, 48);
    Shape12 = shape(client, "Shape12", {376, 80, 17, 17}, QColor(0, 0, 255), Qt::black);
    // The blue row holds the 800-trial series.
    Label2 = label(client, "Label2", QStringLiteral("- 800"), fonts::windowDefault(), 400, 80);
    Shape13 = shape(client, "Shape13", {376, 112, 17, 17}, QColor(255, 255, 0), Qt::black);
    Label3 = label(client, "Label3", QStringLiteral("- 1000"), fonts::windowDefault(), 400, 112);

    Label5 = label(client, "Label5", QStringLiteral("Характериситки самолета:"), fonts::tahoma(true), 5, 1, kNavy);
    Label6 = label(client, "Label6", QStringLiteral("Характеристики ЗРУ:"), fonts::tahoma(true), 186, 1, kNavy);
    Label7 = label(client, "Label7", QStringLiteral("Результаты испытаний:"), fonts::tahoma(true), 13, 179, kNavy);
    Shape14 = shape(client, "Shape14", {288, 151, 98, 27}, kCream, Qt::black);

    // Each button is one pixel smaller on every side than its shape, which leaves the outline
    // visible: Shape3 spans 82 x 27 from (192, 151), this button 80 x 25 from (193, 152).
    SpeedButton1 = flatButton(client, "SpeedButton1", QStringLiteral("Вычислить"), {193, 152, 80, 25});
    SpeedButton2 = flatButton(client, "SpeedButton2", QStringLiteral("3D модель"), {289, 152, 96, 25});
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { guarded([this] { SpeedButton2Click(); }); });

    for (int i = 0; i < 7; ++i) {
        const EditPlace& place = kEdits[i];
        auto* edit = new QLineEdit(QString::fromUtf8(place.initial), client);
        edit->setObjectName(QStringLiteral("LabeledEdit%1").arg(i + 1));
        edit->setGeometry(place.edit);
        // The white shape behind the field already draws the outline, so the field's own frame is
        // off.
        edit->setFrame(false);
        edit->setFont(fonts::tahoma(true));
        edit->setTextMargins(0, 0, 0, 0);
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; padding: 0px; }"));
        // The caption goes 16 pixels above the editor: for the first field 35 - 16 = 19, clear of
        // the box that starts at 31. Its name is set afterwards, as it depends on the index.
        auto* caption = label(client, "", QString::fromUtf8(place.caption), fonts::windowDefault(), place.edit.x(),
                              place.edit.y() - 16);
        caption->setObjectName(QStringLiteral("LabeledEdit%1Label").arg(i + 1));
        caption->setBuddy(edit);  // names the edit for screen readers
        LabeledEdit[static_cast<std::size_t>(i)] = edit;
        LabeledEditCaption[static_cast<std::size_t>(i)] = caption;
    }

    // chart_ is the interface used to add bars and clear them; Chart1 is the widget behind it,
    // needed for placing and for showing or hiding.
    chart_ = makeResultsChart(client);
    Chart1 = chart_->widget();
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(456, 8, 225, 169);
    Chart1->setFocusPolicy(Qt::NoFocus);
    Chart1->setAccessibleName(QStringLiteral("Диаграмма результатов"));
    // A native OpenGL window would show through the splash panel: keep it hidden until then.
    Chart1->hide();

    ListBox1 = new QListWidget(client);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 194, 677, 235);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setFont(fonts::tahoma(false));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The lines must stay in the order they were added: each run's report is a block of six.
    ListBox1->setSortingEnabled(false);
    ListBox1->setAccessibleName(QStringLiteral("Результаты испытаний"));
    ListBox1->setStyleSheet(QStringLiteral("QListWidget::item { height: 13px; padding: 0px; }"));

    // Each call puts the second field right after the first, so the pairs are linked from the
    // front: 3, 2, 1, 0, 5, 4, 6, then the results list.
    for (int i = 0; i < 6; ++i)
        setTabOrder(LabeledEdit[static_cast<std::size_t>(kTabOrder[i])], LabeledEdit[static_cast<std::size_t>(kTabOrder[i + 1])]);
    setTabOrder(LabeledEdit[static_cast<std::size_t>(kTabOrder[6])], ListBox1);

    // The splash panel covers the whole client area, and its opaque background hides the controls
    // even where the picture paints nothing. N2Click removes it.
    Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kClientWidth, kClientHeight);
    Panel1->setFocusPolicy(Qt::NoFocus);
    Panel1->setAutoFillBackground(true);
    Image1 = new StretchedImage(Panel1, QStringLiteral(":/airduel/splash/splash.jpg"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kClientWidth, kClientHeight);
    Image1->setAccessibleName(QStringLiteral("Заставка: летчик в кабине и два реактивных самолета"));
    Panel1->raise();

    // Field 3 is the first entry of kTabOrder, so typing and tabbing start at the same place.
    LabeledEdit[3]->setFocus();
}

void TFormMain::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    N1 = bar->addMenu(QStringLiteral("Файл"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = N1->addAction(QStringLiteral("Начать вычисления"));
    N2->setObjectName(QStringLiteral("N2"));
    N3 = N1->addAction(QStringLiteral("Выход"));
    N3->setObjectName(QStringLiteral("N3"));
    // The parameter study opens its own window on the fields' scenario.
    QMenu* study = bar->addMenu(QStringLiteral("Исследование"));
    study->setObjectName(QStringLiteral("StudyMenu"));
    QAction* studyAction = study->addAction(QStringLiteral("Зависимость от параметра…"));
    studyAction->setObjectName(QStringLiteral("StudyAction"));
    // The texts are read when the action is triggered, so the study starts from what the fields
    // hold at that moment, even if nothing has been calculated yet.
    connect(studyAction, &QAction::triggered, this, [this] {
        ScenarioTexts texts;
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = LabeledEdit[i]->text().toStdString();
        guarded([&] { openStudyWindow(this, texts); });
    });
    N4 = bar->addMenu(QStringLiteral("Справка"));
    N4->setObjectName(QStringLiteral("N4"));
    N5 = N4->addAction(QStringLiteral("Задание на выполнение КП"));
    N5->setObjectName(QStringLiteral("N5"));
    N6 = N4->addAction(QStringLiteral("О программе"));
    N6->setObjectName(QStringLiteral("N6"));
    connect(N2, &QAction::triggered, this, [this] { guarded([this] { N2Click(); }); });
    connect(N3, &QAction::triggered, this, [this] { guarded([this] { N3Click(); }); });
    // Queued, so that a press sent by a screen reader returns before the modal window runs.
    connect(N5, &QAction::triggered, this, [this] { guarded([this] { N5Click(); }); }, Qt::QueuedConnection);
    connect(N6, &QAction::triggered, this, [this] { guarded([this] { N6Click(); }); }, Qt::QueuedConnection);
    // The client area stays 693 x 436 below the menu bar.
    setFixedSize(kClientWidth, kClientHeight + bar->sizeHint().height());
}

// Centres the window on its first show only; hiding and showing it again keeps the place the user
// gave it.
void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!centred_) {
        centred_ = true;
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    }
}

// Follows a change of locale while the window is open. Lines already in the list keep their old
// number format until the next calculation.
void TFormMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) readLocale();
    QMainWindow::changeEvent(event);
}

void TFormMain::readLocale() {
    locale_ = QLocale();  // the system's, unless the program set its own
    chart_->setLocale(locale_);
}

// Either dialog may be null; its menu entry then does nothing.
void TFormMain::setInfoWindows(QDialog* task, QDialog* about) {
    taskWindow_ = task;
    aboutWindow_ = about;
}

// Null goes back to the window's own launcher.
void TFormMain::setViewerLauncher(ViewerLauncher* launcher) { launcher_ = launcher; }

// Converts the fields one by one straight into scenario_. If a conversion throws, the earlier
// fields are already overwritten, but the next calculation reads them all again.
void TFormMain::DataRead() {
    for (int i = 0; i < Scenario::kFieldCount; ++i)
        scenario_.field(i) = toInteger(LabeledEdit[static_cast<std::size_t>(i)]->text().toStdString());
}

// Reading and checking come before clearing, so an exception from either leaves the previous
// results on display. The three series then run one after another, 2200 trials in all.
void TFormMain::SpeedButton1Click() {
    DataRead();
    checkCapacity(scenario_);  // refused before anything is cleared
    ReportClear();
    ChartClear();
    // The second argument is the chart series and must match the legend row. Neither the source
    // nor state_ is reset between the calls, so their order is part of what a given seed produces.
    Calc(400, 0);
    Calc(800, 1);
    Calc(1000, 2);
}

// Chart and report get the same tally, so they cannot disagree about a run.
void TFormMain::Calc(std::int32_t trials, int seriesIndex) {
    const OutcomeTally tally = runTrialSeries(scenario_, state_, *source_, trials);
    ChartWrite(trials, seriesIndex, tally);
    ReportWrite(trials, tally);
}

// Appends one run's six lines to the list without clearing it; SpeedButton1Click clears once,
// before the first run.
void TFormMain::ReportWrite(std::int32_t trials, const OutcomeTally& tally) {
    const std::string decimal = locale_.decimalPoint().toStdString();
    const auto lines = reportLines(trials, tally, decimal);
    const auto counts = reportOrder(tally);
    for (int i = 0; i < 6; ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(lines[static_cast<std::size_t>(i)]));
        if (i >= 1 && i <= 4) {
            // How far the share can be trusted: its 95 % Wilson interval.
            const Interval w = wilson95(counts[static_cast<std::size_t>(i - 1)], trials);
            item->setToolTip(QStringLiteral("95 % доверительный интервал: %1–%2 %")
                                 .arg(locale_.toString(w.low, 'f', 1), locale_.toString(w.high, 'f', 1)));
        }
        // The list takes ownership of the item.
        ListBox1->addItem(item);
    }
}

void TFormMain::ReportClear() { ListBox1->clear(); }

// Adds one bar per outcome, in the order the report lists them. Shares rather than counts make
// runs of different length comparable: 100 of 400 and 250 of 1000 are both 25 %.
void TFormMain::ChartWrite(std::int32_t trials, int seriesIndex, const OutcomeTally& tally) {
    for (std::int32_t count : reportOrder(tally)) chart_->addBar(seriesIndex, percentValue(count, trials));
}

void TFormMain::ChartClear() { chart_->clear(); }

// Sends the texts now in the fields, not scenario_, so edits made since the last calculation are
// included. A launcher set from outside takes precedence over the window's own.
void TFormMain::SpeedButton2Click() {
    ScenarioTexts texts;
    for (int i = 0; i < Scenario::kFieldCount; ++i)
        texts[static_cast<std::size_t>(i)] = LabeledEdit[static_cast<std::size_t>(i)]->text().toStdString();
    exportAndLaunch(texts, launcher_ ? *launcher_ : *ownLauncher_);
}

// Only uncovers the controls; the calculation itself waits for SpeedButton1. The panel goes first,
// so that the chart is never shown while the splash is up.
void TFormMain::N2Click() {
    Panel1->hide();
    Chart1->show();
}

void TFormMain::N3Click() { close(); }

// exec() does not return until the dialog is closed.
void TFormMain::N5Click() {
    if (taskWindow_) taskWindow_->exec();
}

void TFormMain::N6Click() {
    if (aboutWindow_) aboutWindow_->exec();
}

}  // namespace airduel
