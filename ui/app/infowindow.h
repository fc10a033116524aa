// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the task and About windows share: fixed-size dialogs with a close box only, opened
// modally from the Help menu, created once at start-up and shown again as they were left.

#include <QDialog>

namespace airduel {

class InfoWindow : public QDialog {
public:
    // `sheet`: the window's background, against which its texts are kept readable.
    InfoWindow(QWidget* parent, const QString& caption, QSize clientSize, const QColor& sheet);

protected:
    void showEvent(QShowEvent* event) override;  // centres the window on the screen
};

}  // namespace airduel
