// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter studies: the grid, the --vary texts, a point as one plain series, threads,
// shards and stopping.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "scenariotext/fieldnames.h"
#include "scenariotext/refusal.h"
#include "scripted.h"
#include "sim/random.h"
#include "sim/trials.h"
#include "study/study.h"
#include "study/studyrun.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// Builds a study without checking anything, so the tests can also hand over studies that validate
// must reject. The order of vary is kept as given, and it decides the order of the points.
Study studyOf(const Scenario& base, std::vector<VariedInput> vary, std::int32_t trials, std::uint64_t seed) {
    Study s;
    s.base = base;
    s.vary = std::move(vary);
    s.trials = trials;
    s.seed = seed;
    return s;
}

// What the batch program computes for `--trials N --seed S --stream I`.
PointResult singleSeries(const Scenario& s, std::int32_t trials, std::uint64_t seed, std::size_t stream) {
    PointResult r;
    r.index = stream;
    EngagementState st;
    PcgSource source(seed, stream);
    try {
        // When a trial throws, this assignment never happens and the tally keeps its initial zero
        // counts, even if earlier trials had finished. A failed point from runStudy must look the
        // same. A refusal has a handler of its own because its text comes from refusalText instead
        // of what().
        r.tally = runTrialSeries(s, st, source, trials);
    } catch (const ScenarioRefused& e) {
        r.failed = true;
        r.error = refusalText(e);
    } catch (const std::exception& e) {
        r.failed = true;
        r.error = e.what();
    }
    return r;
}

// Leaves out the expected figures, because singleSeries never fills them. The checks are
// non-fatal, so a single differing point shows all its differences at once.
void expectSame(const PointResult& a, const PointResult& b) {
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.tally, b.tally) << "point " << a.index;
    EXPECT_EQ(a.failed, b.failed) << "point " << a.index;
    EXPECT_EQ(a.error, b.error) << "point " << a.index;
}

TEST(StudyGrid, PointsAreRowMajorWithTheFirstInputSlowest) {
    // Slowest means first in the list, not lowest field number: field 6 is listed before field 0.
    // Point i takes value i / 3 of the first input and value i % 3 of the second, so point 4 is
    // 1500 with 200.
    const Study s = studyOf(kInitial, {{6, {1400, 1500}}, {0, {100, 200, 300}}}, 10, 1);
    ASSERT_EQ(s.pointCount(), 6u);
    const std::vector<std::vector<std::int32_t>> expected = {{1400, 100}, {1400, 200}, {1400, 300},
                                                             {1500, 100}, {1500, 200}, {1500, 300}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s.pointValues(i), expected[i]) << i;
        const Scenario p = s.pointScenario(i);
        EXPECT_EQ(p.batteryMissileRange, expected[i][0]);
        EXPECT_EQ(p.aircraftSpeed, expected[i][1]);
        EXPECT_EQ(p.aircraftMissileRange, 1000) << "the other inputs stay the base's";
    }
}

TEST(StudyGrid, FieldsByNameOrNumber) {
    EXPECT_EQ(fieldIndex("aircraftSpeed"), 0);
    EXPECT_EQ(fieldIndex("batteryMissileRange"), 6);
    // Numbers in the text count from 1 while the returned index counts from 0, so "7" gives 6 and
    // "0" gives nothing. Names must match in case, and a leading blank is not skipped.
    EXPECT_EQ(fieldIndex("1"), 0);
    EXPECT_EQ(fieldIndex("7"), 6);
    for (const char* bad : {"0", "8", "17", "speed", "AircraftSpeed", "", " 1"}) EXPECT_EQ(fieldIndex(bad), std::nullopt) << bad;
}

// An empty values list means that only the field is compared; the 101 values of the first text are
// checked separately after the loop.
struct VaryCase {
    const char* text;
    int field;
    std::vector<std::int32_t> values;
};

