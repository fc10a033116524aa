// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's fixed form: its client area's size and the colours it is drawn in,
// whatever the desktop theme.

#include <QColor>

namespace airduel::form {

inline constexpr int kClientWidth = 693;
inline constexpr int kClientHeight = 436;

inline const QColor kSilver(192, 192, 192);
inline const QColor kCream(255, 251, 240);
inline const QColor kNavy(0, 0, 128);
inline const QColor kTeal(0, 128, 128);  // the input boxes' outline
// Lines of results that no longer match the fields: grey, still 4.5 : 1 on white.
inline const QColor kFadedText(118, 118, 118);

}  // namespace airduel::form
