// SPDX-License-Identifier: GPL-3.0-or-later
// The window's life: construction from its parts, events, the language, the Help windows
// and the 3D model command; the parts are in mainform.cpp, mainmenus.cpp and
// maincalculate.cpp.
#include "mainwindow.h"

#include <QDialog>
#include <QEvent>
#include <QScreen>

#include "handoff/viewerlaunch.h"
#include "qtshared/errorbox.h"
#include "qtshared/languagechoice.h"
#include "ui/chart/chartwindow.h"
#include "ui/common/fonts.h"

namespace airduel {

MainWindow::MainWindow(std::optional<std::uint64_t> seed, QWidget* parent)
    : QMainWindow(parent),
      seed_(seed ? *seed : clockSeed()),
      engagement_(seed_),
      ownLauncher_(std::make_unique<DetachedLauncher>()) {
    setObjectName(QStringLiteral("FormMain"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(fonts::windowDefault());
    exactWorker_ = new ExactWorker(this);
    connect(exactWorker_, &ExactWorker::ready, this, [this](int calculation, const ExactCommand& figures) {
        showExact(calculation, figures);
    });
    buildControls();
    buildMenu();
    buildResultLines();
    readLocale();
    retranslate();
}

MainWindow::~MainWindow() = default;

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
    retranslateForm();
    retranslateMenus();
    retranslateResults();
    sayLanguageProblem(*this);
}

void MainWindow::readLocale() {
    locale_ = QLocale();  // the system's, unless the program set its own
    chart_->setLocale(locale_);
}

void MainWindow::setHelpWindows(QDialog* task, QDialog* about) {
    taskWindow_ = task;
    aboutWindow_ = about;
}

void MainWindow::setViewerLauncher(ViewerLauncher* launcher) { launcher_ = launcher; }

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
