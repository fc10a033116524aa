// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results as CSV, as the batch program prints them and the window program saves them:
// a header, then one row per series and outcome with the count, the share and its 95 %
// Wilson interval. Numbers are written in the shortest form that reads back exactly, with
// a point, whatever the locale.

#include <cstdint>
#include <optional>
#include <string>

#include "sim/outcome.h"

namespace airduel {

// "series,trials,outcome,count,percent,ci95low,ci95high", and ",seed" when the rows carry it;
// ends with a line feed.
std::string csvHeader(bool withSeed = false);

// The four rows of series `seriesIndex` (0 for the first of a run), each ended by a line
// feed; with a seed, each row ends with it.
std::string csvRows(int seriesIndex, std::int32_t trials, const OutcomeTally& tally,
                    std::optional<std::uint64_t> seed = std::nullopt);

}  // namespace airduel
