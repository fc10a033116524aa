// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window fonts: Tahoma where Wine's copy is installed, metric-compatible or close
// equivalents with Cyrillic otherwise. Sizes are pixels at 96 dpi, as the windows' geometry is.

#include <QFont>

namespace airduel::fonts {

void load();                // registers the bundled system copies once, before any window
QFont windowDefault();      // 8 point sans serif, the windows' default
QFont tahoma(bool bold);    // 8 point Tahoma
QFont arial(int pixelSize, bool bold);

}  // namespace airduel::fonts
