// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The task statement, from Help → "Задание на выполнение КП": a read-only text that keeps
// its scroll position between showings.

#include <QStringList>

#include "infowindow.h"

class QPlainTextEdit;

namespace airduel {

class Shape;

class TaskWindow : public InfoWindow {
public:
    explicit TaskWindow(QWidget* parent = nullptr);
    Shape* background;
    QPlainTextEdit* taskText;

    // The stored lines of the task text, each ended by a line break when shown.
    static const QStringList& taskLines();
};

}  // namespace airduel
