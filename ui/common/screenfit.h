// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Secondary windows on small screens and at large scale factors: each opens inside the
// screen's free area, and the keys a user expects of such a window work in it.

class QWidget;

namespace airduel {

// Shrinks `window` to the free area of its screen (less room for the window manager's
// frame) and places it there, over its parent where it can. Called before the first show.
void fitIntoScreen(QWidget* window);

// Esc closes `window`.
void closeOnEscape(QWidget* window);

// Shift+F10 and the Menu key open `widget`'s context menu at its current item (or its
// middle), as the right mouse button does.
void openContextMenuFromKeyboard(QWidget* widget);

}  // namespace airduel
