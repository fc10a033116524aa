// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object of the window program and the viewer: an error that escapes an
// event handler ends up here and is shown in the error box, after which the program goes on.

#include <QApplication>

namespace airduel {

class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace airduel
