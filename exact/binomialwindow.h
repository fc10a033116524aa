// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values of a Binomial(T, q) variable that carry all but a negligible part of its mass,
// with their probabilities. Found from the mode outwards by the ratio of neighbouring masses,
// so no factorial is evaluated, the probabilities add up to 1 whatever T is, and the cost is
// a few dozen standard deviations, not T.

#include <cstdint>
#include <vector>

#include "exactstopped.h"

namespace airduel::exact {

struct BinomialWindow {
    std::int64_t low = 0;           // the smallest value held
    std::vector<long double> mass;  // mass[i]: P(X = low + i)
    std::int64_t end() const { return low + static_cast<std::int64_t>(mass.size()); }
};

// Masses below 10^-25 q of the mode's are left out on either side (what they leave out of a
// sum of values up to T, divided by q, is far below a long double's precision of the sum).
BinomialWindow binomialWindow(std::int64_t T, long double q, StopCheck& stop);

// T q (1 - q), the variance.
inline long double binomialVariance(std::int64_t T, long double q) {
    return static_cast<long double>(T) * q * (1 - q);
}

}  // namespace airduel::exact
