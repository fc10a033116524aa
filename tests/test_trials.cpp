// SPDX-License-Identifier: GPL-3.0-or-later
// Trial series: phases, outcome sorting and the state carried between trials.

#include <gtest/gtest.h>

#include "scenariotext/refusal.h"
#include "scripted.h"
#include "sim/random.h"
#include "sim/trials.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

using Clocks = std::vector<std::int32_t>;

// The draws are used in launch order, all of the battery's before the aircraft's. A draw below the
// kill probability is a hit and ends that side's firing, so fewer draws than missiles are needed
// after a hit.
struct TrialCase {
    const char* name;
    Scenario s;
    std::vector<double> draws;
    Clocks batteryClocks;
    Clocks aircraftClocks;
    Outcome outcome;
};

// With the initial inputs 0.5 hits and 0.99 misses for both sides. Two cases end in None although
// a side was hit. In one the aircraft hits at about 2.0013, which is not below the battery's
// unwritten entry 0.0. In the other the battery's hit time is about -0.00097, and a negative time
// does not count.
const TrialCase kTrialCases[] = {
    {"allMiss", kInitial, {0.99, 0.99, 0.99, 0.99, 0.99}, {0, 10}, {2, 4, 6}, Outcome::BothIntact},
    {"bothFirstHit", kInitial, {0.5, 0.5}, {0}, {2}, Outcome::BothDestroyed},
    {"aircraftHitComparedWithUnwrittenEntry", kInitial, {0.99, 0.99, 0.5}, {0, 10}, {2}, Outcome::None},
    {"negativeBatteryHitTime", kInitial, {0.5, 0.99, 0.99, 0.99}, {0}, {2, 4, 6}, Outcome::None},
    {"clockEqualToHorizonFires", scenario(200, 2, 3, 1000, 6, 3, 1400), std::vector<double>(6, 0.99), {0, 6, 12},
     {2, 4, 6}, Outcome::BothIntact},
    {"horizonFour", scenario(200, 2, 3, 1400, 10, 3, 1000), {0.99, 0.99, 0.99, 0.99}, {2}, {0, 2, 4},
     Outcome::BothIntact},
    {"negativeHorizonAircraftHits", scenario(200, 2, 3, 2000, 10, 3, 1000), {0.99, 0.99, 0.5}, {}, {0, 2, 4},
     Outcome::None},
    {"negativeHorizonAllMiss", scenario(200, 2, 3, 2000, 10, 3, 1000), {0.99, 0.99, 0.99}, {}, {0, 2, 4},
     Outcome::BothIntact},
    {"aircraftClockDiffersFromLaunchTime", scenario(300, 3, 2, 2000, 5, 4, 3000),
     std::vector<double>(5, 0.99), {0, 5, 10}, {4, 7}, Outcome::BothIntact},
    // The range is within 1000 only at 1.333...; the aircraft phase ends without a launch.
    {"aircraftNeverInReach", scenario(300, 2, 1, 1000, 10, 3, 1400), {0.99}, {0}, {},
     Outcome::BothIntact},
};

class OneTrial : public ::testing::TestWithParam<TrialCase> {};

TEST_P(OneTrial, FiresAtTheseClocksOnAFreshState) {
    const TrialCase& c = GetParam();
    EngagementState st;
    ScriptedSource source(c.draws);
    RecordingTrace trace;
    // The fresh state matters: with hit times left by an earlier trial, the same draws can give
    // another outcome.
    runTrialSeries(c.s, st, source, 1, trace);
    EXPECT_EQ(trace.clocks(Side::Battery), c.batteryClocks);
    EXPECT_EQ(trace.clocks(Side::Aircraft), c.aircraftClocks);
    ASSERT_EQ(trace.outcomes.size(), 1u);
    EXPECT_EQ(trace.outcomes[0], c.outcome);
    EXPECT_TRUE(source.exhausted()) << "one draw per launch";
}

