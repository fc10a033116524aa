// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The File menu's scenario files: the seven field texts in config.dat's form, chosen in a
// file dialog that opens in the last folder used.

#include <QString>

#include <optional>

#include "scenariotext/scenariofile.h"

class QWidget;

namespace airduel {

// Both dialogs' filters: «Сценарии (*.dat)», then «Все файлы (*)».
QString scenarioFilter();
// `path` with ".dat" added when its name has no suffix.
QString withScenarioSuffix(const QString& path);

// The texts of the file the user chose, read by the batch program's reader (a file it
// refuses raises its message); nothing when the dialog was cancelled.
std::optional<ScenarioTexts> openScenarioFile(QWidget* parent);
// Writes `texts` where the user chose (a regular file only); nothing when cancelled.
void saveScenarioFile(QWidget* parent, const ScenarioTexts& texts);

}  // namespace airduel
