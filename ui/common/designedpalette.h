// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours the windows are designed in. Where a window fixes a colour of its own (the
// silver form, the cream frames, the white sheet), the colours that must stand out against
// it are fixed too, so a dark desktop theme cannot put white text on a white field. Menus,
// tooltips and dialogs of their own keep the desktop's theme.

#include <QColor>
#include <QPalette>

namespace airduel {

// Black text on white fields and light grey buttons, on a window of colour `window`.
QPalette designedPalette(const QColor& window);

}  // namespace airduel
