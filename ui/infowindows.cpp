#include "infowindows.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace airduel {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Задание на выполнение КП"));
    setFixedSize(456, 295);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 441, 281);
    Memo1->setReadOnly(true);
}

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(389, 201);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    SpeedButton1 = new QPushButton(QStringLiteral("Закрыть"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(304, 168, 74, 24);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
}

void TForm3::SpeedButton1Click() { close(); }

}  // namespace airduel
