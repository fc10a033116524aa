// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An outcome's share of a series: count × 100 / trials. The product is formed in 64 bits,
// which equals the 32-bit product wherever that one does not overflow.

#include <cstdint>
#include <string>

#include "sim/floaterror.h"

namespace airduel {

inline ext percentExt(std::int32_t count, std::int32_t trials) {
    return checkedDiv(static_cast<ext>(std::int64_t{count} * 100), static_cast<ext>(trials));
}

// The value a chart bar receives: the extended quotient rounded to a double.
inline double percentValue(std::int32_t count, std::int32_t trials) {
    return store(percentExt(count, trials));
}

// Fixed point with three decimals, rounded half up, no grouping, `decimal` as separator.
std::string percentText(std::int32_t count, std::int32_t trials, const std::string& decimal);

// A chart mark: up to three decimals with trailing zeros dropped and thousands grouped
// ("#,##0.###"), with the given decimal and grouping symbols.
std::string markText(double value, const std::string& decimal, const std::string& group);

// The 95 % Wilson score interval of a share, in percent.
struct Interval {
    double low = 0;
    double high = 0;
};
Interval wilson95(std::int32_t count, std::int32_t trials);

}  // namespace airduel
