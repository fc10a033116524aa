// SPDX-License-Identifier: GPL-3.0-or-later
// The nine measures, goals and their answers, and the launch plan in words.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "exact/launchschedule.h"
#include "measures/goal.h"
#include "measures/measures.h"
#include "report/goaltext.h"
#include "report/launchplantext.h"
#include "study/study.h"
#include "study/studyrun.h"

namespace airduel {
namespace {

// Checks the chain from raw outcome counts to the Russian sentences shown to a user. Counts are
// combined into measures, a measure with a bound and a percentage makes a goal, and a goal is
// judged against the points of an exact study. Those points go one by one, in study order, into a
// GoalTracker, whose summary is read after the last point and then worded. The launch plan is
// tested separately from a schedule, though its sentence also ends the answer for a goal that is
// not reached. kInitial is the shared starting scenario, so changing it shifts nearly all expected
// figures below.
const Scenario kInitial{200, 2, 3, 1000, 10, 3, 1400};

TEST(Measures, SumsComeFromTheirOutcomes) {
    const OutcomeTally tally{1, 2, 3, 4};  // outcomes 1-4, 2 of 12 counted nowhere
    // These fractions are exact in binary, as are their sums, so the expected values can be
    // compared with EXPECT_EQ instead of a tolerance.
    const ExpectedCounts expected{0.5L, 1.25L, 2, 4, 0.25L};
    struct Case {
        Measure measure;
        const char* id;
        std::int64_t count;
        long double expected;
    };
    // Combined measures add two outcomes: aircraftDestroyed counts 2 + 3 = 5 and expects 1.25 + 2
    // = 3.25. None counts what is left of the 12 trials, 12 - (1 + 2 + 3 + 4) = 2, but its
    // expected value is the separate fifth number, 0.25.
    const Case cases[] = {
        {Measure::AircraftDestroyed, "aircraftDestroyed", 5, 3.25L},
        {Measure::BatteryDestroyed, "batteryDestroyed", 4, 2.5L},
        {Measure::AircraftSurvives, "aircraftSurvives", 5, 4.5L},
        {Measure::BatterySurvives, "batterySurvives", 6, 5.25L},
        {Measure::BatteryDestroyedOnly, "batteryDestroyedOnly", 1, 0.5L},
        {Measure::AircraftDestroyedOnly, "aircraftDestroyedOnly", 2, 1.25L},
        {Measure::BothDestroyed, "bothDestroyed", 3, 2},
        {Measure::BothIntact, "bothIntact", 4, 4},
        {Measure::None, "none", 2, 0.25L},
    };
    // Stops the test on a size mismatch, since the loop indexes kMeasures by the position in
    // cases; a new measure therefore needs a row here.
    ASSERT_EQ(std::size(cases), kMeasures.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(kMeasures[i], c.measure) << "sums first, then report order, none last";
        EXPECT_STREQ(measureText(c.measure).id, c.id);
        EXPECT_EQ(measureNamed(c.id), c.measure);
        EXPECT_EQ(measureCount(c.measure, tally, 12), c.count) << c.id;
        EXPECT_EQ(measureExpected(c.measure, expected), c.expected) << c.id;
    }
    // The beginning of a valid id must not match; only the full id names a measure.
    EXPECT_EQ(measureNamed("aircraft"), std::nullopt);
    EXPECT_STREQ(measureCaption(Measure::AircraftDestroyed), "Самолёт поражён");
    EXPECT_STREQ(measureCaption(Measure::BatterySurvives), "ЗРУ уцелела");
}

TEST(Goal, ParsesWhatTheUserTypes) {
    struct Case {
        const char* text;
        std::optional<Goal> goal;  // empty: refused
    };
    // Both ends of the percentage range, 0 and 100, are accepted. The refused rows cover a strict
    // or reversed comparison, a missing or out-of-range number, a decimal comma, an exponent, a
    // space and an unknown or absent measure.
    const Case cases[] = {
        {"aircraftDestroyed>=90", Goal{Measure::AircraftDestroyed, true, 90}},
        {"none<=0.5", Goal{Measure::None, false, 0.5}},
        {"bothIntact>=100", Goal{Measure::BothIntact, true, 100}},
        {"batterySurvives<=0", Goal{Measure::BatterySurvives, false, 0}},
        {"aircraftDestroyed>90", std::nullopt},
        {"aircraftDestroyed=>90", std::nullopt},
        {"aircraftDestroyed>=", std::nullopt},
        {"aircraftDestroyed>=101", std::nullopt},
        {"aircraftDestroyed>=-1", std::nullopt},
        {"aircraftDestroyed>=9,5", std::nullopt},
        {"aircraftDestroyed>=1e2", std::nullopt},
        {"aircraftDestroyed>= 90", std::nullopt},
        {"plane>=90", std::nullopt},
        {">=90", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Refused rows must leave the loop here, because the checks below dereference the optional
        // goal.
        if (!c.goal) {
            EXPECT_THROW(parseGoal(c.text), std::invalid_argument) << c.text;
            continue;
        }
        const Goal g = parseGoal(c.text);
        EXPECT_EQ(g.measure, c.goal->measure) << c.text;
        EXPECT_EQ(g.atLeast, c.goal->atLeast) << c.text;
        EXPECT_EQ(g.percent, c.goal->percent) << c.text;
        // Writing the parsed goal out again must give the typed text, so 90 may not come back as
        // 90.0.
        EXPECT_EQ(goalExpression(g), c.text);
    }
    EXPECT_EQ(goalCaption(parseGoal("aircraftDestroyed>=90")), "Самолёт поражён ≥ 90 %");
    EXPECT_EQ(goalCaption(parseGoal("none<=0.5")), "Исход не засчитан ≤ 0.5 %");
}

// Each case an exact study on the initial inputs, its points through the tracker in order.
TEST(Goal, AnswersOnExactStudies) {
    struct Case {
        const char* name;
        // Inputs are numbered from 1 in Scenario's field order: 1 is the aircraft's speed, 6 the
        // battery's missile count and 7 the battery's missile range.
        std::vector<const char*> vary;
        const char* goal;
        // Inclusive runs of neighbouring study points that meet the goal, in study order. They are
        // neither sorted nor merged by value: 1,2,1,2 with only 1 meeting the goal gives {1, 1}
        // twice. A point without a share, such as speed 0, also splits a run. For a map this stays
        // empty.
        ValueRuns met;
        std::optional<std::int32_t> smallest, largest;
        // One value per varied input for the point with the strongest share: the highest for >=,
        // the lowest for <=. On a tie the earliest point wins, so a share that is flat over 2…60
        // gives 2. It is filled even when the goal is not met, and empty when no share is known.
        std::vector<std::int32_t> best;
        const char* answer;
    };
    const Case cases[] = {
        {"met nowhere, flat", {"6=1:60"}, "aircraftDestroyed>=90", {}, std::nullopt, std::nullopt, {2},
         "Цель «Самолёт поражён ≥ 90 %» не достигается: наибольшая доля 86.519 % при 2…60. ЗРУ успевает выпустить "
         "2 ракеты из 60 (окно стрельбы 12), самолёт — 3 из 3"},
        {"met everywhere", {"6=1:60"}, "aircraftDestroyed>=60", {{1, 60}}, 1, 60, {2},
         "Цель «Самолёт поражён ≥ 60 %» достигается при 1…60; наименьшее значение 1, наибольшее 60"},
        {"at a single point", {"6=1:60"}, "aircraftDestroyed<=65.53", {{1, 1}}, 1, 1, {1},
         "Цель «Самолёт поражён ≤ 65.53 %» достигается при 1; наименьшее значение 1, наибольшее 1"},
        {"in two separate runs", {"6=1,2,1,2"}, "aircraftDestroyed<=70", {{1, 1}, {1, 1}}, 1, 1, {1},
         "Цель «Самолёт поражён ≤ 70 %» достигается при 1, 1; наименьшее значение 1, наибольшее 1"},
        {"a fault inside the range", {"1=-200,0,200"}, "bothDestroyed>=0", {{-200, -200}, {200, 200}}, -200, 200, {200},
         "Цель «Обе стороны гибнут ≥ 0 %» достигается при -200, 200; наименьшее значение -200, наибольшее 200"},
        {"below a bound", {"6=1:60"}, "aircraftSurvives<=1", {{2, 60}}, 2, 60, {2},
         "Цель «Самолёт уцелел ≤ 1 %» достигается при 2…60; наименьшее значение 2, наибольшее 60"},
        {"nothing known", {"1=0"}, "bothDestroyed>=0", {}, std::nullopt, std::nullopt, {},
         "Цель «Обе стороны гибнут ≥ 0 %» не достигается: точных долей нет (серии могут завершиться ошибкой)"},
        {"a map", {"6=1:3", "7=1000,1400"}, "aircraftDestroyed>=70", {}, 2, 3, {2, 1400},
         "Цель «Самолёт поражён ≥ 70 %» достигается в 2 точках из 6"},
    };
    for (const Case& c : cases) {
        Study study;
        study.base = kInitial;
        study.method = ShareMethod::Exact;
        for (const char* v : c.vary) study.vary.push_back(parseVary(v));
        const Goal goal = parseGoal(c.goal);
        GoalTracker tracker(study, goal);
        // The order matters here: runs are built from consecutive points, so adding them in
        // another order would change the summary.
        for (const PointResult& p : runStudy(study).points) tracker.add(p);
        const GoalSummary& s = tracker.summary();
        EXPECT_EQ(s.met, c.met) << c.name;
        EXPECT_EQ(s.smallest, c.smallest) << c.name;
        EXPECT_EQ(s.largest, c.largest) << c.name;
        EXPECT_EQ(s.bestValues, c.best) << c.name;
        EXPECT_EQ(goalSentence(study, goal, s, "."), c.answer) << c.name;
    }
}

TEST(Goal, MapRunsPerValueOfTheFirstInput) {
    Study study;
    study.base = kInitial;
    study.method = ShareMethod::Exact;
    study.vary = {parseVary("6=1:3"), parseVary("7=1000,1400,1800")};
    GoalTracker tracker(study, parseGoal("aircraftDestroyed>=70"));
    for (const PointResult& p : runStudy(study).points) tracker.add(p);
    // One entry for each value of the first varied input, holding the runs over the second. Value
    // 1 keeps an empty entry, and 1400 and 1800 form one run because they are adjacent points, not
    // adjacent numbers. That makes 2 + 2 = 4 met points of 3 × 3 = 9.
    const std::vector<std::pair<std::int32_t, ValueRuns>> expected = {
        {1, {}}, {2, {{1400, 1800}}}, {3, {{1400, 1800}}}};
    EXPECT_EQ(tracker.summary().byFirst, expected);
    EXPECT_EQ(tracker.summary().metPoints, 4u);
    EXPECT_EQ(tracker.summary().points, 9u);
}

TEST(LaunchPlan, SaysHowManyMissilesFit) {
    struct Case {
        Scenario scenario;
        std::size_t battery, aircraft;
        const char* line;
    };
    // The expected windows equal 2 × ((battery range - aircraft range) / speed + aircraft interval
    // × (aircraft missiles - 1)). For the initial inputs that is 2 × (400 / 200 + 2 × 2) = 12,
    // which admits battery launches at 0 and 10 but not 20. A window of 0 still admits the launch
    // at 0.
    const Case cases[] = {
        {kInitial, 2, 3, "ЗРУ успевает выпустить 2 ракеты из 3 (окно стрельбы 12), самолёт — 3 из 3"},
        {Scenario{200, 2, 0, 1000, 10, 3, 1400}, 1, 0,
         "ЗРУ успевает выпустить 1 ракету из 3 (окно стрельбы 0), самолёт — 0 из 0"},
        {Scenario{200, 2, 1, 1000, 10, 21, 1400}, 1, 1,
         "ЗРУ успевает выпустить 1 ракету из 21 (окно стрельбы 4), самолёт — 1 из 1"},
        // A window of no whole number is rounded as the shares beside it, its last zero dropped.
        {Scenario{237, 2, 3, 1000, 10, 3, 1400}, 2, 3,
         "ЗРУ успевает выпустить 2 ракеты из 3 (окно стрельбы 11.376), самолёт — 3 из 3"},
        {Scenario{199, 2, 3, 1000, 10, 3, 1400}, 2, 3,
         "ЗРУ успевает выпустить 2 ракеты из 3 (окно стрельбы 12.02), самолёт — 3 из 3"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh state, so nothing is carried over from the one before.
        const LaunchSchedule s = launchSchedule(c.scenario, EngagementState{});
        EXPECT_EQ(s.battery.size(), c.battery) << c.line;
        EXPECT_EQ(s.aircraft.size(), c.aircraft) << c.line;
        EXPECT_EQ(launchPlanLine(s, "."), c.line);
    }
    // The initial inputs: the battery fires at 0 and 10, the first hit 0.7 and 0.3 × 0.7.
    const LaunchSchedule s = launchSchedule(kInitial, EngagementState{});
    EXPECT_EQ(s.battery[0].time, 0.0);
    EXPECT_EQ(s.battery[1].time, 10.0);
    // 0.7 and 0.3 have no exact binary form, so the product needs a tolerance, unlike the whole
    // launch times above.
    EXPECT_NEAR(static_cast<double>(s.battery[1].firstHitProbability), 0.21, 1e-15);

    struct Count {
        long long n;
        const char* text;
    };
    // The Russian noun form depends on the last two digits: 1 and 21 take the singular and 2 and
    // 22 the second form, but 11, 12 and 111 take the third, as do 0 and 5.
    for (const Count& c : {Count{1, "1 ракету"}, Count{2, "2 ракеты"}, Count{5, "5 ракет"}, Count{11, "11 ракет"},
                           Count{12, "12 ракет"}, Count{21, "21 ракету"}, Count{22, "22 ракеты"}, Count{111, "111 ракет"},
                           Count{0, "0 ракет"}})
        EXPECT_EQ(missileCount(c.n), c.text);
}

}  // namespace
}  // namespace airduel
