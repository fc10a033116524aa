// SPDX-License-Identifier: GPL-3.0-or-later
// Outcome shares over long series against the shares that follow from the kill
// probabilities and the outcome rule. Scripted draws pin single trials; only a long series
// shows that the draws are used with the right probabilities and that the left-over
// hit-time entries steer the mixed outcomes as they should.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "scripted.h"
#include "measures/outcomes.h"
#include "sim/random.h"
#include "sim/trials.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

constexpr std::uint64_t kSeed = 20261216;

struct ShareCase {
    const char* name;
    Scenario s;
    std::int32_t trials;  // enough for five standard errors to tell a wrong rule apart
    // In report order (batteryDestroyedOnly, aircraftDestroyedOnly, bothDestroyed,
    // bothIntact); a share of 0 must come out as a count of exactly 0.
    std::array<double, 4> shares;
};

// How the shares come about. "Entry k" is the hit-time entry of missile number k that the
// outcome rule compares; it is usually left by an earlier trial, so the first few trials of
// a fresh state may differ, which a long series does not notice.
//
// Initial inputs (200, 2, 3, 1000, 10, 3, 1400): turnTime 6, horizon 12. The battery fires
// at clock 0 (range 1400) and 10 (range 1000); clock 20 is past the horizon. Both ranges
// are at most 2700, p = 0.7. Missile 1's hit time (L 0 < T, H < T) is about -0.00097,
// negative for good; missile 2 (L 10 > T, H 0.0 < T) never writes one, entry 2 stays 0.0.
// The aircraft fires at clock 2, 4, 6 (ranges 1000, 600, 200), p = 0.6 each, hit times
// about 2.0013, 4.0014, 6.0016.
//   bothDestroyed         (1 - 0.3^2) * (1 - 0.4^3) = 0.91 * 0.936 = 0.85176
//   bothIntact            0.09 * 0.064 = 0.00576
//   batteryDestroyedOnly  battery misses twice, b = entry 2 = 0.0, and no aircraft hit
//                         time is below 0.0: 0
//   aircraftDestroyedOnly aircraft misses three times, a = entry 3, about 6.0016; only
//                         missile 2's b = 0.0 is >= 0 and below it: 0.3 * 0.7 * 0.064
//                         = 0.01344
//
// Aircraft range larger (200, 2, 3, 1400, 10, 3, 1000): turnTime 4, horizon 4; the range
// is 1400 - 200t, from t = 4 on 200t - 200. The battery is out of reach at clock 0 and 1
// and fires once, at clock 2 (range 1000, L 2, p = 0.7); clock 12 is past the horizon.
// Its hit time is always the L < T, H < T case, 2 - r_H / (r_H * 950 + 200), about
// 1.99895. The aircraft fires at clock 0, 2, 4 (ranges 1400, 1000, 600, all at most 1500),
// p = 0.6 each, hit times about 0.0012, 2.0013, 4.0014.
//   bothDestroyed         0.7 * 0.936 = 0.6552
//   bothIntact            0.3 * 0.064 = 0.0192
//   batteryDestroyedOnly  battery misses, b = entry 1, about 1.99895: only the aircraft's
//                         first missile hits before it (2.0013 does not): 0.3 * 0.6 = 0.18
//   aircraftDestroyedOnly aircraft misses three times, a = entry 3, about 4.0014 > b:
//                         0.7 * 0.064 = 0.0448
//
// Long range, probabilities from the range (1000, 1, 2, 2000, 4, 2, 10000): turnTime
// 8000 / 1000 + 1 = 9, horizon 18; the range is 10000 - 1000t, from t = 9 on 1000t - 8000.
// The battery fires at clock 0 and 4 (ranges 10000 and 6000, above 2700): p = 1.1 - 5e-05
// * r = 0.6 and 0.8. Both launch before T, so both hit times are the first case: missile
// 1's about -0.00036 (negative for good), missile 2's about 3.9995. The aircraft fires at
// clock 8 (range 2000, above 1500: p = 0.764 - 3.3e-06 * 2000 = 0.7574) and 9 (range 1000,
// p = 0.6), hit times about 8.0010 and 9.0013.
//   battery hits with missile 1: 0.6, with missile 2: 0.4 * 0.8 = 0.32, never: 0.08
//   aircraft never hits: 0.2426 * 0.4 = 0.09704
//   bothDestroyed         0.92 * 0.90296 = 0.8307232
//   bothIntact            0.08 * 0.09704 = 0.0077632
//   batteryDestroyedOnly  battery misses, b = entry 2, about 3.9995, below every aircraft
//                         hit time: 0
//   aircraftDestroyedOnly a = entry 2, about 9.0013; missile 1's negative b counts nowhere,
//                         missile 2's does: 0.32 * 0.09704 = 0.0310528
const ShareCase kCases[] = {
    {"initialInputs", kInitial, 1000000, {0.0, 0.01344, 0.85176, 0.00576}},
    {"aircraftRangeLarger", scenario(200, 2, 3, 1400, 10, 3, 1000), 250000, {0.18, 0.0448, 0.6552, 0.0192}},
    {"probabilitiesFromTheRange", scenario(1000, 1, 2, 2000, 4, 2, 10000), 250000,
     {0.0, 0.0310528, 0.8307232, 0.0077632}},
};

class OutcomeShares : public ::testing::TestWithParam<ShareCase> {};

TEST_P(OutcomeShares, WithinFiveStandardErrorsOfTheDerivedShares) {
    const ShareCase& c = GetParam();
    EngagementState st;
    PcgSource source(kSeed);
    const OutcomeTally t = runTrialSeries(c.s, st, source, c.trials);
    const std::array<std::int32_t, 4> counts = reportOrder(t);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const char* name = outcomeText(kReportOrder[i]).id;
        const double p = c.shares[i];
        if (p == 0.0) {
            EXPECT_EQ(counts[i], 0) << name;
            continue;
        }
        const double share = static_cast<double>(counts[i]) / c.trials;
        const double standardError = std::sqrt(p * (1 - p) / c.trials);
        EXPECT_NEAR(share, p, 5 * standardError) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(, OutcomeShares, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
