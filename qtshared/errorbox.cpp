// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorbox.h"

#include <QApplication>
#include <QMessageBox>

#include "report/errortext.h"

namespace airduel {

namespace {

// The one caption shared by the setter and the getter, created on first use; a null string means
// that none was set.
QString& caption() {
    static QString text;
    return text;
}

}  // namespace

void setErrorBoxCaption(const QString& text) { caption() = text; }

QString errorBoxCaption() { return caption().isNull() ? QGuiApplication::applicationDisplayName() : caption(); }

void showErrorBox(const QString& message) {
    // The active window becomes the parent; where there is none, the box stands alone.
    QMessageBox box(QMessageBox::Critical, errorBoxCaption(), QString::fromStdString(errorBoxText(message.toStdString())),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    // Markup in a message, such as a "<b>", is shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void showErrorBox(const std::exception& error) { showErrorBox(QString::fromUtf8(error.what())); }

}  // namespace airduel
