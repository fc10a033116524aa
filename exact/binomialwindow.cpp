// SPDX-License-Identifier: GPL-3.0-or-later
#include "binomialwindow.h"

#include <algorithm>
#include <cmath>

namespace airduel::exact {

namespace {
constexpr long double kNegligibleMass = 1e-25L;
}

BinomialWindow binomialWindow(std::int64_t T, long double q, StopCheck& stop) {
    BinomialWindow w;
    if (T <= 0 || !(q > 0)) {
        w.mass = {1};
        return w;
    }
    if (q >= 1) {
        w.low = T;
        w.mass = {1};
        return w;
    }
    const auto N = static_cast<long double>(T);
    const long double odds = q / (1 - q);
    // The sums made with these masses are divided by q (one hit's chance), so a mass counts
    // against q, not against 1.
    const long double negligible = std::max(kNegligibleMass * q, 1e-4000L);
    const auto mode = std::clamp(static_cast<std::int64_t>(std::floor((N + 1) * q)), std::int64_t{0}, T);
    // P(X = x - 1) / P(X = x) = x / ((T - x + 1) odds); P(X = x + 1) / P(X = x) = (T - x) odds / (x + 1).
    std::vector<long double> below;
    long double v = 1;
    for (std::int64_t x = mode; x > 0; --x) {
        v *= static_cast<long double>(x) / ((N - static_cast<long double>(x) + 1) * odds);
        if (v < negligible) break;
        below.push_back(v);
        stop();
    }
    w.low = mode - static_cast<std::int64_t>(below.size());
    w.mass.assign(below.rbegin(), below.rend());
    w.mass.push_back(1);
    v = 1;
    for (std::int64_t x = mode; x < T; ++x) {
        v *= (N - static_cast<long double>(x)) * odds / static_cast<long double>(x + 1);
        if (v < negligible) break;
        w.mass.push_back(v);
        stop();
    }
    // Smallest first, so the small masses are not lost beside the large ones.
    long double total = 0;
    const std::size_t peak = below.size();
    for (std::size_t i = 0; i < peak; ++i) total += w.mass[i];
    long double upper = 0;
    for (std::size_t i = w.mass.size(); i-- > peak;) upper += w.mass[i];
    total += upper;
    for (long double& m : w.mass) m /= total;
    return w;
}

}  // namespace airduel::exact
