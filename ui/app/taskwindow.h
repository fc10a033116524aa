// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The task statement, from Help → "Задание на выполнение КП": a read-only text that keeps
// its scroll position between showings.

#include <QString>
#include <QStringList>

#include "infowindow.h"

class QPlainTextEdit;

namespace airduel {

class Shape;

class TaskWindow : public InfoWindow {
    Q_OBJECT
public:
    explicit TaskWindow(QWidget* parent = nullptr);
    Shape* background;
    QPlainTextEdit* taskText;

    // The lines of the Russian task text, each ended by a line break when shown.
    static const QStringList& taskLines();
    // The whole text as shown, in the current language.
    static QString shownText();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString shown_;  // the text last set, in its language
};

}  // namespace airduel
