#pragma once
// The task statement and About windows, opened modally from the Help menu.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QLabel;

namespace airduel {

class TForm2 : public QDialog {
public:
    explicit TForm2(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1;
};

class TForm3 : public QDialog {
public:
    explicit TForm3(QWidget* parent = nullptr);
    QLabel *Label1, *Label2, *Label3;
    QPushButton* SpeedButton1;
    void SpeedButton1Click();
};

}  // namespace airduel