// The case names become test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, OneTrial, ::testing::ValuesIn(kTrialCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrialSeries, HitTimesOfTheScenarios) {
    EngagementState st;
    ScriptedSource first({0.99, 0.99, 0.5});
    runTrialSeries(kInitial, st, first, 1);
    // Compared exactly, not within a tolerance. These times are compared with each other by the
    // outcome rule, so a reordered floating-point expression that changes the last digit should be
    // noticed here.
    EXPECT_EQ(st.aircraftHitTime[1], 2.00126283354591);

    EngagementState fresh;
    ScriptedSource second({0.5, 0.99, 0.99, 0.99});
    runTrialSeries(kInitial, fresh, second, 1);
    EXPECT_EQ(fresh.batteryHitTime[1], -0.0009707391485230897);

    EngagementState negative;
    ScriptedSource third({0.99, 0.99, 0.5});
    runTrialSeries(scenario(200, 2, 3, 2000, 10, 3, 1000), negative, third, 1);
    // The battery never launches here, so its shot number stays 0 while the aircraft goes on to
    // its third missile.
    EXPECT_EQ(negative.batteryShot, 0);
    EXPECT_EQ(negative.aircraftHitTime[3], 4.001207479417306);
}

TEST(TrialSeries, LaunchTimesComeFromTheMissileNumber) {
    EngagementState st;
    ScriptedSource source(std::vector<double>(5, 0.99));
    RecordingTrace trace;
    runTrialSeries(scenario(300, 3, 2, 2000, 5, 4, 3000), st, source, 1, trace);
    // (3000 - 2000) / 300 = 3.333 for missile 1, and the interval of 3 more for missile 2. The
    // launches themselves happen at the whole clocks 4 and 7, so the stored launch time is not the
    // clock.
    EXPECT_EQ(st.aircraftLaunchTime[1], 3.3333333333333335);
    EXPECT_EQ(st.aircraftLaunchTime[2], 6.333333333333333);
}

TEST(TrialSeries, LeftOverAircraftHitCountsTheSecondTrial) {
    EngagementState st;
    // Five draws per trial. In the first, the aircraft's third missile hits and leaves about
    // 6.0016 in entry 3. In the second, the battery's second missile hits with time 0.0 and the
    // aircraft misses three times, so 0.0 is compared with the old 6.0016 and
    // aircraftDestroyedOnly is counted. On a fresh state entry 3 is 0.0, which 0.0 is not below,
    // and nothing is counted.
    ScriptedSource source({0.99, 0.99, 0.99, 0.99, 0.5, 0.99, 0.5, 0.99, 0.99, 0.99});
    const OutcomeTally t = runTrialSeries(kInitial, st, source, 2);
    EXPECT_EQ(st.aircraftHitTime[3], 6.001560873764647);
    EXPECT_EQ(t, (OutcomeTally{0, 1, 0, 0}));

    EngagementState fresh;
    ScriptedSource alone({0.99, 0.5, 0.99, 0.99, 0.99});
    EXPECT_EQ(runTrialSeries(kInitial, fresh, alone, 1), (OutcomeTally{0, 0, 0, 0}));
}

TEST(TrialSeries, LeftOverBatteryHitCountsBatteryDestroyedOnly) {
    const Scenario s = scenario(200, 2, 3, 1400, 10, 3, 1000);
    EngagementState st;
    // Two draws per trial, as the battery fires once. Its hit in the first trial leaves about
    // 1.99895. In the second it misses, and the aircraft's hit at about 0.0012 comes before that
    // old time.
    ScriptedSource source({0.5, 0.5, 0.99, 0.5});
    RecordingTrace trace;
    const OutcomeTally t = runTrialSeries(s, st, source, 2, trace);
    EXPECT_EQ(st.batteryHitTime[1], 1.9989475266877161);
    EXPECT_EQ(st.aircraftHitTime[1], 0.0011576538682408642);
    EXPECT_EQ(trace.outcomes, (std::vector{Outcome::BothDestroyed, Outcome::BatteryDestroyedOnly}));
    EXPECT_EQ(t, (OutcomeTally{1, 0, 1, 0}));
}