TEST(StudyGrid, VaryTextsGiveTheirValues) {
    // TO is included only if a step lands on it: 1:10:4 gives 1, 5, 9 because 13 would pass 10.
    // $10 and x1F are hexadecimal, 16 and 31. The last text steps across nearly the whole 32-bit
    // range: -2147483648, -1, 2147483646. One more step would overflow a 32-bit sum, so the loop
    // that makes the values must not depend on one.
    const VaryCase cases[] = {
        {"batteryMissileRange=500:5000:45", 6, {}},
        {"aircraftSpeed=1:4", 0, {1, 2, 3, 4}},
        {"3=5:1:-2", 2, {5, 3, 1}},
        {"aircraftSpeed=7:7", 0, {7}},
        {"aircraftSpeed=1:10:4", 0, {1, 5, 9}},
        {"aircraftSpeed=-3,0,$10,x1F", 0, {-3, 0, 16, 31}},
        {"aircraftSpeed=42", 0, {42}},
        {"7=2147483646:2147483647", 6, {2147483646, 2147483647}},
        {"7=-2147483648:2147483647:2147483647", 6, {-2147483648, -1, 2147483646}},
    };
    for (const VaryCase& c : cases) {
        const VariedInput v = parseVary(c.text);
        EXPECT_EQ(v.field, c.field) << c.text;
        if (!c.values.empty()) {
            EXPECT_EQ(v.values, c.values) << c.text;
        }
    }
    const VariedInput range = parseVary("batteryMissileRange=500:5000:45");
    // (5000 - 500) / 45 is exactly 100 steps, hence 101 values with both ends included.
    ASSERT_EQ(range.values.size(), 101u);
    EXPECT_EQ(range.values.front(), 500);
    EXPECT_EQ(range.values.back(), 5000);
}

