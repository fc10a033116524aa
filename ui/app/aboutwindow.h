// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About window, from Help → "О программе".

#include <cstdint>
#include <optional>

#include "infowindow.h"

class QLabel;
class QPushButton;

namespace airduel {

class Shape;

class AboutWindow : public InfoWindow {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    // Shows the random source's seed under the version, so a shown result can be repeated.
    void setSeed(std::uint64_t seed);

    Shape* background;
    QLabel *titleLabel, *modelNote, *purposeLabel;
    QLabel* versionLabel;  // the version, and the seed once set
    QPushButton* closeButton;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::optional<std::uint64_t> seed_;
};

}  // namespace airduel
