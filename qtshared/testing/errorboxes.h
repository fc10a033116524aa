// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the window tests: runs an action and reads and closes every error box it opens, as a
// user would read the box and press OK.

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace airduel::testing {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
    int buttons = 0;
    QStringList buttonTexts;
};

// Runs `action`; each message box that becomes the active modal window meanwhile is read
// and closed with its OK button. Returns the boxes in the order they opened.
inline QList<SeenBox> closeErrorBoxes(const std::function<void()>& action) {
    QList<SeenBox> seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QStringList buttonTexts;
        for (const QAbstractButton* b : box->buttons()) buttonTexts << b->text();
        seen.append({box->windowTitle(), box->text(), box->icon(), box->textFormat(), box->windowModality(),
                     static_cast<int>(box->buttons().size()), buttonTexts});
        box->button(QMessageBox::Ok)->click();
    });
    timer.start();
    action();
    timer.stop();
    return seen;
}

// The texts of the boxes closeErrorBoxes saw.
inline QStringList texts(const QList<SeenBox>& boxes) {
    QStringList out;
    for (const SeenBox& b : boxes) out << b.text;
    return out;
}

}  // namespace airduel::testing
