// SPDX-License-Identifier: GPL-3.0-or-later
// Derived times and the range law.

#include <gtest/gtest.h>

#include "scripted.h"
#include "sim/engagement.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

struct RangeCase {
    const char* name;
    Scenario s;
    double turnTime;
    double horizon;
    std::vector<std::pair<double, double>> ranges;  // t, rangeAt(t)
};

// The range starts at the larger of the two ranges, falls by speed × t until turnTime, then rises
// at the same rate, with no clamp at zero or at the horizon. In "initial", 1400 − 6 × 200 = 200 at
// t = 6, then 400 at t = 7 and 1600 at t = 13. The horizon is twice turnTime when the battery
// range is larger; when the aircraft range is larger, twice the range difference over speed comes
// off: 2 × 8 − 2 × 300 / 300 = 14.
const RangeCase kRangeCases[] = {
    {"initial", kInitial, 6, 12,
     {{0, 1400}, {1, 1200}, {2, 1000}, {5, 400}, {6, 200}, {7, 400}, {10, 1000}, {12, 1400}, {13, 1600}}},
    {"aircraftOutranges", scenario(300, 4, 3, 3000, 4, 3, 2700), 8, 14,
     {{0, 3000}, {1, 2700}, {5, 1500}, {8, 600}, {9, 900}, {14, 2400}, {15, 2700}}},
    {"negativeRange", scenario(200, 5, 3, 1000, 10, 3, 1400), 12, 24, {{12, -1000}, {13, -800}, {24, 1400}}},
    {"negativeHorizon", scenario(100, 1, 1, 2000, 10, 3, 1000), 0, -20, {{0, 2000}}},
    {"negativeSpeed", scenario(-200, 2, 3, 1000, 10, 3, 1400), 2, 4,
     {{0, 1400}, {1, 1600}, {2, 1800}, {3, 1600}, {4, 1400}}},
    // 2200 / 700 + 3 rounded once; rounding the quotient to double first gives 6.142857142857142.
    {"singleRounding", scenario(700, 1, 4, 1000, 12, 4, 3200), 6.142857142857143, 12.285714285714286, {}},
    // Equal ranges are taken as "battery range larger": 0 / V + 2 × 2.
    {"equalRanges", scenario(200, 2, 3, 1000, 10, 3, 1000), 4, 8, {{0, 1000}, {4, 200}, {8, 1000}}},
};

class RangeLawCases : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeLawCases, DerivedTimesAndRanges) {
    const RangeCase& c = GetParam();
    EngagementState st;
    deriveTimes(c.s, st);
    // Exact equality, with no tolerance: "singleRounding" differs from the twice-rounded result
    // only in the last digit.
    EXPECT_EQ(st.turnTime, c.turnTime);
    EXPECT_EQ(st.horizon, c.horizon);
    EXPECT_EQ(st.batteryMissileLimit, c.s.batteryMissileCount);
    for (auto [t, r] : c.ranges) EXPECT_EQ(rangeAt(c.s, st, t), r) << "t = " << t;
}

INSTANTIATE_TEST_SUITE_P(, RangeLawCases, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    Scenario s;
    const char* message;
    double turnTimeAfter;  // turnTime was 99 before the call
};

// 0 / 0 is an invalid operation; a nonzero difference over 0 is a division by zero. With the
// larger battery range turnTime itself divides, so 99 stays. With the larger aircraft range
// turnTime is 4 × 2 = 8, stored before the horizon's division fails.
const FaultCase kFaultCases[] = {
    {"batteryOutrangesAtTurnTime", scenario(0, 2, 3, 1000, 10, 3, 1400), kDivisionByZero, 99},
    {"aircraftOutrangesAtHorizon", scenario(0, 4, 3, 3000, 4, 3, 2700), kDivisionByZero, 8},
    {"equalRanges", scenario(0, 2, 3, 1000, 10, 3, 1000), kInvalidOperation, 99},
};

class SpeedZero : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SpeedZero, RaisesWhereTheDivisionHappens) {
    const FaultCase& c = GetParam();
    EngagementState st;
    st.turnTime = 99;
    try {
        deriveTimes(c.s, st);
        FAIL() << "no error raised";
    } catch (const FloatError& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(st.turnTime, c.turnTimeAfter);
}

INSTANTIATE_TEST_SUITE_P(, SpeedZero, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RangeLaw, OverflowOfAStoredValueIsAFault) {
    // Where long double is wider than double, 1e309 is still finite here, so the fault comes from
    // narrowing it to double.
    EXPECT_THROW(store(1e308L * 10), FloatError);
    EXPECT_EQ(store(1e308L), 1e308);
}

}  // namespace
