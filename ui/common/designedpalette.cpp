// SPDX-License-Identifier: GPL-3.0-or-later
#include "designedpalette.h"

namespace airduel {

QPalette designedPalette(const QColor& window) {
    const QColor black(0, 0, 0), white(255, 255, 255), button(240, 240, 240), grey(120, 120, 120);
    // The colours go in as window text, button, light, dark, mid, text, bright text, base and
    // window, and fill every colour group.
    QPalette p(black, button, white, QColor(160, 160, 160), QColor(160, 160, 160), black, white, white, window);
    p.setColor(QPalette::Midlight, QColor(227, 227, 227));
    p.setColor(QPalette::Shadow, QColor(105, 105, 105));
    p.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
    p.setColor(QPalette::Highlight, QColor(0, 96, 192));
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    p.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    p.setColor(QPalette::PlaceholderText, grey);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, black);
    // Comes after the calls without a group, since those write all groups and would overwrite the
    // grey; disabled fields then take the button colour as well.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grey);
    p.setColor(QPalette::Disabled, QPalette::Base, button);
    return p;
}

}  // namespace airduel
