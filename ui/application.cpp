/*
 * Wraps Qt's event dispatch so that an exception derived from std::exception becomes an
 * application-modal message box, captioned with a name taken from the executable's path; anything
 * else thrown passes through.
 */
#include "application.h"

#include <QFileInfo>
#include <QMessageBox>

#include "report/reportlines.h"

namespace airduel {

AirduelApplication::AirduelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool AirduelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showError(e);
    }
    // Reached only after a caught exception: the event counts as not handled.
    return false;
}

QString AirduelApplication::titleFromFileName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    const qsizetype stop = name.indexOf(u'.');
    // "AirDuel.v2.exe" becomes "AirDuel" here and "Airduel" on return; a name that begins with a
    // full stop gives an empty title.
    if (stop >= 0) name.truncate(stop);
    return name.left(1) + name.mid(1).toLower();
}

QString AirduelApplication::title() {
    const QString path = QCoreApplication::applicationFilePath();
    return titleFromFileName(path.isEmpty() ? QStringLiteral("airduel") : path);
}

void AirduelApplication::showError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, title(),
                    QString::fromStdString(errorBoxText(message.toStdString())), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

void AirduelApplication::showError(const std::exception& error) { showError(QString::fromUtf8(error.what())); }

}  // namespace airduel
