#pragma once
// The About window, from Help → "О программе".

#include "infowindow.h"

class QLabel;
class QPushButton;

namespace airduel {

class Shape;

class AboutWindow : public InfoWindow {
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    Shape* background;
    QLabel *titleLabel, *modelNote, *purposeLabel;
    QPushButton* closeButton;
};

}  // namespace airduel
