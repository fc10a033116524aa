// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the goal seek window remembers from one run to the next: the range last typed for
// each input, under the keys goalSeek/<input>/from and …/to, and the question: the measure
// (by its id), ≥ or ≤ and the target, under goalSeek/measure, …/atLeast and …/target.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sim/scenario.h"

namespace airduel {

struct GoalRangeSetting {
    std::optional<std::int32_t> from, to;  // empty: never typed
};

struct GoalSettings {
    std::array<GoalRangeSetting, Scenario::kFieldCount> ranges;
    std::optional<std::string> measure;  // empty: never chosen
    bool atLeast = true;
    double target = 90;
};

GoalSettings loadGoalSettings();
// Keeps the range of input `field`; the others stay as stored.
void saveGoalRange(int field, std::int32_t from, std::int32_t to);
void saveGoalQuestion(const std::string& measure, bool atLeast, double target);

}  // namespace airduel
