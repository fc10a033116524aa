// SPDX-License-Identifier: GPL-3.0-or-later
// Which input matters most through the batch program: the tornado and the Sobol indices in
// their three formats, sides and points without a share, the seed, and the usage errors.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "clirun.h"

namespace {

using nlohmann::json;
using namespace airduel::testing;

TEST(Tornado, JsonSortedBySwingWithTheBase) {
    const CliRun r = cli("--method exact --tornado --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["method"], "exact");
    EXPECT_EQ(doc["measure"], "aircraftDestroyed");
    EXPECT_EQ(doc["trials"], 10000);
    EXPECT_EQ(doc["change"], json({{"percent", 50.0}}));
    // Compared as a whole object, so a base that has its share must carry no error key beside it.
    EXPECT_EQ(doc["base"], json({{"percent", 86.5186}}));
    // From the largest swing to the smallest, not in the order of the inputs.
    const std::vector<std::string> order = {"aircraftMissileCount", "batteryLaunchInterval", "aircraftLaunchInterval",
                                            "batteryMissileCount",  "aircraftMissileRange",  "batteryMissileRange",
                                            "aircraftSpeed"};
    ASSERT_EQ(doc["tornado"].size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(doc["tornado"][i]["field"], order[i]) << i;
    const json& top = doc["tornado"][0];
    // Half of 3 is 1.5, rounded to a change of 2, so the sides are 1 and 5. The swing is the
    // distance between their shares: 96.58138 - 42.0 = 54.58138.
    EXPECT_EQ(top["low"]["value"], 1);
    EXPECT_NEAR(top["low"]["percent"].get<double>(), 42.0, 1e-9);
    EXPECT_EQ(top["high"]["value"], 5);
    EXPECT_NEAR(top["high"]["percent"].get<double>(), 96.58138, 1e-9);
    EXPECT_NEAR(top["swing"].get<double>(), 54.58138, 1e-9);
    // The speed does not move this share at all, so its bar comes last with a swing of exactly 0.
    EXPECT_EQ(doc["tornado"][6]["swing"], 0.0);
    EXPECT_EQ(doc["answer"].get<std::string>().rfind("Сильнее всего долю «Самолёт поражён» меняет «Кол-во ракет", 0), 0u);
}

TEST(Tornado, ShareStepMeasureAndTrialsAsGiven) {
    struct Case {
        const char* args;
        const char* field;  // the leader
        double lowValue, highValue;
    };
    // The leading input has the base value 3. 50% changes it by 2, while 10% would round to 0 and
    // is raised to 1, so that the two sides differ from the base. A step is taken as it stands: 3
    // - 1 = 2 and 3 + 1 = 4.
    const Case cases[] = {
        {"--tornado 50", "aircraftMissileCount", 1, 5},
        {"--tornado=10", "aircraftMissileCount", 2, 4},  // d = max(1, ⌊0.3 + 0.5⌋)
        {"--tornado-step 1", "aircraftMissileCount", 2, 4},
        {"--tornado --measure batteryDestroyed", "aircraftMissileCount", 1, 5},
        {"--tornado --trials 5", "aircraftMissileCount", 1, 5},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(std::string("--method exact --format json ") + c.args);
        ASSERT_EQ(r.status, 0) << c.args << r.err;
        const json doc = json::parse(r.out);
        EXPECT_EQ(doc["tornado"][0]["field"], c.field) << c.args;
        EXPECT_EQ(doc["tornado"][0]["low"]["value"], c.lowValue) << c.args;
        EXPECT_EQ(doc["tornado"][0]["high"]["value"], c.highValue) << c.args;
    }
    // The change is reported under the name of the option that set it, step here and percent
    // above.
    EXPECT_EQ(json::parse(cli("--method exact --tornado-step 7 --format json").out)["change"], json({{"step", 7}}));
    EXPECT_EQ(json::parse(cli("--method exact --tornado --measure none --format json").out)["measure"], "none");
    EXPECT_EQ(json::parse(cli("--method exact --tornado --trials 5 --format json").out)["trials"], 5);
}

TEST(Tornado, SidesWithoutAShareSayWhy) {
    // Three inputs are chosen so that one side fails, each for another reason: speed 1 goes down
    // to 0, the aircraft's missile range leaves 32 bits, and 800 battery missiles rise to 1200.
    const CliRun r = cli("--method exact --tornado --inputs=1,2,3,-2147483647,10,800,1400 --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    const json& bars = doc["tornado"];
    ASSERT_EQ(bars.size(), 7u);
    // The three bars with a failed side come last, in the order of the inputs. Without both shares
    // there is no swing, so it is null and not 0; the side that worked keeps its share.
    EXPECT_EQ(bars[4], json::parse(R"({"field":"aircraftSpeed","low":{"value":0,"percent":null,"error":"Floating point division by zero."},
                                       "high":{"value":2,"percent":0.0},"swing":null})"));
    EXPECT_EQ(bars[5]["field"], "aircraftMissileRange");
    // The change is half of the magnitude, 1073741824 after rounding, and -2147483647 - 1073741824
    // = -3221225471. The value is worked out in a wider type and reported as it is, not wrapped
    // into 32 bits.
    EXPECT_EQ(bars[5]["low"], json::parse(R"({"value":-3221225471,"percent":null,"error":"вне 32-битного диапазона"})"));
    EXPECT_EQ(bars[6]["field"], "batteryMissileCount");
    EXPECT_EQ(bars[6]["high"]["error"], "Кол-во ракет в боекомплекте ЗРУ (1200) больше 1000: такой расчет невозможен.");
    // A base that cannot run still gets its tornado: the base says why.
    const json fault = json::parse(cli("--method exact --tornado --inputs=-3755,10,2,0,10,3,5 --format json").out);
    EXPECT_TRUE(fault["base"]["percent"].is_null());
    EXPECT_EQ(fault["base"]["error"].get<std::string>().rfind("ошибка возможна с вероятностью", 0), 0u);
}

TEST(Tornado, TextAndCsvInOrderWithTheSentence) {
    const CliRun text = cli("--method exact --tornado");
    ASSERT_EQ(text.status, 0) << text.err;
    const auto t = lines(text.out);
    // A heading, the base, seven bars and the closing sentence.
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0], "Показатель: Самолёт поражён; точно, испытаний в серии: 10000; изменение: ±50 %");
    EXPECT_EQ(t[1], "База: 86.519 %");
    EXPECT_EQ(t[2], "Кол-во ракет в боекомплекте самолета (3 ± 2): 1 → 42.000 %; 5 → 96.581 %; размах 54.581 п. п.");
    EXPECT_EQ(t[9].rfind("Сильнее всего", 0), 0u);
    // The second argument sets the environment of the run. The decimal comma comes from the locale
    // there, and the language of the text from --language.
    const auto comma = lines(cli("--method exact --tornado", "LC_ALL=ru_RU.UTF-8").out);
    ASSERT_EQ(comma.size(), 10u);
    EXPECT_EQ(comma[1], "База: 86,519 %");
    const auto en = lines(cli("--method exact --tornado --language en").out);
    ASSERT_EQ(en.size(), 10u);
    EXPECT_EQ(en[0], "Measure: Aircraft destroyed; exact, trials in a series: 10000; change: ±50 %");
    EXPECT_EQ(en[9].rfind("The share “Aircraft destroyed” changes most with", 0), 0u);
    const auto csv = lines(cli("--method exact --tornado --format csv").out);
    ASSERT_EQ(csv.size(), 8u);
    EXPECT_EQ(csv[0], "field,base,lowValue,lowPercent,highValue,highPercent,swing,basePercent,lowError,highError");
    // CSV gives the doubles unrounded, so the 42.000 of the text is 42.00000000000001 here; the
    // JSON test allows 1e-9 for the same reason. The last two columns, the errors of the sides,
    // are empty.
    EXPECT_EQ(csv[1], "aircraftMissileCount,3,1,42.00000000000001,5,96.58138,54.58137999999999,86.5186,,");
}

TEST(Sobol, JsonWithIntervalsFromTheSeed) {
    // An input can be given by name or by number. Numbers count from 1 on the command line, so 3
    // is aircraftMissileCount, which is field 2 of a Scenario.
    const std::string args = "--method exact --sobol 128 --vary batteryMissileCount=1:6 --vary 3=1:6 --bootstrap 200 --format json";
    const CliRun r = cli(args + " --seed 4");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["samples"], 128);
    // Each sample costs one evaluation for either base matrix and one for each varied input: 128 *
    // (2 + 2) = 512. Two inputs with six whole values each make at most 36 different scenarios,
    // and all of them occur.
    EXPECT_EQ(doc["evaluations"], 512);
    EXPECT_EQ(doc["distinct"], 36);
    EXPECT_EQ(doc["bootstrap"], 200);
    EXPECT_EQ(doc["seed"], 4);
    ASSERT_EQ(doc["sobol"].size(), 2u);
    // The indices stay in the order of the --vary options: the battery's missiles come first
    // although the aircraft's have the larger total below.
    EXPECT_EQ(doc["sobol"][0]["field"], "batteryMissileCount");
    EXPECT_EQ(doc["sobol"][0]["range"], json({1, 6}));
    EXPECT_EQ(doc["sobol"][1]["field"], "aircraftMissileCount");
    for (const json& s : doc["sobol"]) {
        for (const char* kind : {"first", "total"}) {
            const double e = s[kind]["estimate"], lo = s[kind]["interval"][0], hi = s[kind]["interval"][1];
            EXPECT_LE(lo, hi);
            // Estimates from a finite sample can fall a little outside 0 to 1, so the bounds leave
            // 0.2 on both sides.
            EXPECT_GT(e, -0.2);
            EXPECT_LT(e, 1.2);
        }
    }
    // The aircraft's missiles explain most of it.
    EXPECT_GT(doc["sobol"][1]["total"]["estimate"].get<double>(), doc["sobol"][0]["total"]["estimate"].get<double>());
    EXPECT_EQ(cli(args + " --seed 4").out, r.out);
    const json other = json::parse(cli(args + " --seed 5").out);
    // The seed feeds the bootstrap and not the choice of points, so another seed leaves the
    // estimate as it was and moves the interval.
    EXPECT_EQ(other["sobol"][0]["first"]["estimate"], doc["sobol"][0]["first"]["estimate"]);
    EXPECT_NE(other["sobol"][0]["first"]["interval"], doc["sobol"][0]["first"]["interval"]);
    // Without a seed one comes from the clock, and is reported.
    EXPECT_TRUE(json::parse(cli(args).out)["seed"].is_number_unsigned());
}

TEST(Sobol, TextAndCsv) {
    const std::string args = "--method exact --sobol 64 --vary 6=1:6 --vary 1=100:300 --seed 1";
    const auto text = lines(cli(args).out);
    ASSERT_EQ(text.size(), 5u);
    // 64 * (2 + 2) = 256 evaluations. Inputs are whole numbers, so some samples fall on the same
    // scenario and 199 different ones remain. Without --bootstrap there are 1000 resamples.
    EXPECT_EQ(text[0], "Показатель: Самолёт поражён; точно, испытаний в серии: 10000; N = 64, вычислений 256 "
                       "(разных сценариев 199); бутстрэп 1000, зерно 1");
    // Speed moves nothing here: its indices are exactly 0.
    EXPECT_EQ(text[3], "Скорость самолета (100…300): первого порядка 0.000 [0.000; 0.000], полный 0.000 [0.000; 0.000]");
    EXPECT_EQ(text[4].rfind("Больше всего разброса доли «Самолёт поражён» даёт «Кол-во ракет в боекомплекте ЗРУ»", 0), 0u);
    const auto csv = lines(cli(args + " --format csv").out);
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[0], "field,from,to,first,firstLow,firstHigh,total,totalLow,totalHigh");
    EXPECT_EQ(csv[2], "aircraftSpeed,100,300,0,0,0,0,0,0");
}

