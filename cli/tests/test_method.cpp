// SPDX-License-Identifier: GPL-3.0-or-later
// --method exact and both: the expected shares of each series, alone or beside the trials.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "clirun.h"

namespace {

using nlohmann::json;
using namespace airduel::testing;

// The expected figures below are matched to these names by index, so the order is part of the
// tests. The last one, none, is the share of trials whose outcome is not counted.
const char* const kOutcomes[] = {"batteryDestroyedOnly", "aircraftDestroyedOnly", "bothDestroyed", "bothIntact", "none"};

TEST(Method, ExactTextGivesEachSeriesExpectedSharesAndTheLongRun) {
    // Two series show how the shares depend on a series' place and length: the first has 1.309%
    // for outcome 2 and 12.939% uncounted, 0.035 points away from the long run in opposite
    // directions, while the second already prints the long-run figures. Each series adds up to
    // 100%.
    const CliRun r = cli("--method exact --trials 400,800");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> expected = {
        "------------------------ Количество испытаний: 400 ------------------------",
        "1. Батарея ПВО гибнет - самолет выживает: 0.000%",
        "2. Самолет гибнет - батарея ПВО выживает: 1.309%",
        "3. Обе стороны гибнут: 85.176%",
        "4. Обе стороны выживают: 0.576%",
        "Исход не засчитан: 12.939%",
        "",
        "------------------------ Количество испытаний: 800 ------------------------",
        "1. Батарея ПВО гибнет - самолет выживает: 0.000%",
        "2. Самолет гибнет - батарея ПВО выживает: 1.344%",
        "3. Обе стороны гибнут: 85.176%",
        "4. Обе стороны выживают: 0.576%",
        "Исход не засчитан: 12.904%",
        "",
        "В пределе: 1) 0.000% 2) 1.344% 3) 85.176% 4) 0.576%; не засчитано 12.904%",
        "ЗРУ успевает выпустить 2 ракеты из 3 (окно стрельбы 12), самолёт — 3 из 3",
    };
    // Compared as whole lines, so the blank line after each series, the long-run line and the
    // closing line on launches are fixed as well.
    EXPECT_EQ(lines(r.out), expected);
    EXPECT_EQ(cli("--method exact --trials 400,800 --seed 9").out, r.out) << "no draw, so no seed matters";
}

TEST(Method, ExactJsonHasExpectedCountsAndSharesAndNoDraws) {
    const CliRun r = cli("--method exact --format json --trials 400");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["method"], "exact");
    EXPECT_FALSE(doc.contains("seed"));
    const json& series = doc["series"][0];
    EXPECT_EQ(series["trials"], 400);
    EXPECT_EQ(series["faultProbability"], 0.0);
    EXPECT_FALSE(series.contains("counts")) << "no trials were run";
    // In the order of kOutcomes, for the series of 400. The long run differs from it at indices 1
    // and 4, which the last check of the loop replaces.
    const double percent[] = {0, 1.309, 85.176, 0.576, 12.939};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kOutcomes[i]);
        EXPECT_NEAR(series["expected"]["percent"][kOutcomes[i]].get<double>(), percent[i], 1e-12);
        // An expected count is the share times the trials: percent / 100 * 400 is percent * 4, so
        // 1.309% gives 5.236. It need not be a whole number.
        EXPECT_NEAR(series["expected"]["counts"][kOutcomes[i]].get<double>(), percent[i] * 4, 1e-10);
        EXPECT_NEAR(doc["longRun"]["percent"][kOutcomes[i]].get<double>(),
                    i == 1 ? 1.344 : i == 4 ? 12.904 : percent[i], 1e-12);
    }
}

