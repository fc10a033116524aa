// SPDX-License-Identifier: GPL-3.0-or-later
// Panorama: the companion viewer of airduel. Reads config.dat from the current folder and
// replays one trial of that scenario in 3D.

#include <QTimer>

#include <string>

#include "airduel/version.h"
#include "fileio/processstart.h"
#include "qtshared/commandline.h"
#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "qtshared/qttranslations.h"
#include "viewerwindow.h"

namespace {

const char* const kHelp =
    "Usage: Panorama [Qt options]\n"
    "       Panorama --help | --version\n"
    "\n"
    "The companion 3D viewer of airduel: reads config.dat (seven lines, the input texts of\n"
    "airduel in field order) from the current folder and replays one engagement of those\n"
    "inputs in 3D, with a seed from the clock that is shown and can be changed.\n"
    "\n"
    "Options:\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Qt's own options (-platform, -style, -display ...) are passed on to Qt.\n"
    "\n"
    "Exit status: 0 when the window is closed, 2 for an unknown option.\n";

}  // namespace

int main(int argc, char** argv) {
    airduel::keepStandardDescriptors();
    airduel::installLastResortHandler("Panorama");
    // Before the application object, which needs a display.
    const airduel::CommandLine line = airduel::parseCommandLine(argc, argv, {});
    if (line.action != airduel::CommandLine::Action::Run)
        return airduel::finishWithoutWindow(line, "Panorama", kHelp,
                                            std::string("Panorama (airduel) ") + airduel::kVersion);

    airduel::GuardedApplication app(argc, argv);
    airduel::installQtRussian(app);
    QApplication::setApplicationName(QStringLiteral("Panorama"));
    airduel::setErrorBoxCaption(QStringLiteral("Панорама"));
    airduel::panorama::ViewerWindow window;
    window.show();
    // Read the file once the window is up, so an error box has it behind.
    QTimer::singleShot(0, &window, &airduel::panorama::ViewerWindow::startUp);
    return app.exec();
}
