// SPDX-License-Identifier: GPL-3.0-or-later
// Panorama: the companion viewer of airduel. Reads config.dat from the current folder and
// replays one trial of that scenario in 3D.

#include <QTimer>

#include <optional>
#include <string>

#include "airduel/version.h"
#include "fileio/processstart.h"
#include "qtshared/commandline.h"
#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "qtshared/languagechoice.h"
#include "viewerwindow.h"

namespace {

const char* const kHelp =
    "Usage: Panorama [--language ru|en] [Qt options]\n"
    "       Panorama --help | --version\n"
    "\n"
    "The companion 3D viewer of airduel: reads config.dat (seven lines, the input texts of\n"
    "airduel in field order) from the current folder and replays one engagement of those\n"
    "inputs in 3D, with a seed from the clock that is shown and can be changed.\n"
    "\n"
    "Options:\n"
    "  --language ru|en  the window's language: Russian or English; without it, the language\n"
    "                    last chosen in the menu \"Язык / Language\", else Russian\n"
    "  -h, --help        print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Qt's own options (-platform, -style, -display ...) are passed on to Qt.\n"
    "\n"
    "Exit status: 0 when the window is closed, 2 for an unknown option or language.\n";

}  // namespace

int main(int argc, char** argv) {
    airduel::keepStandardDescriptors();
    airduel::installLastResortHandler("Panorama");
    // Before the application object, which needs a display.
    airduel::CommandLine line = airduel::parseCommandLine(argc, argv, {airduel::kLanguageOption});
    const std::optional<airduel::Language> language = airduel::languageOption(line);
    if (line.action != airduel::CommandLine::Action::Run)
        return airduel::finishWithoutWindow(line, "Panorama", kHelp,
                                            std::string("Panorama (airduel) ") + airduel::kVersion);

    airduel::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Panorama"));
    airduel::applyLanguage(airduel::startLanguage(language));
    airduel::panorama::ViewerWindow window;
    window.show();
    // Read the file once the window is up, so an error box has it behind.
    QTimer::singleShot(0, &window, &airduel::panorama::ViewerWindow::startUp);
    return app.exec();
}
