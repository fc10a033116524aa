// Panorama: the companion viewer of airduel. Reads config.dat from the current folder and
// replays one trial of that scenario in 3D.

#include <QTimer>

#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"
#include "viewerwindow.h"

int main(int argc, char** argv) {
    airduel::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Panorama"));
    airduel::setErrorBoxCaption(QStringLiteral("Панорама"));
    airduel::panorama::ViewerWindow window;
    window.show();
    // Read the file once the window is up, so an error box has it behind.
    QTimer::singleShot(0, &window, &airduel::panorama::ViewerWindow::startUp);
    return app.exec();
}
