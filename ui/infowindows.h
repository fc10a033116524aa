#pragma once
// The task statement and About windows: fixed-size dialogs opened modally from the Help
// menu, created once at start-up and shown again as they were left.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace airduel {

class Shape;

// Fixed size, a close box only, centred on the screen when shown.
class InfoWindow : public QDialog {
public:
    InfoWindow(QWidget* parent, const QString& caption, QSize clientSize);

protected:
    void showEvent(QShowEvent* event) override;
};

class TForm2 : public InfoWindow {
public:
    explicit TForm2(QWidget* parent = nullptr);
    Shape* Shape1;
    QPlainTextEdit* Memo1;

    // The stored lines of the task text, each ended by a line break when shown.
    static const QStringList& taskLines();
};

class TForm3 : public InfoWindow {
public:
    explicit TForm3(QWidget* parent = nullptr);
    Shape* Shape1;
    QLabel *Label1, *Label2, *Label3;
    QPushButton* SpeedButton1;
    void SpeedButton1Click();
};

}  // namespace airduel
