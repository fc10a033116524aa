// SPDX-License-Identifier: GPL-3.0-or-later
// The two launch steps, one launch at a time, with scripted draws.

#include <gtest/gtest.h>

#include <optional>

#include "scripted.h"
#include "sim/launch.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// Runs a single battery or aircraft launch on a prepared state and compares everything the launch
// step leaves behind. The order of preparation matters: the times are derived from the scenario,
// both sides are marked intact, the missile's number and its old hit time are stored, and only
// then is the step called. The step takes its random number from a scripted source, so a row
// decides by its draw whether the missile hits. Two further tests check the range at launch and a
// division by zero halfway through a step.
struct StepCase {
    const char* name;
    Scenario s;
    Side side;
    std::int32_t k;
    std::optional<double> leftOverHit;  // the entry's value before the step, if not 0.0
    double draw;
    double launchTime;
    double speed;
    double probability;
    bool hit;
    double hitTime;  // the entry after the step
};

// A draw equal to the probability hits: 0.7 against 0.7 does, 0.7000001 does not, and a negative
// probability misses even on 0. After a hit the new entry depends on the old one, compared with
// the turn time of 6: for battery missile 1 an old value of 8 becomes about 6.645, while 6 stays
// 6.
const StepCase kStepCases[] = {
    // Initial inputs, turnTime 6.
    {"battery1DrawEqualToProbabilityHits", kInitial, Side::Battery, 1, {}, 0.7, 0, 1030, 0.7, true,
     -0.0009707391485230897},
    {"battery1DrawAboveProbabilityMisses", kInitial, Side::Battery, 1, {}, 0.7000001, 0, 1030, 0.7, false, 0.0},
    {"battery1SecondHit", kInitial, Side::Battery, 1, -0.0009707391485230897, 0.5, 0, 1030, 0.7, true,
     -0.0009707391671890931},
    {"battery2FirstHitWritesNothing", kInitial, Side::Battery, 2, {}, 0.5, 10, 950, 0.7, true, 0.0},
    {"battery2SecondCase", kInitial, Side::Battery, 2, 11, 0.5, 10, 950, 0.7, true, 9.998947183716442},
    {"battery1ThirdCase", kInitial, Side::Battery, 1, 8, 0.5, 0, 1030, 0.7, true, 6.64519261897054},
    {"battery1LeftOverAtTurnTime", kInitial, Side::Battery, 1, 6, 0.5, 0, 1030, 0.7, true, 6},
    {"battery2LeftOverAtTurnTime", kInitial, Side::Battery, 2, 6, 0.5, 10, 950, 0.7, true, 6},
    {"battery3", kInitial, Side::Battery, 3, {}, 0.99, 20, 1350, 0.95, false, 0.0},
    {"aircraft1DrawEqualToProbabilityHits", kInitial, Side::Aircraft, 1, {}, 0.6, 2, 791.67, 0.6, true,
     2.00126283354591},
    {"aircraft1Misses", kInitial, Side::Aircraft, 1, {}, 0.61, 2, 791.67, 0.6, false, 0.0},
    {"aircraft2", kInitial, Side::Aircraft, 2, {}, 0.5, 4, 717.0012, 0.6, true, 4.001394049712556},
    {"aircraft3", kInitial, Side::Aircraft, 3, {}, 0.5, 6, 639.6668, 0.6, true, 6.001560873764647},
    // Other inputs.
    {"batteryAtThresholdKeepsNearProbability", scenario(300, 4, 3, 3000, 4, 3, 2700), Side::Battery, 1, {}, 0.5, 1,
     1290, 0.7, true, 0.999224866289435},
    {"aircraftBeyondThreshold", scenario(300, 4, 3, 3000, 4, 3, 2700), Side::Aircraft, 1, {}, 0.5, 0, 1125.03,
     0.7541, true, 0.000888786184707545},
    {"aircraftAtThresholdKeepsNearProbability", scenario(250, 2, 2, 1500, 10, 3, 1000), Side::Aircraft, 1, {}, 0.99,
     0, 881.2575, 0.6, false, 0.0},
    {"batteryLaunchTimeBetweenClockValues", scenario(200, 2, 3, 1300, 10, 3, 1000), Side::Battery, 1, {}, 0.99, 1.5,
     950, 0.7, false, 0.0},
    {"batteryNegativeProbabilityMissesOnZero", scenario(1000, 10, 2, 30000, 1, 1, 29000), Side::Battery, 1, {}, 0.0,
     1, 6550, -0.35, false, 0.0},
    {"aircraftNegativeSpeedNegativeHitTime", scenario(1000, 10, 2, 30000, 1, 1, 29000), Side::Aircraft, 1, {}, 0.5, 0,
     -897, 0.665, true, -0.0011148686313129435},
};

