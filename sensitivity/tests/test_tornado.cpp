// SPDX-License-Identifier: GPL-3.0-or-later
// The tornado against single exact runs of each side's scenario, for a table of bases: the
// initial inputs, a side refused for its missiles, a side outside the 32-bit range, a side
// and a base whose series faults; its order, its step, and a stop request.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stop_token>
#include <vector>

#include "exact/exactstopped.h"
#include "exact/expectation.h"
#include "measures/measures.h"
#include "scenariotext/fieldnames.h"
#include "sensitivity/tornado.h"
#include "sim/floaterror.h"

namespace airduel {
namespace {

// The share one exact run of 10,000 trials from the fresh state gives, by itself; empty
// where it throws or has no counts.
std::optional<double> singleRun(const Scenario& s, Measure m) {
    try {
        const std::array<std::int32_t, 1> size{10000};
        const auto e = expectCommand(s, EngagementState{}, size).series.front();
        if (!e.counts) return std::nullopt;
        return static_cast<double>(measureExpected(m, *e.counts) * 100 / 10000);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

TornadoSettings initialSettings() {
    TornadoSettings s;
    s.base = {200, 2, 3, 1000, 10, 3, 1400};
    return s;
}

struct Base {
    const char* name;
    Scenario s;
    Measure m;
};

class TornadoBases : public ::testing::TestWithParam<Base> {};

TEST_P(TornadoBases, EverySideIsItsOwnExactRun) {
    const Base& b = GetParam();
    TornadoSettings settings;
    settings.base = b.s;
    settings.measure = b.m;
    const Tornado t = runTornado(settings);
    EXPECT_EQ(t.base.percent, singleRun(b.s, b.m));
    ASSERT_EQ(t.bars.size(), 7u);
    std::array<bool, 7> seen{};
    for (const TornadoBar& bar : t.bars) {
        SCOPED_TRACE(kFieldNames[static_cast<std::size_t>(bar.field)]);
        seen[static_cast<std::size_t>(bar.field)] = true;
        EXPECT_EQ(bar.base, b.s.values()[static_cast<std::size_t>(bar.field)]);
        const std::int64_t d = tornadoChange(settings, bar.base);
        EXPECT_EQ(bar.low.value, bar.base - d);
        EXPECT_EQ(bar.high.value, bar.base + d);
        for (const TornadoSide* side : {&bar.low, &bar.high}) {
            if (side->outOfRange) {
                EXPECT_FALSE(side->evaluation);
                continue;
            }
            Scenario moved = b.s;
            moved.field(bar.field) = static_cast<std::int32_t>(side->value);
            ASSERT_TRUE(side->evaluation);
            EXPECT_EQ(side->percent(), singleRun(moved, b.m));
        }
        if (bar.low.percent() && bar.high.percent())
            EXPECT_EQ(bar.swing(), std::fabs(*bar.high.percent() - *bar.low.percent()));
        else
            EXPECT_FALSE(bar.swing());
    }
    EXPECT_EQ(seen, (std::array<bool, 7>{true, true, true, true, true, true, true}));
    // Sorted by swing, those without one last.
    for (std::size_t i = 1; i < t.bars.size(); ++i) {
        const auto a = t.bars[i - 1].swing(), c = t.bars[i].swing();
        if (a && c) {
            EXPECT_GE(*a, *c);
        }
        if (!a) {
            EXPECT_FALSE(c);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bases, TornadoBases,
    ::testing::Values(Base{"initial", {200, 2, 3, 1000, 10, 3, 1400}, Measure::AircraftDestroyed},
                      Base{"batterySurvivesOutranged", {300, 4, 3, 3000, 4, 3, 2700}, Measure::BatterySurvives},
                      // 800 + 400 missiles are refused on the high side.
                      Base{"refusedHighSide", {200, 2, 3, 1000, 10, 800, 1400}, Measure::BothDestroyed},
                      // Speed 1 − 1 = 0 divides by zero on the low side.
                      Base{"faultLowSide", {1, 2, 3, 1000, 10, 3, 1400}, Measure::AircraftDestroyed},
                      // −2147483647 − 1073741824 is no 32-bit input.
                      Base{"outOfRangeLowSide", {200, 2, 3, -2147483647, 10, 3, 1400}, Measure::None},
                      // The base's own series can fault.
                      Base{"faultingBase", {-3755, 10, 2, 0, 10, 3, 5}, Measure::AircraftDestroyed}),
    [](const ::testing::TestParamInfo<Base>& info) { return std::string(info.param.name); });

TEST(Tornado, ChangeFromAShareOrAStep) {
    struct Case {
        std::int32_t x;
        double r;
        std::optional<std::int64_t> step;
        std::int64_t d;
    };
    const Case cases[] = {
        {200, 50, {}, 100},  {3, 50, {}, 2},  // 1.5 + 0.5 rounds up
        {2, 50, {}, 1},      {1, 50, {}, 1},  {0, 50, {}, 1},  // never below 1
        {-7, 50, {}, 4},     {5, 10, {}, 1},  {1400, 12.5, {}, 175},
        {-2147483647 - 1, 50, {}, 1073741824}, {2147483647, 1000, {}, std::int64_t{1} << 33},
        {200, 50, 3, 3},     {-5, 50, 10, 10},
        // What a window might pass: no step below 1, nothing beyond 2^33, no r that is no number.
        {200, 50, 0, 1},     {200, 50, -4, 1},  {200, 50, std::int64_t{1} << 40, std::int64_t{1} << 33},
        {200, -50, {}, 1},   {200, std::numeric_limits<double>::quiet_NaN(), {}, 1},
        {200, 1e300, {}, std::int64_t{1} << 33}, {200, std::numeric_limits<double>::infinity(), {}, std::int64_t{1} << 33},
    };
    for (const Case& c : cases) {
        TornadoSettings s;
        s.percent = c.r;
        s.step = c.step;
        EXPECT_EQ(tornadoChange(s, c.x), c.d) << c.x << " " << c.r;
    }
}

TEST(Tornado, TheInitialInputsInOrderOfSwing) {
    const Tornado t = runTornado(initialSettings());
    ASSERT_TRUE(t.base.percent);
    EXPECT_NEAR(*t.base.percent, 86.5186, 5e-4);
    const std::pair<const char*, double> expected[] = {
        {"aircraftMissileCount", 54.58138}, {"batteryLaunchInterval", 27.29818}, {"aircraftLaunchInterval", 20.9986},
        {"batteryMissileCount", 20.9986},   {"aircraftMissileRange", 16.523267}, {"batteryMissileRange", 16.523267},
        {"aircraftSpeed", 0}};
    ASSERT_EQ(t.bars.size(), std::size(expected));
    for (std::size_t i = 0; i < t.bars.size(); ++i) {
        EXPECT_STREQ(kFieldNames[static_cast<std::size_t>(t.bars[i].field)], expected[i].first) << i;
        EXPECT_NEAR(*t.bars[i].swing(), expected[i].second, 5e-4) << i;
    }
}

TEST(Tornado, ShowsSidesWithoutAShareAsSuch) {
    TornadoSettings s;
    s.base = {1, 2, 3, -2147483647, 10, 800, 1400};
    const Tornado t = runTornado(s);
    for (const TornadoBar& bar : t.bars) {
        if (bar.field == 0) {  // speed 0 divides by zero
            ASSERT_TRUE(bar.low.evaluation);
            EXPECT_TRUE(bar.low.evaluation->point.failed);
            EXPECT_EQ(bar.low.evaluation->point.error, "Floating point division by zero");
            EXPECT_FALSE(bar.swing());
        }
        if (bar.field == 3) {
            EXPECT_TRUE(bar.low.outOfRange);
        }
        if (bar.field == 5) {  // 1200 missiles are refused
            ASSERT_TRUE(bar.high.evaluation);
            EXPECT_TRUE(bar.high.evaluation->point.failed);
            EXPECT_FALSE(bar.high.percent());
        }
    }
    // The three without a swing come last, in field order.
    EXPECT_EQ(t.bars[4].field, 0);
    EXPECT_EQ(t.bars[5].field, 3);
    EXPECT_EQ(t.bars[6].field, 5);
}

TEST(Tornado, ReportsEveryEvaluationButTheSidesOutOfRange) {
    TornadoSettings s;
    s.base = {200, 2, 3, -2147483647, 10, 3, 1400};  // input 4's low side is out of range
    std::vector<std::size_t> reported;
    EvaluationOptions options;
    options.evaluated = [&](std::size_t i, const Evaluation&) { reported.push_back(i); };
    runTornado(s, options);
    EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(Tornado, AStopRequestEndsItWithoutAResult) {
    std::stop_source stop;
    stop.request_stop();
    EvaluationOptions options;
    options.stop = stop.get_token();
    EXPECT_THROW(runTornado(initialSettings(), options), ExactStopped);
}

}  // namespace
}  // namespace airduel
