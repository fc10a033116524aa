// Panorama: the companion viewer of airduel. Reads config.dat from the current folder and
// replays one trial of that scenario in 3D.

#include <QApplication>
#include <QTimer>

#include <exception>

#include "viewerwindow.h"

namespace {

// Last line of defence: an error escaping an event handler is shown, and the viewer goes on.
class PanoramaApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            airduel::panorama::ViewerWindow::showError(nullptr, QString::fromUtf8(e.what()));
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    PanoramaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Panorama"));
    airduel::panorama::ViewerWindow window;
    window.show();
    // Read the file once the window is up, so an error box has it behind.
    QTimer::singleShot(0, &window, &airduel::panorama::ViewerWindow::startUp);
    return app.exec();
}
