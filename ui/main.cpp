// The window program: the main window with its two information windows.

#include <QIcon>

#include "aboutwindow.h"
#include "fonts.h"
#include "mainwindow.h"
#include "programtitle.h"
#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "taskwindow.h"

int main(int argc, char** argv) {
    using namespace airduel;
    GuardedApplication app(argc, argv);
    setErrorBoxCaption(programTitle());
    fonts::load();
    QIcon icon(QStringLiteral(":/airduel/icons/airduel-32.png"));
    icon.addFile(QStringLiteral(":/airduel/icons/airduel-256.png"));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("airduel"));
    MainWindow mainWindow;
    TaskWindow taskWindow(&mainWindow);
    AboutWindow aboutWindow(&mainWindow);
    mainWindow.setHelpWindows(&taskWindow, &aboutWindow);
    mainWindow.show();
    return app.exec();
}
