// The window program: the main window with its two information windows.

#include <QIcon>

#include "fonts.h"
#include "formmain.h"
#include "infowindows.h"
#include "programtitle.h"
#include "qtshared/errorbox.h"
#include "qtshared/guardedapplication.h"

int main(int argc, char** argv) {
    using namespace airduel;
    GuardedApplication app(argc, argv);
    setErrorBoxCaption(programTitle());
    fonts::load();
    QIcon icon(QStringLiteral(":/airduel/icons/airduel-32.png"));
    icon.addFile(QStringLiteral(":/airduel/icons/airduel-256.png"));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("airduel"));
    TFormMain formMain;  // the first window created is the main window; it seeds the random source
    TForm2 form2(&formMain);
    TForm3 form3(&formMain);
    formMain.setInfoWindows(&form2, &form3);
    formMain.show();
    return app.exec();
}