TEST(TrialSeries, StateCarriesAcrossCommands) {
    EngagementState st;
    ScriptedSource earlier({0.99, 0.5, 0.99, 0.99});
    EXPECT_EQ(runTrialSeries(scenario(300, 3, 2, 2000, 5, 4, 3000), st, earlier, 1), (OutcomeTally{}));
    EXPECT_EQ(st.batteryHitTime[2], 4.999047709741929);

    // The initial inputs never write the battery's entry 2, so the 4.999 from the other scenario
    // is still there. The aircraft's hit at about 2.0013 is below it and counts, whereas against a
    // fresh 0.0 it does not.
    ScriptedSource later({0.99, 0.99, 0.5});
    EXPECT_EQ(runTrialSeries(kInitial, st, later, 1), (OutcomeTally{1, 0, 0, 0}));

    EngagementState fresh;
    ScriptedSource same({0.99, 0.99, 0.5});
    EXPECT_EQ(runTrialSeries(kInitial, fresh, same, 1), (OutcomeTally{}));
}

TEST(TrialSeries, NoTrialsGivesZeroCounts) {
    EngagementState st;
    ConstantSource source{0.5};
    EXPECT_EQ(runTrialSeries(kInitial, st, source, 0), (OutcomeTally{}));
    EXPECT_EQ(runTrialSeries(kInitial, st, source, -5), (OutcomeTally{}));
}

TEST(TrialSeries, ErrorInALaunchEndsTheSeriesAndKeepsTheState) {
    // Battery missile 1 at range 5 divides by r_H × s + V = 0.
    EngagementState st;
    ConstantSource source{0.0};
    try {
        runTrialSeries(scenario(-3755, 10, 2, 0, 10, 3, 5), st, source, 10);
        FAIL() << "no error raised";
    } catch (const FloatError& e) {
        EXPECT_STREQ(e.what(), kDivisionByZero);
    }
    // The shot number and missile speed were stored before the division failed. The draw 0.0 is a
    // hit, yet the aircraft is still intact, so its flag is cleared only after the hit time is
    // known.
    EXPECT_EQ(st.batteryShot, 1);
    EXPECT_TRUE(st.aircraftIntact);
    EXPECT_EQ(st.batteryMissileSpeed, 751);
}

TEST(TrialSeries, MoreThanAThousandMissilesIsRefused) {
    const struct {
        Scenario scenario;
        ScenarioRefused::Side side;
        std::int32_t count;
        const char* text;
    } cases[] = {
        {scenario(200, 2, 1001, 1000, 10, 3, 1400), ScenarioRefused::Side::Aircraft, 1001,
         "Кол-во ракет в боекомплекте самолета (1001) больше 1000: такой расчет невозможен"},
        {scenario(200, 2, 3, 1000, 10, 2147483647, 1400), ScenarioRefused::Side::Battery, 2147483647,
         "Кол-во ракет в боекомплекте ЗРУ (2147483647) больше 1000: такой расчет невозможен"},
        // The aircraft's count is checked first.
        {scenario(200, 2, 1002, 1000, 10, 1001, 1400), ScenarioRefused::Side::Aircraft, 1002,
         "Кол-во ракет в боекомплекте самолета (1002) больше 1000: такой расчет невозможен"},
    };
    for (const auto& c : cases) {
        EngagementState st;
        ConstantSource source{0.5};
        try {
            runTrialSeries(c.scenario, st, source, 1);
            ADD_FAILURE() << c.text << ": not refused";
        } catch (const ScenarioRefused& e) {
            EXPECT_EQ(e.side(), c.side);
            EXPECT_EQ(e.count(), c.count);
            EXPECT_EQ(refusalText(e), c.text);
        }
    }
    EngagementState st;
    // A draw of 0.999 misses every time, so neither side stops before its last missile.
    ConstantSource misses{0.999};
    // Exactly 1000 on each side is allowed and fills the arrays to their last entry.
    runTrialSeries(scenario(1, 0, 1000, 1000, 0, 1000, 1000), st, misses, 1);
    EXPECT_EQ(st.batteryShot, 1000);
    EXPECT_EQ(st.aircraftShot, 1000);
}

TEST(TrialSeries, InitialInputsNeverCountBatteryDestroyedOnly) {
    EngagementState st;
    PcgSource source(12345);
    // State and source carry on through all three calls. Once the battery has missed twice its
    // entry 2 is still 0.0, and no aircraft hit time lies below that.
    for (std::int32_t n : {400, 800, 1000}) EXPECT_EQ(runTrialSeries(kInitial, st, source, n).batteryDestroyedOnly, 0);
}

}  // namespace
