// SPDX-License-Identifier: GPL-3.0-or-later
// The vocabularies and what is derived from them: every list of measures, methods and
// inputs a writer, a message or a help text uses equals its table, in the table's order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/studyoutput.h"
#include "measures/measures.h"
#include "measures/methods.h"
#include "measures/outcomes.h"
#include "report/studytable.h"
#include "report/uncounted.h"
#include "scenariotext/fieldnames.h"
#include "study/study.h"

namespace airduel {
namespace {

// Pins the measure, method and input-name vocabularies by comparing what the library derives from
// its tables with literal lists, so a renamed, added or reordered row fails here. Measure lists
// and CSV headers are first reduced to plain strings, which gtest can compare and print. The tests
// share no state and can run in any order.
std::vector<std::string> ids(const auto& measures) {
    std::vector<std::string> out;
    for (Measure m : measures) out.emplace_back(measureText(m).id);
    return out;
}

// Starts with one empty part, so an empty text gives one empty string and "a,,b" gives three
// parts. Newlines are dropped; otherwise the last column of a header line would carry one and
// match no name.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator) {
            parts.emplace_back();
        } else if (c != '\n') {
            parts.back() += c;
        }
    }
    return parts;
}

TEST(Vocabulary, TheOutputOrderIsTheFiveWaysThenTheSums) {
    // Five exclusive outcomes first, then the four sums built from them; the + 5 below relies on
    // that split.
    const std::vector<std::string> want = {"batteryDestroyedOnly", "aircraftDestroyedOnly", "bothDestroyed", "bothIntact", "none",
                                           "aircraftDestroyed",    "batteryDestroyed",      "aircraftSurvives", "batterySurvives"};
    EXPECT_EQ(ids(kOutputOrder), want);
    EXPECT_EQ(ids(kSums), std::vector<std::string>(want.begin() + 5, want.end()));
    // Measures and outcomes take their ids from separate tables, so the five shared names are
    // checked pair by pair.
    for (std::size_t i = 0; i < kExpectedOrder.size(); ++i) EXPECT_EQ(std::string(measureText(kOutputOrder[i]).id), outcomeText(kExpectedOrder[i]).id);
    // This list puts the sums before the five ways, unlike kOutputOrder, so it has its own
    // literal.
    EXPECT_EQ(measureIds(", "),
              "aircraftDestroyed, batteryDestroyed, aircraftSurvives, batterySurvives, batteryDestroyedOnly, "
              "aircraftDestroyedOnly, bothDestroyed, bothIntact, none");
}

// A study's JSON point and CSV header name the measures in the table's output order.
TEST(Vocabulary, AStudysMembersAndColumnsFollowTheOutputOrder) {
    Study study;
    study.vary = {{5, {3}}};
    study.trials = 10;
    study.method = ShareMethod::Both;
    PointResult point;
    // 1 + 2 + 3 + 1 = 7 of the 10 trials are counted, which leaves 3 for none. The expected counts
    // below also add up to 10.
    point.tally = {1, 2, 3, 1};
    // Every share strictly between 0 and 1, so that every score is a number.
    point.expected = SeriesExpectation{10, ExpectedCounts{1.5L, 2.5L, 2, 1, 3}};
    StudyWriter writer(study, StudyFormat::Json, ".");
    // ordered_json keeps the members as written; the plain json type would sort the keys and hide
    // a wrong order.
    const auto doc = nlohmann::ordered_json::parse(writer.point(point));
    for (const char* member : {"counts", "percent", "ci95", "z"}) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : doc[member].items()) keys.push_back(key);
        EXPECT_EQ(keys, ids(kOutputOrder)) << member;
    }
    std::vector<std::string> bare;
    // A column stays only if its whole name is a measure's id, so the varied input and any
    // decorated column names drop out.
    for (const std::string& column : split(studyCsvHeader(study), ','))
        if (measureNamed(column)) bare.push_back(column);
    EXPECT_EQ(bare, ids(kOutputOrder));
}

