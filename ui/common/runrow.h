// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row that starts a long run on a thread of its own: the run's own fields, each after
// its caption, then the seed, the start and cancel buttons and the progress bar.

#include <QList>
#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace airduel {

struct RunRow {
    QHBoxLayout* layout = nullptr;
    QList<QLabel*> captions;            // the run's own fields', in order
    QLineEdit* seed = nullptr;          // "seed", a clock seed to start with
    QLabel* seedCaption = nullptr;      // "seedLabel"
    QPushButton* start = nullptr;       // named by the window
    QPushButton* cancel = nullptr;      // "cancelButton", off until a run starts
    QProgressBar* progress = nullptr;   // "progress"

    // While a run goes: start off, cancel on; and back.
    void setRunning(bool running) const;
    // The texts in the current language: the window's own captions, in field order, and its
    // start button's; the seed's caption and Cancel the row's own.
    void setTexts(std::initializer_list<QString> fieldCaptions, const QString& startCaption) const;
};

// The widgets belong to `window`; each caption is named after its field ("trialsLabel").
// Their texts come from setTexts.
RunRow makeRunRow(QWidget* window, std::initializer_list<QWidget*> fields, const QString& startName);

}  // namespace airduel
