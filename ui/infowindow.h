#pragma once
// What the task and About windows share: fixed-size dialogs with a close box only, opened
// modally from the Help menu, created once at start-up and shown again as they were left.

#include <QDialog>

namespace airduel {

class InfoWindow : public QDialog {
public:
    InfoWindow(QWidget* parent, const QString& caption, QSize clientSize);

protected:
    void showEvent(QShowEvent* event) override;  // centres the window on the screen
};

}  // namespace airduel
