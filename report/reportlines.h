// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six lines the results list shows for one trial series.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/outcome.h"

namespace airduel {

std::string headerLine(std::int32_t trials);

inline constexpr std::size_t kLinesPerSeries = 6;

// Header, the four outcome lines ("1. <caption>: 37.500%" ...), an empty separator.
std::array<std::string, kLinesPerSeries> reportLines(std::int32_t trials, const OutcomeTally& tally, const std::string& decimal);

// The user's decimal symbol from the C locale set by setlocale(LC_ALL, ""); "." if unset.
std::string localeDecimalSymbol();

}  // namespace airduel
