// SPDX-License-Identifier: GPL-3.0-or-later
#include "infowindow.h"

#include <QScreen>

#include "ui/common/designedpalette.h"
#include "ui/common/fonts.h"

namespace airduel {

// Gives its dialogs a fixed size, a title bar with a close box and a palette made for their
// background, and centres them at each showing.
InfoWindow::InfoWindow(QWidget* parent, const QString& caption, QSize clientSize, const QColor& sheet)
    : QDialog(parent) {
    setPalette(designedPalette(sheet));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(clientSize);
    setFont(fonts::windowDefault());
}

void InfoWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // With the free area's centre at (960, 540), a 389 by 201 window moves to (766, 440).
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

}  // namespace airduel
