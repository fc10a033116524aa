// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last Calculate as the main window shows it: the value it hands to the windows and
// pages that present it (the comparison window, the report), so that none of them reads
// the main window itself.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/scenario.h"
#include "ui/common/exactfigures.h"
#include "ui/common/runinputs.h"

namespace airduel {

struct ShownRun {
    std::vector<SeriesTally> series;  // the series the last Calculate finished
    ExactCommand exact;               // what they were expected to give
    std::optional<RunInputs> inputs;  // what they came from; none before the first Calculate
    Scenario scenario;                // the fields' scenario as last read
    std::uint64_t seed = 0;
    int calculations = 0;  // Calculates started so far
    bool outdated = false;  // the fields no longer hold the texts the results came from
    // The inputs' captions and the window's headings, in its language.
    std::array<QString, Scenario::kFieldCount> captions;
    QString aircraftHeading, batteryHeading;
    QStringList lines;      // the results list
    bool fitScale = false;  // the large chart's share axis fitted to the tallest bar

    // What the results came from, or the fields' scenario and the seed before any Calculate.
    RunInputs source() const { return inputs.value_or(RunInputs{{}, scenario, seed, 0}); }
};

}  // namespace airduel