TEST(StudyGrid, BadVaryTextsSayWhatIsWrong) {
    // Each message quotes the whole text first and then the part at fault. The limit applies to
    // the number of values, so 0:1000000 is one too many. The full 32-bit range has 4294967296
    // values, which does not fit in 32 bits, so the count has to be made in a wider type.
    const std::pair<const char*, const char*> cases[] = {
        {"aircraftSpeed", "'aircraftSpeed': FIELD=FROM:TO[:STEP] or FIELD=V1,V2,... expected"},
        {"speed=1:2", "'speed=1:2': 'speed' is not an input (aircraftSpeed, aircraftLaunchInterval, "
                      "aircraftMissileCount, aircraftMissileRange, batteryLaunchInterval, batteryMissileCount, "
                      "batteryMissileRange or 1-7)"},
        {"8=1:2", "'8=1:2': '8' is not an input (aircraftSpeed, aircraftLaunchInterval, aircraftMissileCount, "
                  "aircraftMissileRange, batteryLaunchInterval, batteryMissileCount, batteryMissileRange or 1-7)"},
        {"1=10:1", "'1=10:1': FROM is greater than TO with a positive step"},
        {"1=1:10:-1", "'1=1:10:-1': FROM is less than TO with a negative step"},
        {"1=1:10:0", "'1=1:10:0': the step is zero"},
        {"1=1:2:3:4", "'1=1:2:3:4': FROM:TO[:STEP] expected"},
        {"1=1:abc", "'1=1:abc': 'abc' is not a valid integer value"},
        {"1=", "'1=': '' is not a valid integer value"},
        {"1=1,,2", "'1=1,,2': '' is not a valid integer value"},
        {"1=1:2147483648", "'1=1:2147483648': '2147483648' is not a valid integer value"},
        {"1=0:1000000", "'1=0:1000000': more than 1000000 points (1000001)"},
        {"1=-2147483648:2147483647", "'1=-2147483648:2147483647': more than 1000000 points (4294967296)"},
    };
    for (const auto& [text, message] : cases) {
        try {
            parseVary(text);
            // Reached only if nothing was thrown. ADD_FAILURE does not leave the test, so the
            // remaining texts are still tried.
            ADD_FAILURE() << text << " accepted";
        } catch (const StudyError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // What the window words its own message from.
    for (const auto& [text, fault, points] : {std::tuple{"1=0:1000000", StudyFault::TooManyPoints, 1000001u},
                                              std::tuple{"1=1:10:0", StudyFault::ZeroStep, 0u},
                                              std::tuple{"1=10:1", StudyFault::StepAway, 0u},
                                              std::tuple{"1=x", StudyFault::Syntax, 0u}}) {
        try {
            parseVary(text);
            ADD_FAILURE() << text << " accepted";
        } catch (const StudyError& e) {
            EXPECT_EQ(e.fault(), fault) << text;
            EXPECT_EQ(e.points(), points) << text;
        }
    }
}

TEST(StudyGrid, StudiesThatCannotRun) {
    // Each study breaks one rule, so the expected fault does not depend on the order of the
    // checks. Field 7 is the first index past the seven inputs. The last study has 1001 * 1000 =
    // 1001000 points although each of its inputs alone is within the limit: the product counts,
    // and only this fault reports a number of points.
    const struct {
        Study study;
        const char* message;
        StudyFault fault;
        std::uint64_t points;
    } cases[] = {
        {studyOf(kInitial, {}, 10, 1), "no input is varied", StudyFault::NoInput, 0},
        {studyOf(kInitial, {{0, {1}}, {1, {1}}, {2, {1}}}, 10, 1), "at most two inputs can be varied",
         StudyFault::TooManyInputs, 0},
        {studyOf(kInitial, {{3, {1}}, {3, {2}}}, 10, 1), "aircraftMissileRange is varied twice",
         StudyFault::SameInputTwice, 0},
        {studyOf(kInitial, {{7, {1}}}, 10, 1), "no such input", StudyFault::NoSuchInput, 0},
        {studyOf(kInitial, {{3, {1}}}, 0, 1), "at least one trial per point is needed", StudyFault::NoTrials, 0},
        {studyOf(kInitial, {{3, {}}}, 10, 1), "an input has no values", StudyFault::NoValues, 0},
        {studyOf(kInitial, {{0, rangeValues(1, 1001, 1)}, {1, rangeValues(1, 1000, 1)}}, 10, 1),
         "more than 1000000 points (1001 x 1000)", StudyFault::TooManyPoints, 1001000},
    };
    for (const auto& c : cases) {
        try {
            validate(c.study);
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const StudyError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.fault(), c.fault) << c.message;
            EXPECT_EQ(e.points(), c.points) << c.message;
        }
        // runStudy has to reject the same studies itself, so a caller that skips validate still
        // gets a StudyError and not a run.
        EXPECT_THROW(runStudy(c.study), StudyError) << c.message;
    }
    // The limit itself is allowed: 1000 * 1000 is exactly 1000000 points. The study is only
    // validated, since running it would take ten million trials.
    EXPECT_NO_THROW(validate(studyOf(kInitial, {{0, rangeValues(1, 1000, 1)}, {1, rangeValues(1, 1000, 1)}}, 10, 1)));
}

// Scenarios for "a point is one plain series": the initial inputs (hit times carried
// between trials matter), the aircraft outranging, a slow approach, a fault in the first
// trial, a fault in some later trial, and a refusal.
const Scenario kPointScenarios[] = {
    kInitial,
    scenario(300, 4, 3, 3000, 4, 3, 2700),
    scenario(1, 3, 50, 1000, 7, 50, 30000),
    scenario(0, 2, 3, 1000, 10, 3, 1400),
    scenario(-3755, 10, 2, 0, 10, 3, 5),
    scenario(200, 2, 3, 1000, 10, 1001, 1400),
};

TEST(StudyPoints, APointIsOnePlainSeriesOnItsOwnStream) {
    for (const Scenario& s : kPointScenarios) {
        // Vary an input to the base's own value, so every point has the scenario above.
        const Study study = studyOf(s, {{1, std::vector<std::int32_t>(5, s.aircraftLaunchInterval)}}, 300, 99);
        // The five points have identical inputs and differ only in their index, which is also the
        // number of their random stream. A point that drew from a neighbour's stream, or took over
        // hit times from the point before it, would no longer match its own single series.
        const StudyRun run = runStudy(study);
        ASSERT_TRUE(run.complete());
        ASSERT_EQ(run.points.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) expectSame(run.points[i], singleSeries(s, 300, 99, i));
    }
    const PointResult refused = runStudy(studyOf(kPointScenarios[5], {{0, {200}}}, 10, 1)).points.at(0);
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.error, "Кол-во ракет в боекомплекте ЗРУ (1001) больше 1000: такой расчет невозможен");
    const PointResult fault = runStudy(studyOf(kPointScenarios[3], {{0, {0}}}, 10, 1)).points.at(0);
    EXPECT_TRUE(fault.failed);
    EXPECT_EQ(fault.error, "Floating point division by zero");
    EXPECT_EQ(fault.tally, OutcomeTally{}) << "a failed point has no counts";
}

