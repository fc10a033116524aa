// SPDX-License-Identifier: GPL-3.0-or-later
// Sobol indices of the duel: ranges and their values, the settings a run refuses, an input
// that changes nothing, the seed and the threads, a design point without a share, a stop.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>
#include <stop_token>

#include "exact/exactstopped.h"
#include "sensitivity/sobol.h"

namespace airduel {
namespace {

// The values stand in field order, and the ranges below name inputs by that number: field 0 is the
// speed (200), field 2 the aircraft's missile count (3), field 5 the battery's (3).
const Scenario kInitial{200, 2, 3, 1000, 10, 3, 1400};

TEST(SobolRange, EachWholeNumberOnAnEqualShare) {
    struct Case {
        std::int32_t from, to;
        double u;
        std::int32_t value;
    };
    // From 1 to 3 there are three values, each on a third of [0, 1): 0.3333·3 = 0.9999 still gives
    // 1, while 0.3334·3 = 1.0002 gives 2. A range typed backwards counts from its lower end too.
    // The full range has 2^32 values, more than 32 bits can count, and the largest double below 1
    // must land on the last of them, not one past it.
    const Case cases[] = {
        {1, 3, 0.0, 1},         {1, 3, 0.3333, 1},       {1, 3, 0.3334, 2},        {1, 3, 0.9999999, 3},
        {3, 1, 0.0, 1},         {3, 1, 0.9, 3},          {7, 7, 0.5, 7},           {-5, 4, 0.05, -5},
        {-5, 4, 0.95, 4},       {-2147483647 - 1, 2147483647, 0.0, -2147483647 - 1},
        {-2147483647 - 1, 2147483647, 0.5, 0},           {-2147483647 - 1, 2147483647, 0x1.fffffffffffffp-1, 2147483647},
    };
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    for (const Case& c : cases) EXPECT_EQ((SobolRange{0, c.from, c.to}.valueAt(c.u)), c.value) << c.from << ":" << c.to << " " << c.u;
}

TEST(SobolRange, AroundAValueAsTheTornadoMovesIt) {
    struct Case {
        std::int32_t x;
        double r;
        std::int32_t from, to;
    };
    // The change is |x|·r/100 rounded half up and at least 1: for 3 and 50 %, 1.5 becomes 2 and
    // the range is 1 to 5; for 0 it is −1 to 1. An end that would leave the 32-bit range is cut
    // off at its limit, where the tornado marks such a side as out of range.
    const Case cases[] = {
        {200, 50, 100, 300}, {3, 50, 1, 5},  {2, 50, 1, 3},   {0, 50, -1, 1},  {1400, 10, 1260, 1540},
        {-2147483647 - 1, 50, -2147483647 - 1, -1073741824}, {2147483647, 50, 1073741823, 2147483647},
    };
    for (const Case& c : cases) {
        const SobolRange r = rangeAround(4, c.x, c.r);
        EXPECT_EQ(r.field, 4);
        EXPECT_EQ(r.from, c.from) << c.x;
        EXPECT_EQ(r.to, c.to) << c.x;
    }
}

TEST(SobolRange, ParsesFieldFromTo) {
    const SobolRange r = parseSobolRange("batteryMissileCount=1:6");
    EXPECT_EQ(r.field, 5);
    EXPECT_EQ(r.from, 1);
    EXPECT_EQ(r.to, 6);
    // An input given by number counts from 1, so 1 is field 0. $ marks a hexadecimal value, a
    // space before a value is skipped, and the ends stay in the order typed.
    const SobolRange h = parseSobolRange("1=$10: -3");
    EXPECT_EQ(h.field, 0);
    EXPECT_EQ(h.from, 16);
    EXPECT_EQ(h.to, -3);
    // In turn: no range, one end only, three ends, an unknown name, a number past the seven
    // inputs, an end that is no number, an empty end, one past 32 bits, no input.
    for (const char* bad : {"batteryMissileCount", "batteryMissileCount=1", "batteryMissileCount=1:2:3", "speed=1:2", "8=1:2",
                            "1=a:2", "1=1:", "1=1:2147483648", "=1:2"})
        EXPECT_THROW(parseSobolRange(bad), std::invalid_argument) << bad;
}

TEST(SobolSettings, WhatARunRefuses) {
    // Each case changes one thing in settings that are otherwise accepted, as the first check
    // shows, so a refusal can only come from that change.
    const auto with = [](auto change) {
        SobolSettings s;
        s.base = kInitial;
        s.ranges = {{0, 100, 300}};
        change(s);
        return s;
    };
    EXPECT_NO_THROW(validate(with([](SobolSettings&) {})));
    EXPECT_THROW(validate(with([](SobolSettings& s) { s.ranges.clear(); })), std::invalid_argument);
    // Field 0 is already in the ranges, and an input may vary only once.
    EXPECT_THROW(validate(with([](SobolSettings& s) { s.ranges.push_back({0, 1, 2}); })), std::invalid_argument);
    EXPECT_THROW(validate(with([](SobolSettings& s) {
                     for (int f = 1; f < 7; ++f) s.ranges.push_back({f, 1, 2});
                     s.ranges.push_back({0, 1, 2});
                 })),
                 std::invalid_argument);
    EXPECT_THROW(validate(with([](SobolSettings& s) { s.samples = 1; })), std::invalid_argument);
    EXPECT_THROW(validate(with([](SobolSettings& s) { s.samples = 333334; })), std::invalid_argument);  // 3·N > 10⁶
    // With one range a run costs N·(1 + 2) evaluations: 999,999 here, the most that fits under the
    // limit.
    EXPECT_NO_THROW(validate(with([](SobolSettings& s) { s.samples = 333333; })));
    EXPECT_THROW(validate(with([](SobolSettings& s) { s.trials = 0; })), std::invalid_argument);
    EXPECT_THROW(validate(with([](SobolSettings& s) { s.bootstrap = -1; })), std::invalid_argument);
}

// Varies the two missile counts, fields 5 and 2, over 1 to 6 each: 6·6 = 36 possible scenarios on
// 256·(2 + 2) = 1024 design points. The tests below rely on both counts, so changing a range or
// the samples changes their expected numbers.
SobolSettings missilesAndSpeed() {
    SobolSettings s;
    s.base = kInitial;
    s.ranges = {{5, 1, 6}, {2, 1, 6}};
    s.samples = 256;
    s.bootstrap = 200;
    s.seed = 3;
    return s;
}

TEST(Sobol, SameSeedSameIndicesWhateverTheThreads) {
    EvaluationOptions one, two;
    one.threads = 1;
    two.threads = 2;
    const Sobol a = runSobol(missilesAndSpeed(), one), b = runSobol(missilesAndSpeed(), two);
    // Compared exactly and in design order: the order in which threads finish must not show in the
    // shares. The checks on the indices and intervals follow from equal shares and an equal seed.
    ASSERT_EQ(a.percent, b.percent);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(*a.indices.first[i].estimate, *b.indices.first[i].estimate);
        EXPECT_EQ(*a.indices.first[i].low, *b.indices.first[i].low);
        EXPECT_EQ(*a.indices.total[i].high, *b.indices.total[i].high);
    }
    // 36 scenarios among 1024 design points, each worked out once.
    EXPECT_EQ(a.percent.size(), 1024u);
    EXPECT_EQ(a.distinct, 36u);
}

TEST(Sobol, AnInputThatChangesNothingHasIndicesOfZero) {
    SobolSettings s = missilesAndSpeed();
    s.ranges = {{5, 1, 6}, {0, 100, 300}};  // speed does not move the initial shares
    const Sobol r = runSobol(s);
    EXPECT_EQ(*r.indices.first[1].estimate, 0.0);
    EXPECT_EQ(*r.indices.total[1].estimate, 0.0);
    EXPECT_GT(*r.indices.total[0].estimate, 0.9);
    // With the speed as the only input all points have one share, so the variance is zero and
    // there is no index, unlike the zero index it gets beside an input that matters.
    s.ranges = {{0, 100, 300}};
    const Sobol alone = runSobol(s);
    EXPECT_EQ(alone.indices.variance, 0.0);
    EXPECT_FALSE(alone.indices.first[0].estimate);
}

TEST(Sobol, ADesignPointWithoutAShareEndsTheRunNamingTheFirst) {
    SobolSettings s = missilesAndSpeed();
    // Ten whole speeds share [0, 1), so speed 0 comes up wherever that coordinate is below 0.1.
    s.ranges = {{5, 1, 6}, {0, 0, 9}};  // speed 0 divides by zero
    EvaluationOptions one, two;
    one.threads = 1;
    two.threads = 2;
    std::optional<std::size_t> first;
    for (const EvaluationOptions& o : {one, two}) {
        try {
            runSobol(s, o);
            ADD_FAILURE() << "no error";
        } catch (const SobolNoShare& e) {
            EXPECT_EQ(e.evaluation().scenario.aircraftSpeed, 0);
            EXPECT_TRUE(e.evaluation().point.failed);
            // The second pass, on two threads, must name the same point as the first, even if a
            // later failing point was finished earlier.
            if (first) {
                EXPECT_EQ(e.index(), *first);
            }
            first = e.index();
        }
    }
    EXPECT_EQ(first, std::optional<std::size_t>(9u));
}

TEST(Sobol, AStopRequestEndsItWithoutAResult) {
    std::stop_source stop;
    stop.request_stop();
    EvaluationOptions options;
    options.stop = stop.get_token();
    EXPECT_THROW(runSobol(missilesAndSpeed(), options), ExactStopped);
}

// The first phase of a large run (the design laid out, its repeated scenarios found, before
// any evaluation) reports its steps and sees a stop between two reports: a stop asked for at
// a report is the last report, with nothing evaluated.
TEST(Sobol, TheFirstPhaseReportsAndStops) {
    SobolSettings s;
    s.base = kInitial;
    s.ranges = {{0, 100, 300}, {1, 1, 3}, {2, 1, 5}, {3, 500, 1500}, {4, 5, 15}, {5, 1, 5}, {6, 700, 2100}};
    s.samples = 100000;  // 900,000 evaluations
    // Every evaluation counts as two steps, one when its design point is laid out and one when it
    // is checked for repeats: 2·900,000 = 1,800,000. A step above 900,000 is therefore in the
    // second half.
    const std::size_t steps = 2 * s.evaluations();
    struct Case {
        const char* phase;
        std::size_t stopAt;  // the first report at or past this step asks for the stop
    };
    for (const Case& c : {Case{"design", 1}, Case{"design, late", s.evaluations() - 10000}, Case{"repeats", s.evaluations() + 1},
                          Case{"repeats, late", steps - 10000}}) {
        std::stop_source stop;
        EvaluationOptions options;
        options.stop = stop.get_token();
        std::size_t reports = 0, afterStop = 0, last = 0, total = 0;
        options.preparing = [&](std::size_t done, std::size_t all) {
            ++reports;
            // Counted before this report may ask for the stop itself, so the asking report is not
            // included and any later one is.
            if (stop.stop_requested()) ++afterStop;
            EXPECT_GE(done, last) << c.phase;
            last = done;
            total = all;
            if (done >= c.stopAt) stop.request_stop();
        };
        bool evaluated = false;
        options.progress = [&](std::size_t, std::size_t) { evaluated = true; };
        EXPECT_THROW(runSobol(s, options), ExactStopped) << c.phase;
        EXPECT_EQ(afterStop, 0u) << c.phase;
        EXPECT_FALSE(evaluated) << c.phase;
        EXPECT_EQ(total, steps) << c.phase;
        EXPECT_GE(last, c.stopAt) << c.phase;
        // 2048·9 = 18,432 steps is 2048 samples of 9 evaluations each, the widest gap allowed
        // between reports. The next line holds the count to the same pace: a stop at 890,000 needs
        // more than 48 reports.
        EXPECT_LT(last, c.stopAt + 2048 * 9) << c.phase;  // a report at least every few thousand steps
        EXPECT_GT(reports, c.stopAt / (2048 * 9)) << c.phase;
    }
}

TEST(Sobol, ProgressCountsTheDistinctScenarios) {
    EvaluationOptions options;
    std::size_t calls = 0, last = 0, total = 0;
    options.progress = [&](std::size_t done, std::size_t all) {
        ++calls;
        // Strictly rising from 0, with 36 calls ending at 36, means that done takes each value
        // from 1 to 36 once. The total is of distinct scenarios, not of the 1024 design points.
        EXPECT_GT(done, last);
        last = done;
        total = all;
    };
    runSobol(missilesAndSpeed(), options);
    EXPECT_EQ(calls, 36u);
    EXPECT_EQ(last, 36u);
    EXPECT_EQ(total, 36u);
}

TEST(Evaluations, EachScenarioOnceInOrderOfFirstAppearance) {
    // Speeds 0, 200, 0, 300, 200: speed 0 divides by zero.
    const std::int32_t speeds[] = {0, 200, 0, 300, 200};
    const auto scenario = [&](std::size_t i) {
        Scenario s = kInitial;
        s.aircraftSpeed = speeds[i];
        return s;
    };
    std::vector<std::size_t> reported;
    EvaluationOptions options;
    // Called for each index, repeats included, and in index order, though only three scenarios are
    // worked out.
    options.evaluated = [&](std::size_t i, const Evaluation& e) {
        reported.push_back(i);
        EXPECT_EQ(e.scenario.aircraftSpeed, speeds[i]);
    };
    // distinct holds speeds 0, 200 and 300, and of maps each index to its place there: index 4,
    // speed 200 again, maps to 1. at(2) therefore finds the failed evaluation of index 0.
    const Evaluations all = evaluateAll(5, scenario, 10000, Measure::AircraftDestroyed, options);
    ASSERT_EQ(all.distinct.size(), 3u);
    EXPECT_EQ(all.of, (std::vector<std::size_t>{0, 1, 0, 2, 1}));
    EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(all.at(2)->hasShare());
    EXPECT_EQ(all.at(4)->percent, all.at(1)->percent);
    // Stopping at the first without a share leaves everything after it undone.
    options.evaluated = nullptr;
    options.stopAtNoShare = true;
    const Evaluations first = evaluateAll(5, scenario, 10000, Measure::AircraftDestroyed, options);
    ASSERT_EQ(first.distinct.size(), 1u);
    // Index 2 repeats the scenario of index 0, which was evaluated before the stop, so it has a
    // result; the speeds 200 and 300 were never reached and give null.
    EXPECT_NE(first.at(2), nullptr);
    for (std::size_t i : {1u, 3u, 4u}) EXPECT_EQ(first.at(i), nullptr) << i;
}

}  // namespace
}  // namespace airduel
