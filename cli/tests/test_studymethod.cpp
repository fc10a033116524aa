// SPDX-License-Identifier: GPL-3.0-or-later
// A study with --method exact or both: each point's expectation, alone or beside its trials.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "clirun.h"

namespace {

using nlohmann::json;
using namespace airduel::testing;

// Runs the batch program as a separate process per case and checks studies whose points carry an
// exact expectation, alone or beside trials, in text, CSV and JSON. Exact runs are compared with
// fixed numbers without a seed, while the run that compares trials fixes one so that two processes
// draw alike. The same three-point sweep of input 7 serves the text, CSV and shard tests, so a
// changed expectation shows up in more than one of them. The goal tests cover refused expressions
// first, then the per-point verdicts and the closing answer.
TEST(StudyMethod, ExactTextGivesEveryPointItsExpectedShares) {
    const CliRun r = cli("--vary 7=1000:1400:200 --method exact");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> expected = {
        "[0] batteryMissileRange=1000: 1) 0.000% 2) 0.000% 3) 65.520% 4) 1.920%; не засчитано 32.560%",
        "[1] batteryMissileRange=1200: 1) 0.000% 2) 1.343% 3) 85.176% 4) 0.576%; не засчитано 12.905%",
        "[2] batteryMissileRange=1400: 1) 0.000% 2) 1.343% 3) 85.176% 4) 0.576%; не засчитано 12.905%",
    };
    EXPECT_EQ(lines(r.out), expected);
}

// Point 0 faults at the first hit of battery missile 1 (0.7 a trial), point 1 cannot start
// (speed 0), point 2 runs.
TEST(StudyMethod, ExactJsonHasNoSeedAndTellsFaultsApart) {
    // The --vary list replaces input 1 of the base, so the three points differ only in speed. With
    // --trials 1 the expected counts are on the scale of probabilities, which is why they can be
    // summed to 1 below.
    const CliRun r = cli("--vary 1=-3755,0,200 --inputs=-3755,10,2,0,10,3,5 --method exact --trials 1 --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["method"], "exact");
    EXPECT_FALSE(doc.contains("seed"));
    const json& points = doc["points"];
    ASSERT_EQ(points.size(), 3u);
    // A fault during a run leaves the key present with a null value. A point that cannot start has
    // an error and no such key, hence the contains check for point 1.
    EXPECT_TRUE(points[0]["expected"].is_null());
    EXPECT_NEAR(points[0]["faultProbability"].get<double>(), 0.7, 1e-12);
    EXPECT_EQ(points[1]["error"], "Floating point division by zero.");
    EXPECT_FALSE(points[1].contains("expected"));
    // The four outcomes and "none" together cover every trial, so with no fault probability they
    // add up to the single trial, within rounding.
    EXPECT_NEAR(points[2]["expected"]["counts"]["bothDestroyed"].get<double>() +
                    points[2]["expected"]["counts"]["none"].get<double>() +
                    points[2]["expected"]["counts"]["bothIntact"].get<double>() +
                    points[2]["expected"]["counts"]["aircraftDestroyedOnly"].get<double>() +
                    points[2]["expected"]["counts"]["batteryDestroyedOnly"].get<double>(),
                1.0, 1e-12);
    EXPECT_EQ(points[2]["faultProbability"], 0.0);
}

// The trials of a point are those of the default method; the exact columns follow them.
TEST(StudyMethod, BothCsvKeepsTheTrialsColumnsAndAddsTheExpectation) {
    // Both commands need the same seed and trial count, otherwise the row prefixes compared below
    // would differ by chance.
    const auto both = lines(cli("--vary 7=1000:1400:200 --method both --format csv --seed 2 --trials 100").out);
    const auto trials = lines(cli("--vary 7=1000:1400:200 --format csv --seed 2 --trials 100").out);
    ASSERT_EQ(both.size(), 4u);
    ASSERT_EQ(trials.size(), 4u);
    // The error column stays last in both layouts, so it is cut off here: the exact columns go
    // between the trials' columns and it.
    const std::string trialsHeader = trials[0].substr(0, trials[0].size() - std::string(",error").size());
    EXPECT_EQ(both[0].rfind(trialsHeader + ",batteryDestroyedOnlyExpected,", 0), 0u) << both[0];
    EXPECT_NE(both[0].find(",noneZ,aircraftDestroyedExpected,"), std::string::npos) << both[0];
    EXPECT_NE(both[0].find(",batterySurvivesZ,faultProbability,error"), std::string::npos) << both[0];
    for (std::size_t i = 1; i < 4; ++i) {
        // A row without an error ends in the comma before the empty field. Dropping that one
        // character leaves a prefix the longer row must share.
        const std::string row = trials[i].substr(0, trials[i].size() - 1);  // without the empty error
        EXPECT_EQ(both[i].rfind(row, 0), 0u) << both[i];
    }
    // Row 0 is the header, so row 2 is point 1 (range 1200), whose 85.176 is the share the text
    // test expects too.
    EXPECT_NE(both[2].find(",85.176,"), std::string::npos) << both[2];
}

// --goal needs a study with exact values and a goal it can read.
TEST(StudyGoal, UsageErrors) {
    struct Case {
        const char* args;
        const char* says;
    };
    // Leaving out --method and naming trials are refused alike. The last three cases have an
    // acceptable method, so they reach the goal's own parsing: a bare > instead of >=, an unknown
    // measure, and 190 outside 0 to 100.
    const Case cases[] = {
        {"--goal 'aircraftDestroyed>=90'", "--goal: only with --vary"},
        {"--vary 6=1:3 --goal 'aircraftDestroyed>=90'", "--goal: needs --method exact or both"},
        {"--vary 6=1:3 --method trials --goal 'aircraftDestroyed>=90'", "--goal: needs --method exact or both"},
        {"--vary 6=1:3 --method exact --goal 'aircraftDestroyed>90'", "ПОКАЗАТЕЛЬ>=P"},
        {"--vary 6=1:3 --method exact --goal 'plane>=90'", "нет показателя «plane»"},
        {"--vary 6=1:3 --method exact --goal 'aircraftDestroyed>=190'", "не число процентов от 0 до 100"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        // Only a fragment is searched for, since standard error may hold more than the message.
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

// Every point says whether it meets the goal; the document ends with the answer.
TEST(StudyGoal, JsonCsvAndText) {
    const std::string study = "--vary 6=1:5 --method exact --goal 'aircraftDestroyed>=80'";
    const CliRun j = cli(study + " --format json");
    ASSERT_EQ(j.status, 0) << j.err;
    const json doc = json::parse(j.out);
    std::vector<bool> met;
    for (const json& p : doc["points"]) met.push_back(p["goal"].get<bool>());
    // Flags are in point order, and point i has value i + 1: the first false is value 1, and the
    // four trues are values 2 to 5.
    EXPECT_EQ(met, (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(doc["goalSummary"]["expression"], "aircraftDestroyed>=80");
    // Ranges hold values of the varied input, not point indices: points 1 to 4 give [2,5].
    EXPECT_EQ(doc["goalSummary"]["met"], json::parse("[[2,5]]"));
    EXPECT_EQ(doc["goalSummary"]["smallest"], 2);
    EXPECT_EQ(doc["goalSummary"]["largest"], 5);
    EXPECT_EQ(doc["goalSummary"]["best"]["value"], 2);
    EXPECT_EQ(doc["goalSummary"]["answer"],
              "Цель «Самолёт поражён ≥ 80 %» достигается при 2…5; наименьшее значение 2, наибольшее 5");

    const auto csv = lines(cli(study + " --format csv").out);
    // A header and five points make six lines, so the CSV carries no summary line. Row 1 is value
    // 1, which misses the goal, and row 2 is value 2, which meets it.
    ASSERT_EQ(csv.size(), 6u);
    EXPECT_NE(csv[0].find(",faultProbability,goal,error"), std::string::npos) << csv[0];
    EXPECT_NE(csv[1].find(",false,"), std::string::npos) << csv[1];
    EXPECT_NE(csv[2].find(",true,"), std::string::npos) << csv[2];

    const auto text = lines(cli(study + " --language en").out);
    // Also six lines, but here there is no header: five points come first and the answer is last,
    // at index 5.
    ASSERT_EQ(text.size(), 6u);
    EXPECT_EQ(text[0].rfind("[0] ", 0), 0u) << text[0];
    EXPECT_EQ(text[1].rfind("* [1] ", 0), 0u) << "a point that meets the goal is starred: " << text[1];
    EXPECT_EQ(text[5], "Goal “Aircraft destroyed ≥ 80 %” is met at 2…5; smallest value 2, largest 5");
}

TEST(StudyMethod, ExactNeedsNoSeedToShard) {
    const CliRun shard = cli("--vary 7=1000:1400:200 --method exact --format csv --shard 1/2");
    ASSERT_EQ(shard.status, 0) << shard.err;
    const auto l = lines(shard.out);
    // Shard 1 of 2 takes the points whose index leaves remainder 1, so of indices 0, 1 and 2 only
    // point 1 remains, below the header.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].rfind("1,1200,10000,0,", 0), 0u) << l[1];
    EXPECT_EQ(cli("--vary 7=1000:1400:200 --shard 1/2").status, 2) << "trials still need a seed to shard";
}

}  // namespace
