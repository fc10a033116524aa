// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row under a chart window's view: its status line, then the buttons that save the view
// as PNG or SVG and its figures as CSV, each through a save dialog.

#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace airduel {

struct SaveRow {
    QHBoxLayout* layout = nullptr;
    QLabel* status = nullptr;  // "status"
    // "pngButton", "svgButton", "csvButton": off until there is something to save.
    QPushButton* png = nullptr;
    QPushButton* svg = nullptr;
    QPushButton* csv = nullptr;

    void setSaveable(bool saveable) const;
    // The buttons' captions in the current language (the dialogs look theirs up as they open).
    void retranslate() const;
};

using SaveTo = std::function<void(const QString& path)>;

// The dialogs suggest `<stem>.png` and so on; a failed save shows the error box.
SaveRow makeSaveRow(QWidget* window, const QString& stem, SaveTo png, SaveTo svg, SaveTo csv);

}  // namespace airduel
