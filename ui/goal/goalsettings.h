// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the goal seek window remembers from one run to the next: the range last typed for
// each input. Kept under the keys goalSeek/<input>/from and …/to.

#include <array>
#include <cstdint>
#include <optional>

#include "sim/scenario.h"

namespace airduel {

struct GoalRangeSetting {
    std::optional<std::int32_t> from, to;  // empty: never typed
};

struct GoalSettings {
    std::array<GoalRangeSetting, Scenario::kFieldCount> ranges;
};

GoalSettings loadGoalSettings();
// Keeps the range of input `field`; the others stay as stored.
void saveGoalRange(int field, std::int32_t from, std::int32_t to);

}  // namespace airduel
