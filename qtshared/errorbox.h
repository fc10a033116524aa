// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error box of the window program and the viewer: the message with a full stop
// appended by the report's rule, the program's caption, the stop icon and one OK button,
// modal to the whole program, with the object name "ErrorBox".

#include <QString>

#include <exception>

namespace airduel {

// The caption every error box carries; until it is set, the application's display name.
void setErrorBoxCaption(const QString& caption);
QString errorBoxCaption();

// Shows the box over the active window and returns once it is closed.
void showErrorBox(const QString& message);
void showErrorBox(const std::exception& error);

// Runs an event handler; an error ends it where it arose and is shown in the error box.
template <class F>
void guarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        showErrorBox(e);
    }
}

}  // namespace airduel
