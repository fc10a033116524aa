// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row that starts a long run on a thread of its own: the run's own fields, each after
// its caption, then the seed, the start and cancel buttons and the progress bar.

#include <QString>

#include <initializer_list>
#include <utility>

class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace airduel {

struct RunRow {
    QHBoxLayout* layout = nullptr;
    QLineEdit* seed = nullptr;          // "seed", a clock seed to start with
    QPushButton* start = nullptr;       // named by the window
    QPushButton* cancel = nullptr;      // "cancelButton", off until a run starts
    QProgressBar* progress = nullptr;   // "progress"

    // While a run goes: start off, cancel on; and back.
    void setRunning(bool running) const;
};

// The widgets belong to `window`; each caption is named after its field ("trialsLabel").
RunRow makeRunRow(QWidget* window, std::initializer_list<std::pair<QString, QWidget*>> fields,
                  const QString& startCaption, const QString& startName);

}  // namespace airduel