TEST(Vocabulary, TheFiveWaysOfASeries) {
    struct Case {
        OutcomeTally tally;
        std::int32_t trials;
        std::array<std::int64_t, 5> ways;
    };
    // The fifth way is the trials minus the four tallies: 12 - (1 + 2 + 3 + 4) = 2. In the last
    // case the tallies add up to 4294967294, beyond 32 bits, so the sum and its negative remainder
    // need 64-bit arithmetic.
    const Case cases[] = {
        {{1, 2, 3, 4}, 12, {1, 2, 3, 4, 2}},
        {{0, 0, 0, 0}, 400, {0, 0, 0, 0, 400}},
        {{1000, 0, 0, 0}, 1000, {1000, 0, 0, 0, 0}},
        {{2147483647, 2147483647, 0, 0}, 2147483647, {2147483647, 2147483647, 0, 0, -2147483647}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countedOrder(c.tally, c.trials), c.ways);
        EXPECT_EQ(measureCount(Measure::None, c.tally, c.trials), c.ways[4]);
        // A tally larger than its series has no number of uncounted trials to compare, so the
        // negative case is left out.
        if (c.ways[4] >= 0) {
            EXPECT_EQ(uncountedTrials(c.trials, c.tally), c.ways[4]);
        }
        // Every measure is the sum of the ways its row names.
        for (const MeasureRow& r : kMeasureTable) {
            std::int64_t sum = 0;
            // Bit i of a row stands for ways[i]: a row with bits 0 and 2 gives 1 + 3 = 4 in the
            // first case.
            for (std::size_t i = 0; i < 5; ++i) sum += (r.ways & wayBit(i)) ? c.ways[i] : 0;
            EXPECT_EQ(measureCount(r.measure, c.tally, c.trials), sum) << r.id;
        }
    }
    // Five different values, so a swapped pair shows; each is an exact binary fraction, so == is
    // reliable.
    const ExpectedCounts e{0.5L, 1.25L, 2, 4, 0.25L};
    EXPECT_EQ(expectedOrder(e), (std::array<long double, 5>{0.5L, 1.25L, 2, 4, 0.25L}));
}

TEST(Vocabulary, MethodsByName) {
    ASSERT_EQ(kMethodTable.size(), 3u);
    for (const MethodRow& r : kMethodTable) {
        EXPECT_EQ(methodNamed(r.name), r.method) << r.name;
        EXPECT_STREQ(methodName(r.method), r.name);
    }
    EXPECT_EQ(methodNames(), (std::vector<std::string>{"trials", "exact", "both"}));
    EXPECT_EQ(methodList("|"), "trials|exact|both");
    // The second argument replaces the separator before the last name, and the third is put on
    // both sides of each name.
    EXPECT_EQ(methodList(", ", " or ", "'"), "'trials', 'exact' or 'both'");
    // Names match exactly: case counts and a trailing space is not trimmed. "none" is a measure's
    // id, not a method.
    for (const char* wrong : {"Exact", "", "none", "trials "}) EXPECT_EQ(methodNamed(wrong), std::nullopt) << wrong;
}

TEST(Vocabulary, EveryMessageNamesTheInputsFromTheirTable) {
    const std::string list = fieldNameList();
    EXPECT_EQ(list, "aircraftSpeed, aircraftLaunchInterval, aircraftMissileCount, aircraftMissileRange, "
                    "batteryLaunchInterval, batteryMissileCount, batteryMissileRange");
    EXPECT_EQ(notAnInputText("speed"), "'speed' is not an input (" + list + " or 1-7)");
    try {
        // Without the failure on the next line, a parseVary that accepts the name would let the
        // test pass unnoticed.
        parseVary("speed=1:2");
        ADD_FAILURE() << "accepted";
    } catch (const StudyError& e) {
        EXPECT_NE(std::string(e.what()).find(notAnInputText("speed")), std::string::npos) << e.what();
    }
    // An input is found by its name or by its number counted from 1, while the index counts from
    // 0: "1" gives 0 and "7" gives 6. The numbers just outside, "0" and "8", give nothing.
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        EXPECT_EQ(fieldIndex(kFieldNames[static_cast<std::size_t>(i)]), i);
        EXPECT_EQ(fieldIndex(std::to_string(i + 1)), i);
    }
    EXPECT_EQ(fieldIndex("0"), std::nullopt);
    EXPECT_EQ(fieldIndex("8"), std::nullopt);
}

}  // namespace
}  // namespace airduel