TEST(Sobol, APointWithoutAShareEndsTheRunNamingIt) {
    // The speed range includes 0, which divides by zero. As the points do not depend on the seed,
    // the first one that fails can be named by its number; the five inputs that are not varied
    // show their base values.
    const std::string args = "--method exact --sobol 16 --vary 1=0:9 --vary 6=1:6 --seed 1";
    const CliRun text = cli(args);
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err, "Индексы Соболя не вычислены: в точке № 14 (0, 2, 3, 1000, 10, 6, 1400) нет точной доли: Floating "
                        "point division by zero.\n");
    // The same message goes into a document on standard output, without the indices and still with
    // status 1, so a reader of the JSON has to look for error before sobol.
    const CliRun j = cli(args + " --format json");
    EXPECT_EQ(j.status, 1);
    const json doc = json::parse(j.out);
    EXPECT_FALSE(doc.contains("sobol"));
    EXPECT_EQ(doc["error"], "Индексы Соболя не вычислены: в точке № 14 (0, 2, 3, 1000, 10, 6, 1400) нет точной доли: "
                            "Floating point division by zero.");
}

TEST(Sensitivity, UsageErrors) {
    struct Case {
        const char* args;
        const char* message;  // part of the error
    };
    // From the fourth row on each case names --method exact, so that the refusal for a missing
    // exact method does not hide the one under test. The row with two --vary names the speed once
    // by number and once by name. 400000 samples of one input would take 400000 * 3 = 1200000
    // evaluations.
    const Case cases[] = {
        {"--tornado", "--tornado: needs --method exact"},
        {"--tornado --method both", "needs --method exact"},
        {"--sobol 64 --vary 1=1:2", "--sobol: needs --method exact"},
        {"--method exact --sobol 64", "needs one to seven --vary"},
        {"--method exact --sobol 1 --vary 1=1:2", "--sobol"},
        {"--method exact --sobol x --vary 1=1:2", "--sobol"},
        {"--method exact --sobol 64 --vary 1=1:2:3", "FIELD=FROM:TO expected"},
        {"--method exact --sobol 64 --vary 1=1:2 --vary aircraftSpeed=3:4", "the same input twice"},
        {"--method exact --sobol 400000 --vary 1=1:2", "evaluations is above"},
        {"--method exact --tornado --vary 1=1:2", "--vary: not with a tornado"},
        {"--method exact --tornado --sobol 64 --vary 1=1:2", "either a tornado or Sobol indices"},
        {"--method exact --tornado 50 --tornado-step 2", "either --tornado R or --tornado-step S"},
        {"--method exact --tornado 0", "a percentage above 0"},
        {"--method exact --tornado 1e3", "a percentage above 0"},
        {"--method exact --tornado-step 0", "a whole number from 1"},
        {"--method exact --tornado --measure speed", "'speed' is not a measure"},
        {"--method exact --measure none", "--measure: only with --tornado or --sobol"},
        {"--method exact --tornado --bootstrap 10", "--bootstrap: only with --sobol"},
        {"--method exact --sobol 64 --vary 1=1:2 --bootstrap 100001", "--bootstrap"},
        {"--method exact --tornado --goal aircraftDestroyed>=50", "--goal: not with --tornado"},
        {"--method exact --tornado --trials 5,6", "takes one number"},
        {"--method exact --sobol 64 --vary 1=1:2 --shard 0/2", "--shard: not with --sobol"},
        {"--method exact --tornado --stream 1", "--stream: not with --tornado"},
        {"--method exact --tornado --measure ''", "--measure: the value is empty"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args);
        // A usage error has status 2 and leaves standard output empty, unlike a run that fails at
        // a point, which has status 1.
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find("--tornado-step S"), std::string::npos) << c.args;  // the usage lines
        EXPECT_EQ(r.out, "") << c.args;
    }
}

}  // namespace
