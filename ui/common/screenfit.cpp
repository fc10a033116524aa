// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenfit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLayout>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace airduel {

namespace {

// What a window manager usually adds around a window: borders and a title bar. The frame
// itself is only known once the window is shown.
constexpr int kFrameWidth = 16;
// Unlike the sizes Qt reports for a window not yet shown, both constants cover the left and right
// borders together and the title bar with the bottom border together.
constexpr int kFrameHeight = 40;

}  // namespace

// A window of 1000 x 700 on a free area of 800 x 600 at the origin becomes 784 x 560 and lands at
// (0, 0). The parent's top-level window decides the screen, so a dialog opens on the monitor its
// parent is on. Without any screen the window is left as it is.
void fitIntoScreen(QWidget* window) {
    QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen* screen = parent ? parent->screen() : window->screen();
    if (!screen) return;
    // Runs pending layout work now, so that minimumSize() below already reflects the contents.
    if (QLayout* layout = window->layout()) layout->activate();
    const QRect area = screen->availableGeometry();
    const QSize room(std::max(1, area.width() - kFrameWidth), std::max(1, area.height() - kFrameHeight));
    // The minimum size is applied last and wins: a window that cannot shrink enough stays larger
    // than the free area.
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    window->resize(size);
    const QPoint centre = parent ? parent->frameGeometry().center() : area.center();
    // QRect::right() is left + width - 1, hence the + 1. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp does not allow; a window that is too wide then
    // starts at the left edge.
    const int x = std::clamp(centre.x() - (size.width() + kFrameWidth) / 2, area.left(),
                             std::max(area.left(), area.right() + 1 - size.width() - kFrameWidth));
    const int y = std::clamp(centre.y() - (size.height() + kFrameHeight) / 2, area.top(),
                             std::max(area.top(), area.bottom() + 1 - size.height() - kFrameHeight));
    window->move(x, y);
}

void closeOnEscape(QWidget* window) {
    // The default context is the window, so Esc works whichever of its fields has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setObjectName(QStringLiteral("escapeShortcut"));
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void openContextMenuFromKeyboard(QWidget* widget) {
    auto open = [widget] {
        QWidget* surface = widget;
        QPoint at = widget->rect().center();
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            // An item view's positions are those of its viewport, so the point, the cover check
            // and the event all use that surface.
            surface = view->viewport();
            const QRect item = view->visualRect(view->currentIndex());
            at = item.isValid() ? item.center() : surface->rect().center();
        }
        // As the right button would: not where something else covers the widget.
        QWidget* top = QApplication::widgetAt(surface->mapToGlobal(at));
        // A child of the surface, such as an open item editor, does not count as covering it.
        if (top != surface && !surface->isAncestorOf(top)) return;
        if (widget->contextMenuPolicy() == Qt::CustomContextMenu) {
            emit widget->customContextMenuRequested(at);
        } else {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, at, surface->mapToGlobal(at));
            QApplication::sendEvent(surface, &event);
        }
    };
    for (const QKeySequence& keys : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto* shortcut = new QShortcut(keys, widget);
        // Fires only while this very widget has the focus, so several widgets of one window can
        // each have the same keys.
        shortcut->setContext(Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, widget, open);
    }
}

}  // namespace airduel
