// SPDX-License-Identifier: GPL-3.0-or-later
#include "tornado.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace airduel {

std::int64_t tornadoChange(const TornadoSettings& settings, std::int32_t x) {
    // Beyond 2^33 both sides of any input leave the 32-bit range: a larger d changes nothing.
    constexpr std::int64_t kLargest = std::int64_t{1} << 33;
    if (settings.step) return std::clamp<std::int64_t>(*settings.step, 1, kLargest);
    // |x|·r/100 is below 2^53 for any input and any r the options take, so the rounding
    // is that of the exact product.
    const long double d = std::floor(std::fabs(static_cast<long double>(x)) * settings.percent / 100 + 0.5L);
    if (!(d >= 1)) return 1;  // a not-a-number r too
    return d >= kLargest ? kLargest : static_cast<std::int64_t>(d);
}

std::optional<double> TornadoBar::swing() const {
    const auto lo = low.percent(), hi = high.percent();
    if (!lo || !hi) return std::nullopt;
    return std::fabs(*hi - *lo);
}

Tornado runTornado(const TornadoSettings& settings, const EvaluationOptions& options) {
    Tornado t;
    t.settings = settings;
    // Evaluation 0 is the base; 2i + 1 and 2i + 2 input i's low and high sides.
    std::array<std::optional<Scenario>, 1 + 2 * Scenario::kFieldCount> scenarios;
    scenarios[0] = settings.base;
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        TornadoBar bar;
        bar.field = i;
        bar.base = settings.base.values()[static_cast<std::size_t>(i)];
        const std::int64_t d = tornadoChange(settings, bar.base);
        bar.low.value = bar.base - d;
        bar.high.value = bar.base + d;
        for (int side = 0; side < 2; ++side) {
            TornadoSide& s = side == 0 ? bar.low : bar.high;
            s.outOfRange = s.value < std::numeric_limits<std::int32_t>::min() || s.value > std::numeric_limits<std::int32_t>::max();
            if (s.outOfRange) continue;
            Scenario moved = settings.base;
            moved.field(i) = static_cast<std::int32_t>(s.value);
            scenarios[static_cast<std::size_t>(1 + 2 * i + side)] = moved;
        }
        t.bars.push_back(bar);
    }
    // Sides out of range are not evaluated: they stand in for the base and are dropped.
    EvaluationOptions own = options;
    if (options.evaluated) {
        own.evaluated = [&](std::size_t i, const Evaluation& e) {
            if (scenarios[i]) options.evaluated(i, e);
        };
    }
    const Evaluations results = evaluateAll(
        scenarios.size(), [&](std::size_t i) { return scenarios[i] ? *scenarios[i] : settings.base; }, settings.trials,
        settings.measure, own);
    t.base = *results.at(0);
    for (std::size_t i = 0; i < t.bars.size(); ++i) {
        if (scenarios[1 + 2 * i]) t.bars[i].low.evaluation = *results.at(1 + 2 * i);
        if (scenarios[2 + 2 * i]) t.bars[i].high.evaluation = *results.at(2 + 2 * i);
    }
    std::stable_sort(t.bars.begin(), t.bars.end(), [](const TornadoBar& a, const TornadoBar& b) {
        const auto sa = a.swing(), sb = b.swing();
        if (sa && sb) return *sa > *sb;
        return sa.has_value() && !sb.has_value();
    });
    return t;
}

}  // namespace airduel
