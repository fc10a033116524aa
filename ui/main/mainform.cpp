// SPDX-License-Identifier: GPL-3.0-or-later
// The form: the fields and their captions, the buttons, the shapes behind them, the results
// list and the splash panel over it all.
#include "formstyle.h"
#include "mainwindow.h"

#include <QFrame>
#include <QPainter>

#include <iterator>

#include "qtshared/errorbox.h"
#include "language/language.h"
#include "report/seriessizes.h"
#include "scenariotext/fieldnames.h"
#include "scenariofiles.h"
#include "ui/common/designedpalette.h"
#include "ui/common/fonts.h"
#include "ui/common/screenfit.h"

namespace airduel {

using namespace form;

namespace {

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

// Where each input field stands, with its label above it: in Russian the form's own words,
// which leave the side to the group's heading; in another language the input's caption,
// which names the side itself.
struct InputPlace {
    const char* russianLabel;
    QRect box;
    QRect edit;
};

const InputPlace kInputPlaces[Scenario::kFieldCount] = {
    {"Скорость самолета", {15, 31, 155, 23}, {19, 35, 146, 15}},
    {"Интервал м/у пусками ракет", {15, 71, 155, 23}, {19, 75, 146, 15}},
    {"Кол-во ракет в боекомплекте", {15, 111, 155, 23}, {19, 115, 146, 15}},
    {"Мак дальность полета ракеты", {15, 151, 155, 23}, {19, 155, 146, 15}},
    {"Интервал м/у пусками ракет", {191, 31, 155, 23}, {196, 35, 145, 16}},
    {"Кол-во ракет в боекомплекте", {191, 71, 155, 23}, {196, 75, 145, 16}},
    {"Мак-ая дальность полета рак.", {191, 111, 155, 23}, {196, 115, 145, 16}},
};

// Fields in the order the Tab key visits them (the reading order differs).
constexpr int kTabOrder[Scenario::kFieldCount] = {3, 2, 1, 0, 5, 4, 6};

}  // namespace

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
        connect(edit, &QLineEdit::textChanged, this, [this] {
            markOutdated();
            emit fieldsChanged();
        });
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

void MainWindow::retranslateForm() {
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
        const QString caption = QString::fromUtf8(fieldCaption(static_cast<int>(i)));
        inputCaptions[i]->setText(currentLanguage() == Language::Russian ? QString::fromUtf8(kInputPlaces[i].russianLabel)
                                                                         : caption);
        inputCaptions[i]->adjustSize();
        // Where the label leaves the side to the heading, the caption still names it.
        inputEdits[i]->setToolTip(caption);
        inputEdits[i]->setAccessibleName(caption);
    }
    chartWidget->setAccessibleName(tr("Диаграмма результатов"));
    resultsList->setAccessibleName(tr("Результаты испытаний"));
    splashPicture->setAccessibleName(tr("Заставка: летчик в кабине и два реактивных самолета"));
}

ScenarioTexts MainWindow::inputTexts() const {
    ScenarioTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = inputEdits[i]->text().toStdString();
    return texts;
}

void MainWindow::readInputs() { readInto(scenario_, inputTexts()); }

void MainWindow::onOpenScenario() {
    // A file the reader refuses changes no field.
    const std::optional<ScenarioTexts> texts = openScenarioFile(this);
    if (!texts) return;
    for (std::size_t i = 0; i < inputEdits.size(); ++i) inputEdits[i]->setText(QString::fromStdString((*texts)[i]));
}

void MainWindow::onSaveScenario() { saveScenarioFile(this, inputTexts()); }

}  // namespace airduel