class LaunchStepCases : public ::testing::TestWithParam<StepCase> {};

TEST_P(LaunchStepCases, WritesWhatTheLawsGive) {
    const StepCase& c = GetParam();
    EngagementState st;
    deriveTimes(c.s, st);
    st.aircraftIntact = st.batteryIntact = true;
    ScriptedSource source({c.draw});
    const bool battery = c.side == Side::Battery;
    // A reference and not a copy, so that the last check sees what the step wrote into the state.
    MissileTimes& hits = battery ? st.batteryHitTime : st.aircraftHitTime;
    hits[c.k] = c.leftOverHit.value_or(0.0);
    if (battery) {
        // The step is not passed the missile's number; it reads it from this field, which must
        // therefore be set before the call.
        st.batteryShot = c.k;
        batteryLaunchStep(c.s, st, source);
    } else {
        st.aircraftShot = c.k;
        aircraftLaunchStep(c.s, st, source);
    }
    // Shows that the step took its draw, whether or not the missile hit.
    EXPECT_TRUE(source.exhausted());
    // These comparisons are exact, with no tolerance, so even reordering the arithmetic in the
    // step can make them fail.
    EXPECT_EQ(battery ? st.batteryLaunchTime[c.k] : st.aircraftLaunchTime[c.k], c.launchTime);
    EXPECT_EQ(battery ? st.batteryMissileSpeed : st.aircraftMissileSpeed, c.speed);
    EXPECT_EQ(battery ? st.batteryKillProbability : st.aircraftKillProbability, c.probability);
    EXPECT_EQ(st.lastDraw, c.draw);
    // A battery missile clears the aircraft's flag and an aircraft missile the battery's; the side
    // that fired stays intact.
    EXPECT_EQ(battery ? !st.aircraftIntact : !st.batteryIntact, c.hit);
    EXPECT_EQ(battery ? st.aircraftIntact : st.batteryIntact, !c.hit) << "only the target's flag changes";
    EXPECT_TRUE(battery ? st.batteryIntact : st.aircraftIntact);
    EXPECT_EQ(hits[c.k], c.hitTime);
}

INSTANTIATE_TEST_SUITE_P(, LaunchStepCases, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchStep, BatteryRangeAtLaunch) {
    // r_L of battery missiles 1, 2 and 3 with the initial inputs.
    EngagementState st;
    deriveTimes(kInitial, st);
    // The range falls and then grows by 200 per unit of time: 1400 - 6 × 200 = 200 at the turn,
    // then 200 + 4 × 200 = 1000 at time 10 and 200 + 14 × 200 = 3000 at time 20.
    EXPECT_EQ(rangeAt(kInitial, st, 0), 1400);
    EXPECT_EQ(rangeAt(kInitial, st, 10), 1000);
    EXPECT_EQ(rangeAt(kInitial, st, 20), 3000);
}

TEST(LaunchStep, ZeroDenominatorFaultsAndKeepsWhatWasWritten) {
    // Battery missile 1 at r_L = r_H = 5: s = 751, and r_H × s + V = 3755 − 3755 = 0.
    const Scenario s = scenario(-3755, 10, 2, 0, 10, 3, 5);
    EngagementState st;
    deriveTimes(s, st);
    st.aircraftIntact = true;
    st.batteryShot = 1;
    // A draw of 0.0 is below the probability of 0.7 and forces a hit, since the division is
    // reached only when the missile hits.
    ScriptedSource source({0.0});
    try {
        batteryLaunchStep(s, st, source);
        FAIL() << "no error raised";
    } catch (const FloatError& e) {
        EXPECT_STREQ(e.what(), kDivisionByZero);
    }
    // Launch time, speed, probability and draw are stored before the division, so they survive the
    // fault. The hit time and the aircraft's flag come after it and keep their earlier values.
    EXPECT_EQ(st.batteryLaunchTime[1], 0);
    EXPECT_EQ(st.batteryMissileSpeed, 751);
    EXPECT_EQ(st.batteryKillProbability, 0.7);
    EXPECT_EQ(st.lastDraw, 0.0);
    EXPECT_EQ(st.batteryHitTime[1], 0.0);
    EXPECT_TRUE(st.aircraftIntact);
}

}  // namespace
