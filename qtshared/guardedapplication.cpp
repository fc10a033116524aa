// SPDX-License-Identifier: GPL-3.0-or-later
#include "guardedapplication.h"

#include <exception>

#include "errorbox.h"

namespace airduel {

// Wraps the delivery of each event; after an error the event is reported as not handled, and the
// event loop continues.
bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showErrorBox(e);
    }
    return false;
}

}  // namespace airduel
