// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensitivitywindow.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "barrowsview.h"
#include "qtshared/errorbox.h"
#include "sensitivity/sensitivitytable.h"
#include "sensitivitycharts.h"
#include "sensitivityreport.h"
#include "sensitivitysettings.h"
#include "soboltab.h"
#include "tornadotab.h"
#include "ui/common/pictureexport.h"
#include "ui/common/savefile.h"
#include "ui/common/saverow.h"
#include "ui/common/screenfit.h"
#include "ui/print/pageparts.h"
#include "ui/print/reportbuttons.h"

namespace airduel {

// The scenario is copied, so the caller's may go away. The body builds the parts, fills them from
// the saved settings, and only then connects their signals, so that restoring a setting neither
// saves it again nor starts a run. The first tornado is worked out at the end, when the labels
// have their texts.
SensitivityWindow::SensitivityWindow(const Scenario& base, QWidget* parent) : QWidget(parent, Qt::Window), base_(base) {
    setObjectName(QStringLiteral("sensitivityWindow"));
    // Closing destroys the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    const SensitivitySettings saved = loadSensitivitySettings();

    measure = new QComboBox(this);
    measure->setObjectName(QStringLiteral("measure"));
    // The items start empty and get their texts in retranslate(). Their order is that of
    // kMeasures, which lets the current index serve directly as an index into it.
    for (std::size_t i = 0; i < kMeasures.size(); ++i) measure->addItem(QString());
    // A stored index may lie outside the list: with four measures, 9 becomes 3 and −1 becomes 0.
    measure->setCurrentIndex(std::clamp(saved.measure, 0, static_cast<int>(kMeasures.size()) - 1));
    measureLabel = new QLabel(this);
    measureLabel->setObjectName(QStringLiteral("measureLabel"));
    measureLabel->setBuddy(measure);
    trialsLabel = new QLabel(this);
    trialsLabel->setObjectName(QStringLiteral("trialsLabel"));

    tornadoTab_ = new TornadoTab(saved);
    // The tab gets a function rather than a measure, so it reads the box whenever its settings are
    // asked for.
    sobolTab_ = new SobolTab(base_, kTrials, saved, [this] { return kMeasures[static_cast<std::size_t>(measure->currentIndex())]; });
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("sensitivityTabs"));
    tabs->addTab(tornadoTab_, QString());
    tabs->addTab(sobolTab_, QString());
    tabs->setCurrentIndex(std::clamp(saved.tab, 0, 1));

    saveRow_ = std::make_unique<SaveRow>(makeSaveRow(
        this, QStringLiteral("sensitivity"), [this](const QString& path) { exportPng(path); },
        [this](const QString& path) { exportSvg(path); }, [this](const QString& path) { exportCsv(path); }));
    // The report buttons go into the save row's layout, so that row has to exist first.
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
    connect(tornadoTimer_, &QTimer::timeout, this, [this] {
        // Qt does not let an exception pass through its event loop, so a run started by the timer
        // goes through guarded().
        guarded([this] {
            tornadoTab_->run(tornadoSettings());
            updateSaveable();
        });
    });

    // A new measure starts a new tornado but leaves the Sobol answer as it is. That answer carries
    // its own settings, and captions are taken from those.
    connect(measure, &QComboBox::currentIndexChanged, this, [this] { tornadoChanged(); });
    connect(tornadoTab_, &TornadoTab::changed, this, [this] { tornadoChanged(); });
    connect(tornadoTab_, &TornadoTab::shown, this, [this] {
        updateSaveable();
        emit tornadoShown();
    });
    // Sobol edits are only stored: its run waits for the button.
    connect(sobolTab_, &SobolTab::edited, this, [this] { remember(); });
    connect(sobolTab_, &SobolTab::shown, this, [this] { emit sobolShown(); });
    // This comes after a failed or cancelled run too, when there is no answer to save.
    connect(sobolTab_, &SobolTab::ended, this, [this] {
        updateSaveable();
        emit sobolEnded();
    });
    // The save row follows the tab on show, so switching tabs can turn it on or off.
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        remember();
        updateSaveable();
    });

    retranslate();
    tornadoTab_->run(tornadoSettings());
    updateSaveable();
    resize(1000, 700);
    fitIntoScreen(this);
    closeOnEscape(this);
}

SensitivityWindow::~SensitivityWindow() {
    // The fields lose focus as they are destroyed, after this window has stopped being one:
    // nothing they signal may reach it then. Both runs stop with their tabs.
    for (QObject* part : findChildren<QObject*>()) disconnect(part, nullptr, this, nullptr);
}

// The 1 is the order in which the constructor adds the tabs, the same number that is stored as the
// tab.
bool SensitivityWindow::sobolTab() const { return tabs->currentIndex() == 1; }

TornadoSettings SensitivityWindow::tornadoSettings() const {
    return tornadoTab_->settings(base_, kMeasures[static_cast<std::size_t>(measure->currentIndex())], kTrials);
}

SobolSettings SensitivityWindow::sobolSettings() const { return sobolTab_->settings(); }

