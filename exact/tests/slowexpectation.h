// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The expected counts of a command the slow way, for checking the closed forms: trial after
// trial, with the whole distribution of every battery missile's hit count carried forward
// and its hit-time sequence stepped one hit at a time. Only for series without faults.

#include <array>
#include <cstdint>
#include <vector>

#include "sim/engagement.h"
#include "sim/scenario.h"

namespace airduel::slow {

// Per series, the five expected counts in report order.
std::vector<std::array<long double, 5>> slowExpectation(const Scenario& s, const EngagementState& start,
                                                        const std::vector<std::int32_t>& sizes);

}  // namespace airduel::slow
