// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: the main window with its two information windows.

#include <QIcon>
#include <QTimer>

#include <optional>
#include <string>

#include "airduel/version.h"
#include "fileio/processstart.h"
#include "qtshared/commandline.h"
#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "qtshared/languagechoice.h"
#include "ui/app/aboutwindow.h"
#include "ui/app/datafolder.h"
#include "ui/app/programtitle.h"
#include "ui/app/startoptions.h"
#include "ui/app/taskwindow.h"
#include "ui/common/fonts.h"
#include "ui/main/mainwindow.h"

int main(int argc, char** argv) {
    using namespace airduel;
    airduel::keepStandardDescriptors();
    airduel::installLastResortHandler("airduel");
    // Before the application object, which needs a display.
    const WindowStart start = readWindowStart(argc, argv);
    // Any action but Run ends here with its own exit code, before a QApplication exists.
    if (start.line.action != CommandLine::Action::Run)
        return finishWithoutWindow(start.line, "airduel", windowHelp(), std::string("airduel ") + kVersion);
    std::optional<DataFolderError> folderError;
    if (start.desktop) {
        try {
            enterDataFolder();
        } catch (const DataFolderError& e) {
            // Kept rather than reported, because no message box can be shown before the
            // application object exists.
            folderError = e;  // said once the language is chosen
        }
    }

    GuardedApplication app(argc, argv);
    // Comes before the caption and the windows, so that texts they translate while being built are
    // already in the chosen language.
    applyLanguage(startLanguage(start.language));
    setErrorBoxCaption(programTitle());
    fonts::load();
    QIcon icon(QStringLiteral(":/airduel/icons/airduel-32.png"));
    icon.addFile(QStringLiteral(":/airduel/icons/airduel-256.png"));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("airduel"));
    MainWindow mainWindow(start.seed);
    // Both help windows are declared after mainWindow and so are destroyed before it. In the
    // reverse order their parent would delete them as children, though they live on the stack.
    TaskWindow taskWindow(&mainWindow);
    AboutWindow aboutWindow(&mainWindow);
    aboutWindow.setSeed(mainWindow.seed());
    mainWindow.setHelpWindows(&taskWindow, &aboutWindow);
    mainWindow.show();
    // Said once the window is up, so the box has it behind.
    if (folderError) {
        const QString said = QString::fromStdString(dataFolderFailure(folderError->folder(), folderError->error()));
        // A zero timer fires only once exec() runs the event loop. The text is captured by value,
        // and mainWindow as context cancels the call if it is gone.
        QTimer::singleShot(0, &mainWindow, [said] { showErrorBox(said); });
    }
    return app.exec();
}