TEST(StudyPoints, CuttingASeriesIntoSlicesChangesNothing) {
    const SliceRule rules[] = {{1, false}, {7, false}, {300, false}, {1, true}, {64, true}};
    for (const Scenario& s : kPointScenarios) {
        const Study study = studyOf(s, {{1, {s.aircraftLaunchInterval}}}, 300, 5);
        const PointResult whole = singleSeries(s, 300, 5, 0);
        for (const SliceRule& rule : rules) {
            // runPoint is given a used state on purpose. The outcome rule reads hit times left by
            // earlier trials, so a point must begin from cleared entries and still carry them from
            // slice to slice. Clearing at every slice would change the counts just as surely as
            // not clearing at the start.
            EngagementState st;
            st.aircraftHitTime[1] = 123.0;  // left over from another point: must not matter
            const std::optional<PointResult> sliced = runPoint(study, 0, st, {}, rule);
            ASSERT_TRUE(sliced);
            expectSame(*sliced, whole);
        }
    }
}

TEST(StudyRunning, ThreadsAndShardsGiveTheSamePoints) {
    // Nine ranges times four speeds make 36 points. Speed is the second input and therefore the
    // fast one, so speed 0 falls on points 1, 5, 9 and so on up to 33, nine in all.
    const Study study = studyOf(kInitial, {{3, rangeValues(800, 1600, 100)}, {0, {-200, 0, 150, 300}}}, 200, 11);
    StudyOptions one;
    one.threads = 1;
    const StudyRun a = runStudy(study, one);
    StudyOptions two;
    two.threads = 2;
    // Changes the slicing together with the thread count; neither may show in the results.
    two.slices = {1, false};
    const StudyRun b = runStudy(study, two);
    ASSERT_EQ(a.points.size(), 36u);
    ASSERT_EQ(b.points.size(), 36u);
    for (std::size_t i = 0; i < 36; ++i) {
        // Two threads can finish points in any order, yet the returned list must be in index
        // order.
        EXPECT_EQ(a.points[i].index, i);
        expectSame(a.points[i], b.points[i]);
    }
    int failed = 0;
    for (const PointResult& p : a.points) failed += p.failed;
    EXPECT_EQ(failed, 9) << "speed 0 faults at every range";

    std::vector<PointResult> merged(36);
    for (std::size_t k = 0; k < 5; ++k) {
        StudyOptions shard;
        shard.shardIndex = k;
        shard.shardCount = 5;
        const StudyRun part = runStudy(study, shard);
        // Point i belongs to shard i % 5. Of 36 points, shard 0 gets 0, 5, ..., 35, which is
        // eight, and the other shards get seven each.
        EXPECT_EQ(part.total, k == 0 ? 8u : 7u);
        for (const PointResult& p : part.points) {
            EXPECT_EQ(p.index % 5, k);
            // A shard's points keep their index in the whole study, and with it their random
            // stream. That is why results of separate runs can be put together by index alone.
            merged[p.index] = p;
        }
    }
    for (std::size_t i = 0; i < 36; ++i) expectSame(merged[i], a.points[i]);
}

