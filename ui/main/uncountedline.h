// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line under the results list: the share of each series' trials that fell into none of
// the four outcomes, and a «Почему?» link whose tooltip says why.

#include <QLocale>
#include <QWidget>

#include <vector>

#include "ui/common/exactfigures.h"

class QLabel;

namespace airduel {

class UncountedLine : public QWidget {
public:
    explicit UncountedLine(QWidget* parent);

    // The series a Calculate has finished so far (none: the line is empty).
    void setRun(const std::vector<SeriesTally>& series);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* text_;
    QLabel* why_;
};

}  // namespace airduel