const std::optional<Tornado>& SensitivityWindow::tornado() const { return tornadoTab_->tornado(); }

const std::optional<Sobol>& SensitivityWindow::sobol() const { return sobolTab_->sobol(); }

QString SensitivityWindow::tornadoText() const { return tornadoTab_->sentence(); }

QString SensitivityWindow::sobolText() const { return sobolTab_->sentence(); }

bool SensitivityWindow::tornadoBusy() const { return tornadoTab_->busy(); }

bool SensitivityWindow::sobolBusy() const { return sobolTab_->busy(); }

void SensitivityWindow::retranslate() {
    setWindowTitle(tr("Чувствительность"));
    for (std::size_t i = 0; i < kMeasures.size(); ++i)
        measure->setItemText(static_cast<int>(i), QString::fromUtf8(measureCaption(kMeasures[i])));
    measureLabel->setText(tr("Показатель:"));
    trialsLabel->setText(tr("Точный расчёт, испытаний в серии: %1").arg(kTrials));
    tabs->setTabText(0, tr("Торнадо"));
    tabs->setTabText(1, tr("Индексы Соболя"));
    tornadoTab_->retranslate();
    sobolTab_->retranslate();
    saveRow_->retranslate();
    reportButtons_.retranslate();
}

// A language change may arrive while the constructor is still at work. The print button is among
// the last parts made, and by then everything retranslate() touches exists.
void SensitivityWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && reportButtons_.print != nullptr) retranslate();
}

// Saving replaces every stored value, so a fresh struct is filled from the box, both tabs and the
// tab index before it is written.
void SensitivityWindow::remember() const {
    SensitivitySettings s;
    s.measure = measure->currentIndex();
    tornadoTab_->keep(s);
    sobolTab_->keep(s);
    s.tab = tabs->currentIndex();
    saveSensitivitySettings(s);
}

// The settings are stored at once, the calculation is put off. Starting a waiting timer again
// restarts it, so three changes made in one go are stored three times and calculated once.
void SensitivityWindow::tornadoChanged() {
    remember();
    tornadoTimer_->start();
}

// Saving needs the answer of the tab on show, the report needs either. With only a tornado worked
// out, the Sobol tab has saving off and the report on.
void SensitivityWindow::updateSaveable() {
    const bool shown = sobolTab() ? sobol().has_value() : tornado().has_value();
    saveRow_->setSaveable(shown);
    reportButtons_.setEnabled(tornado().has_value() || sobol().has_value());
}

// Needs the answer of the tab on show, which is dereferenced without a test. The settings come
// from that answer and not from the fields, so the caption fits the picture even after later
// edits. One arg() call fills the three markers, so a percent sign in the settings text is left
// alone.
QString SensitivityWindow::caption() const {
    const bool ofSobol = sobolTab();
    return tr("Исходные данные — %1. %2. %3")
        .arg(inputsLine(base_), ofSobol ? sobolSettingsText(sobol()->settings) : tornadoSettingsText(tornado()->settings),
             ofSobol ? sobolText() : tornadoText());
}

// The cast gives the conditional the type QWidget*, to which the other view converts.
QWidget* SensitivityWindow::shownView() const {
    return sobolTab() ? static_cast<QWidget*>(sobolTab_->view()) : tornadoTab_->view();
}

void SensitivityWindow::exportPng(const QString& path) { savePng(shownView(), path, caption()); }

void SensitivityWindow::exportSvg(const QString& path) { saveSvg(shownView(), path, windowTitle(), caption()); }

// As for the caption, the answer on show must be there.
void SensitivityWindow::exportCsv(const QString& path) {
    saveBytes(path, QByteArray::fromStdString(sobolTab() ? sobolCsv(*sobol()) : tornadoCsv(*tornado())));
}

// Takes both answers whichever tab is on show. The content holds pointers into the tabs' answers
// and the views' charts, which stay valid because the pages are painted before this returns.
void SensitivityWindow::paintReport(QPagedPaintDevice& device) const {
    // The values go by position, in the order of the struct's members: a member added there has to
    // be added here too.
    SensitivityReportContent content{base_, nullptr, {}, {}, nullptr, nullptr, {}, {}, nullptr};
    if (const auto& t = tornado()) {
        content.tornado = &*t;
        content.tornadoSettings = tornadoSettingsText(t->settings);
        content.tornadoSentence = tornadoText();
        content.tornadoChart = &tornadoTab_->view()->chart();
    }
    if (const auto& s = sobol()) {
        content.sobol = &*s;
        content.sobolSettings = sobolSettingsText(s->settings);
        content.sobolSentence = sobolText();
        content.sobolChart = &sobolTab_->view()->chart();
    }
    paintSensitivityReport(device, content, QDateTime::currentDateTime());
}

// The texts are read before the window is made, so an invalid one throws with no window left
// behind.
SensitivityWindow* openSensitivityWindow(QWidget* parent, const ScenarioTexts& texts) {
    Scenario base;
    readInto(base, texts);
    auto* window = new SensitivityWindow(base, parent);
    window->show();
    return window;
}

}  // namespace airduel