TEST(StudyRunning, ShardBeyondThePointsRunsNothing) {
    const Study study = studyOf(kInitial, {{0, {100, 200}}}, 10, 1);
    StudyOptions shard;
    shard.shardIndex = 4;
    shard.shardCount = 5;
    const StudyRun run = runStudy(study, shard);
    EXPECT_EQ(run.total, 0u);
    EXPECT_TRUE(run.points.empty());
    // A shard with no points is valid, but the index must stay below the count: 5 of 5 is refused.
    shard.shardIndex = 5;
    EXPECT_THROW(runStudy(study, shard), StudyError);
}

TEST(StudyRunning, EveryFinishedPointIsReportedOnce) {
    const Study study = studyOf(kInitial, {{6, rangeValues(500, 5000, 45)}}, 50, 3);
    // One counter per point, so calls for different points touch different elements. at() turns an
    // index outside the study into an exception.
    std::vector<int> seen(study.pointCount());
    StudyOptions o;
    o.keepResults = false;
    o.pointDone = [&](const PointResult& p) { ++seen.at(p.index); };
    const StudyRun run = runStudy(study, o);
    EXPECT_TRUE(run.points.empty());
    EXPECT_EQ(run.done, 101u);
    // Counting the entries equal to 1 finds both a point never reported and one reported twice;
    // run.done alone could hide one behind the other.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 101);
}

TEST(StudyRunning, AThrowingCallbackStopsTheStudyAndIsRethrown) {
    const Study study = studyOf(kInitial, {{6, rangeValues(500, 5000, 45)}}, 50, 3);
    StudyOptions o;
    o.threads = 2;
    // The exception starts inside the study's own work and has to come out of runStudy in the
    // caller, with its type intact.
    o.pointDone = [](const PointResult& p) {
        if (p.index == 3) throw std::runtime_error("disk full");
    };
    EXPECT_THROW(runStudy(study, o), std::runtime_error);
}

// Point 0 faults at once; point 1 is a series of 2^31 - 1 trials of a thousand misses per
// side, hours of work, so the study can only end by the stop request.
TEST(StudyRunning, AStopEndsEvenALongPointPromptlyAndKeepsWhatFinished) {
    // With one thread the long point starts only after point 0 is done; with two they can overlap.
    // The stop has to work in both cases.
    for (int threads : {1, 2}) {
        const Study study = studyOf(scenario(1, 0, 1000, 2147483647, 0, 1000, 2147483000), {{0, {0, 1}}},
                                    2147483647, 1);
        // Made anew in each round, because a requested stop cannot be taken back.
        std::stop_source stop;
        // Atomic because the callback runs in the study while this thread polls the value.
        std::atomic<int> finished{0};
        StudyOptions o;
        o.threads = threads;
        o.stop = stop.get_token();
        o.pointDone = [&](const PointResult&) { ++finished; };
        // launch::async is needed: a deferred call would not start until get(), and the wait for
        // point 0 would never end. The future is declared last and its destructor waits for the
        // call, so the study, options and stop source captured by reference outlive it even when
        // an assertion leaves the test early.
        auto running = std::async(std::launch::async, [&] { return runStudy(study, o); });
        while (finished == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the long point is under way
        const auto asked = std::chrono::steady_clock::now();
        stop.request_stop();
        // Generous for a loaded machine and the sanitizers; without slicing it would take hours.
        ASSERT_EQ(running.wait_for(std::chrono::seconds(5)), std::future_status::ready) << threads << " threads";
        const auto took = std::chrono::steady_clock::now() - asked;
        const StudyRun run = running.get();
        EXPECT_FALSE(run.complete());
        EXPECT_EQ(run.total, 2u);
        // Only point 0 counts as done. The interrupted point is left out altogether, so a partial
        // tally can never pass for a full series.
        EXPECT_EQ(run.done, 1u);
        ASSERT_EQ(run.points.size(), 1u);
        EXPECT_EQ(run.points[0].index, 0u);
        EXPECT_TRUE(run.points[0].failed);
        RecordProperty("stopMilliseconds" + std::to_string(threads),
                       static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    }
}

}  // namespace