// The trials are those of the default method, draw for draw; the expectation and each
// estimate's distance from it come beside them.
TEST(Method, BothKeepsTheTrialsAndAddsTheExpectationWithScores) {
    // The two runs differ in --method alone. Equal counts and intervals then show that working out
    // the exact shares takes no draw from the generator.
    const CliRun both = cli("--seed 1 --method both --format json --trials 400");
    const CliRun trials = cli("--seed 1 --format json --trials 400");
    ASSERT_EQ(both.status, 0) << both.err;
    const json b = json::parse(both.out), t = json::parse(trials.out);
    EXPECT_EQ(b["method"], "both");
    EXPECT_EQ(b["seed"], 1);
    EXPECT_EQ(b["series"][0]["counts"], t["series"][0]["counts"]);
    EXPECT_EQ(b["series"][0]["ci95"], t["series"][0]["ci95"]);
    // Seed 1: 0, 7, 329 and 2 of 400 against 0, 5.236, 340.704 and 2.304 expected.
    const json& z = b["series"][0]["z"];
    EXPECT_TRUE(z["batteryDestroyedOnly"].is_null()) << "an outcome that cannot happen has no spread";
    // z is the count minus the expected count, over the spread that the exact share p gives,
    // sqrt(n * p * (1 - p)). Here 7 - 5.236 = 1.764, and sqrt(400 * 0.01309 * 0.98691) is about
    // 2.273, which gives 0.776.
    EXPECT_NEAR(z["aircraftDestroyedOnly"].get<double>(), 0.7760, 1e-4);
    EXPECT_NEAR(z["bothDestroyed"].get<double>(), -1.6469, 1e-4);
    EXPECT_NEAR(z["bothIntact"].get<double>(), -0.2009, 1e-4);

    const CliRun text = cli("--seed 1 --method both --trials 400");
    ASSERT_EQ(text.status, 0) << text.err;
    const auto l = lines(text.out);
    // An assertion that ends the test, because the lines up to index 9 are read below.
    ASSERT_EQ(l.size(), 10u) << text.out;
    EXPECT_EQ(l[8], "ЗРУ успевает выпустить 2 ракеты из 3 (окно стрельбы 12), самолёт — 3 из 3");
    EXPECT_EQ(l[9], "z — оценка минус точное значение, в стандартных ошибках; |z| > 3 случайно маловероятно");
    // The uncounted share gets a score too: 62 of the 400 trials against 51.756 expected, 10.244
    // over a spread of about 6.713, is 1.53. The outcome with share 0 shows a dash where JSON has
    // null.
    EXPECT_EQ(l[5], "Точно: 1) 0.000% (z —) 2) 1.309% (z 0.78) 3) 85.176% (z -1.65) 4) 0.576% (z -0.20); "
                    "не засчитано 12.939% (z 1.53)");
    const auto trialLines = lines(cli("--seed 1 --trials 400").out);
    // The heading and the four outcome lines are those of a plain run; the exact line is put after
    // them and changes none of them.
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 5),
              std::vector<std::string>(trialLines.begin(), trialLines.begin() + 5));
}

// What z means is said once, under everything, in the report's language, and only where a
// z was printed.
TEST(Method, TheScoresAreExplainedOnceWhereShown) {
    const std::string ru = "z — оценка минус точное значение, в стандартных ошибках; |z| > 3 случайно маловероятно";
    const std::string en = "z: the estimate minus the exact value, in standard errors; |z| > 3 is unlikely by chance";
    struct Case {
        const char* args;
        std::string note;  // empty: none
    };
    // Four series still get one note, so it belongs to the report and not to a series. CSV has a z
    // column but no note, since a sentence would break its rows.
    const Case cases[] = {
        {"--seed 1 --method both", ru},
        {"--seed 1 --method both --trials 5,5,5,5", ru},
        {"--seed 1 --method both --language en", en},
        {"--seed 1", ""},
        {"--method exact", ""},
        {"--seed 1 --method both --format csv", ""},
        // Every series can fault: no exact shares, so no score.
        {"--seed 2 --method both --trials 1 --inputs=-3755,10,2,0,10,3,5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = cli(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto l = lines(r.out);
        // Counts the lines that begin with z. The scores themselves stand inside a line, as in (z
        // 0.78), and so are not counted; both languages' notes begin with the letter.
        const auto notes = std::count_if(l.begin(), l.end(), [](const std::string& line) { return line.rfind("z", 0) == 0; });
        EXPECT_EQ(notes, c.note.empty() ? 0 : 1) << r.out;
        if (!c.note.empty()) {
            EXPECT_EQ(l.back(), c.note);
        }
    }
}

// Battery missile 1 divides by zero at its first hit, 0.7 a trial: no shares, the
// probability that the command has failed instead.
TEST(Method, SeriesThatCanFaultGiveTheirFaultProbability) {
    const CliRun r = cli("--method exact --format json --trials 1,1,2 --inputs=-3755,10,2,0,10,3,5");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    // The probability runs on from the start of the command and is not taken afresh for each
    // series. A trial passes with 0.3, so after 1, 2 and 4 trials in all it is 1 - 0.3 = 0.7, 1 -
    // 0.09 = 0.91 and 1 - 0.0081 = 0.9919.
    const double fault[] = {0.7, 0.91, 0.9919};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(doc["series"][i]["expected"].is_null());
        EXPECT_NEAR(doc["series"][i]["faultProbability"].get<double>(), fault[i], 1e-12);
    }
    EXPECT_TRUE(doc["longRun"].is_null());
    const CliRun text = cli("--method exact --trials 1 --inputs=-3755,10,2,0,10,3,5");
    // Index 1 is the line right under the series heading, where the first outcome would otherwise
    // stand.
    EXPECT_EQ(lines(text.out)[1], "Расчет может прерваться ошибкой: вероятность к концу серии 70.000%");
}

