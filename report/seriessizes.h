// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trial series of one calculation, run in this order on one engagement state: the
// window's Calculate command, the batch program's default, the fuzzing and benchmarks of a
// whole Calculate.

#include <array>
#include <cstdint>

namespace airduel {

inline constexpr std::array<std::int32_t, 3> kSeriesSizes = {400, 800, 1000};

}  // namespace airduel