// Where the four long-run shares add up to a crumb over 100 % (none came out as -2.6e-18
// and -1.6e-18 here), none is 0, as each series' none is: in JSON, CSV and with the trials.
TEST(Method, TheLongRunNoneIsNeverBelowZero) {
    for (const char* inputs : {"592,12,30,3890,11,23,2648", "523,11,16,4587,5,28,3651"}) {
        const std::string args = std::string("--inputs ") + inputs + " --trials 10";
        // The second entry carries its own --seed, as it is pasted whole after --method; the exact
        // run needs none.
        for (const char* method : {"exact", "both --seed 1"}) {
            const CliRun r = cli(args + " --method " + method + " --format json");
            ASSERT_EQ(r.status, 0) << inputs << r.err;
            const json none = json::parse(r.out)["longRun"]["percent"]["none"];
            // Negative zero compares equal to 0.0, so the sign bit is checked as well. The type is
            // tested first because get<double>() throws on a null.
            EXPECT_TRUE(none.is_number_float() && none.get<double>() == 0.0 && !std::signbit(none.get<double>()))
                << inputs << " " << method << ": " << none;
        }
        const CliRun csv = cli(args + " --method exact --format csv");
        ASSERT_EQ(csv.status, 0) << inputs << csv.err;
        // The newlines at both ends pin the whole row, so -0 or a long fraction would not match.
        // The trials, expected count and fault probability of the long run stay empty.
        EXPECT_NE(csv.out.find("\nlongRun,,none,,0,\n"), std::string::npos) << inputs << "\n" << csv.out;
    }
}

TEST(Method, CsvCarriesTheSameFigures) {
    const auto exact = lines(cli("--method exact --format csv --trials 400").out);
    // The heading, five outcomes of the one series and five of the long run.
    ASSERT_EQ(exact.size(), 11u);
    EXPECT_EQ(exact[0], "series,trials,outcome,expectedCount,expectedPercent,faultProbability");
    EXPECT_EQ(exact[3], "0,400,bothDestroyed,340.704,85.176,0");
    // Only the beginning is compared, which leaves the last digits of the double free.
    EXPECT_EQ(exact[10].rfind("longRun,,none,,12.90", 0), 0u) << exact[10];
    const auto both = lines(cli("--seed 1 --method both --format csv --trials 400").out);
    // The heading and five outcomes: with the trials beside them the long-run rows are left out.
    // 329 of 400 is 82.25% and 62 of 400 is 15.5%.
    ASSERT_EQ(both.size(), 6u);
    EXPECT_EQ(both[0],
              "series,trials,outcome,count,percent,ci95low,ci95high,expectedCount,expectedPercent,z,faultProbability");
    EXPECT_EQ(both[3].rfind("0,400,bothDestroyed,329,82.25,", 0), 0u) << both[3];
    EXPECT_EQ(both[5].rfind("0,400,none,62,15.5,", 0), 0u) << both[5];
}

TEST(Method, ErrorsAreThoseOfARun) {
    struct Case {
        const char* args;
        int status;
        const char* err;
    };
    // Status 1 is for inputs that cannot be calculated, 2 for a command line that is refused. Each
    // text is compared as a prefix, so more may follow it on standard error.
    const Case cases[] = {
        {"--method exact --inputs 200,2,3,1000,10,1001,1400", 1, "Кол-во ракет в боекомплекте ЗРУ (1001) больше 1000"},
        {"--method exact --inputs 0,2,3,1000,10,3,1400", 1, "Floating point division by zero.\n"},
        {"--method exact --trace -", 2, "--trace: --method exact fires no launch to trace"},
        {"--method draws", 2, "--method: draws not in {trials,exact,both}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // With JSON the failure is a document on standard output, where the text format leaves it
    // empty. The keys are all there, with a null long run and no series.
    const CliRun json = cli("--method exact --format json --inputs 0,2,3,1000,10,3,1400");
    EXPECT_EQ(json.out, "{\"error\":\"Floating point division by zero.\",\"inputs\":[0,2,3,1000,10,3,1400],"
                        "\"longRun\":null,\"method\":\"exact\",\"series\":[]}\n");
}

}  // namespace
