// SPDX-License-Identifier: GPL-3.0-or-later
// Report lines, percentages, CSV rows, the error box's text and the reasons of system errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <tuple>

#include "measures/outcomes.h"
#include "report/csvrows.h"
#include "report/errortext.h"
#include "report/percent.h"
#include "report/reportlines.h"
#include "report/systemerror.h"
#include "report/uncounted.h"

using namespace airduel;

namespace {

struct PercentCase {
    std::int32_t count;
    std::int32_t trials;
    double value;
    const char* text;  // with a comma as decimal symbol
};

// Each value is compared exactly as a double, while the text is rounded to three decimals and
// keeps its trailing zeros: 101 of 800 is 12.625, and 0 of 1000 still shows "0,000".
const PercentCase kPercentCases[] = {
    {150, 400, 37.5, "37,500"},  {101, 800, 12.625, "12,625"}, {0, 1000, 0, "0,000"},
    {400, 400, 100, "100,000"},  {1, 3, 33.333333333333336, "33,333"}, {2, 3, 66.66666666666667, "66,667"},
    // An exact tie at the third decimal rounds up: 1/80 of 100 is 1.25 → 0.0125 × 100.
    {1, 8000, 0.0125, "0,013"},  {7, 16000, 0.04375, "0,044"},
    // Counts whose 32-bit product × 100 would overflow.
    {2000000000, 2000000000, 100, "100,000"}, {1073741824, 2147483647, 50.000000023283064, "50,000"},
};

class Percentage : public ::testing::TestWithParam<PercentCase> {};

TEST_P(Percentage, ValueAndText) {
    const PercentCase& c = GetParam();
    EXPECT_EQ(percentValue(c.count, c.trials), c.value);
    EXPECT_EQ(percentText(c.count, c.trials, ","), c.text);
}

// Without a name generator these cases are numbered by their place in the table, so a row inserted
// in the middle renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(, Percentage, ::testing::ValuesIn(kPercentCases));

// With both numbers zero the quotient is 0 / 0, which has to raise an error instead of passing a
// NaN on to the report.
TEST(Percent, ZeroTrialsIsAnInvalidOperation) {
    try {
        percentValue(0, 0);
        FAIL() << "no error raised";
    } catch (const FloatError& e) {
        EXPECT_STREQ(e.what(), kInvalidOperation);
    }
}

TEST(ReportLines, SixLinesInReportOrder) {
    // The four counts add up to 498, more than the 400 trials. Each line divides its own count by
    // the trials alone, so nothing here relies on the shares adding up to 100%.
    const auto lines = reportLines(400, OutcomeTally{150, 6, 340, 2}, ".");
    const std::array<std::string, 6> expected = {
        "------------------------ Количество испытаний: 400 ------------------------",
        "1. Батарея ПВО гибнет - самолет выживает: 37.500%",
        "2. Самолет гибнет - батарея ПВО выживает: 1.500%",
        "3. Обе стороны гибнут: 85.000%",
        "4. Обе стороны выживают: 0.500%",
        "",
    };
    EXPECT_EQ(lines, expected);
}

// The decimal symbol affects only the percentages; the trial count in the header is written
// without a thousands separator.
TEST(ReportLines, ThousandTrialsHeaderAndCommaSymbol) {
    const auto lines = reportLines(1000, OutcomeTally{0, 0, 1000, 0}, ",");
    EXPECT_EQ(lines[0], "------------------------ Количество испытаний: 1000 ------------------------");
    EXPECT_EQ(lines[1], "1. Батарея ПВО гибнет - самолет выживает: 0,000%");
    EXPECT_EQ(lines[3], "3. Обе стороны гибнут: 100,000%");
}

// The identifiers are the ones the CSV rows carry, and the captions are the ones in the report
// lines, so a changed text here also shows up in those tests. Outcome::None has texts too,
// although a tally has no count for it.
TEST(OutcomeText, IdentifierAndCaptionOfEachOutcome) {
    const std::tuple<Outcome, const char*, const char*> cases[] = {
        {Outcome::BatteryDestroyedOnly, "batteryDestroyedOnly", "Батарея ПВО гибнет - самолет выживает"},
        {Outcome::AircraftDestroyedOnly, "aircraftDestroyedOnly", "Самолет гибнет - батарея ПВО выживает"},
        {Outcome::BothDestroyed, "bothDestroyed", "Обе стороны гибнут"},
        {Outcome::BothIntact, "bothIntact", "Обе стороны выживают"},
        {Outcome::None, "none", "Исход не засчитан"},
    };
    for (const auto& [outcome, id, caption] : cases) {
        EXPECT_STREQ(outcomeText(outcome).id, id);
        EXPECT_STREQ(outcomeText(outcome).caption, caption);
    }
    // Four different counts, so that any two swapped places would show.
    EXPECT_EQ(reportOrder(OutcomeTally{1, 2, 3, 4}), (std::array<std::int32_t, 4>{1, 2, 3, 4}));
}

// At most three decimals are kept. Trailing zeros go, and the decimal symbol goes with them when
// nothing follows it: 12.125 stays "12,125", 37.5 becomes "37,5" and 100 becomes "100". The third
// argument separates groups of three digits, as often as needed: 1234567 gets two separators.
TEST(MarkText, DropsTrailingZerosAndGroupsThousands) {
    const std::pair<double, const char*> cases[] = {
        {37.5, "37,5"}, {100, "100"}, {0, "0"}, {12.125, "12,125"}, {12.625, "12,625"}, {25, "25"},
        {0.1, "0,1"}, {33.333333333333336, "33,333"}, {66.66666666666667, "66,667"}, {1234.5, "1 234,5"},
        {1234567, "1 234 567"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(markText(value, ",", " "), text) << value;
    EXPECT_EQ(markText(1234.5, ".", ","), "1,234.5");
}

// A stop is added when the last byte is greater than '.', not when the text lacks punctuation: ')'
// and '!' come before '.' in ASCII and get none, '7' comes after it and gets one. The Russian text
// ends in a UTF-8 byte above 0x7F, which would be negative as a signed char, so the byte has to be
// compared as unsigned. An empty message has no last byte and stays empty.
TEST(ErrorBoxText, FullStopRule) {
    const std::pair<std::string, std::string> cases[] = {
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"Floating point overflow", "Floating point overflow."},
        {"Ends with a stop.", "Ends with a stop."},
        {"Ends with a bang!", "Ends with a bang!"},  // '!' is below '.'
        {"I/O error 5)", "I/O error 5)"},
        {"count 7", "count 7."},
        {"по-русски", "по-русски."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases) EXPECT_EQ(errorBoxText(message), shown);
}

// Bounds are in percent. The interval is not centred on the share: for 340 of 400, that is 85%, it
// reaches about 3.83 down but only 3.17 up.
TEST(Wilson, IntervalContainsTheShare) {
    const Interval w = wilson95(340, 400);
    EXPECT_NEAR(w.low, 81.17, 0.01);
    EXPECT_NEAR(w.high, 88.17, 0.01);
    // With no hits the lower bound is zero up to rounding error, hence the tiny tolerance, yet the
    // interval keeps a width: the upper bound is close to 0.951%.
    EXPECT_NEAR(wilson95(0, 400).low, 0, 1e-12);
    EXPECT_NEAR(wilson95(0, 400).high, 0.951, 0.001);
}

TEST(Uncounted, LineOverTheSeriesThatFinished) {
    // 400: 51 nowhere; 800: 104; 1000: 129; and the extremes of a whole series.
    const FinishedSeries run[] = {{400, {0, 10, 300, 39}}, {800, {0, 21, 600, 75}}, {1000, {2, 25, 744, 100}}};
    // Trials minus the sum of the four counts: 400 − (0 + 10 + 300 + 39) = 51, which the line
    // below shows as 12,750%.
    EXPECT_EQ(uncountedTrials(400, run[0].tally), 51);
    EXPECT_EQ(uncountedTrials(1000, run[2].tally), 129);
    EXPECT_EQ(uncountedTrials(400, OutcomeTally{0, 0, 0, 0}), 400);
    EXPECT_EQ(uncountedTrials(1000, OutcomeTally{1000, 0, 0, 0}), 0);
    EXPECT_EQ(uncountedLine(run, ","), "Ни в один исход не попали: 400 — 12,750%, 800 — 13,000%, 1000 — 12,900%");
    // A Calculate stopped by a fault after its first series: that series alone.
    EXPECT_EQ(uncountedLine(std::span(run, 1), "."), "Ни в один исход не попали: 400 — 12.750%");
    // With no finished series there is no line at all, not even its opening words.
    EXPECT_EQ(uncountedLine({}, "."), "");
    // Two sentences, the second saying what becomes of such a trial.
    const std::string why = uncountedReason();
    EXPECT_EQ(std::count(why.begin(), why.end(), '.'), 2) << why;
    // The length is counted in bytes, which suits substr: each Cyrillic letter takes two bytes in
    // UTF-8. A reason shorter than this ending would make the subtraction wrap and substr throw.
    EXPECT_EQ(why.substr(why.size() - std::string("ни в один из четырёх исходов.").size()), "ни в один из четырёх исходов.");
}

// The share has three decimals, the bounds one, and the decimal symbol applies to all three
// numbers. The upper bound of 0.951 for 0 of 400 therefore appears as 1.0.
TEST(Uncounted, ShareWithItsInterval) {
    const std::tuple<std::int32_t, std::int32_t, const char*, const char*> cases[] = {
        {51, 400, ",", "12,750% (9,8–16,4 %)"},
        {104, 800, ".", "13.000% (10.8–15.5 %)"},
        {0, 400, ".", "0.000% (0.0–1.0 %)"},
        {1000, 1000, ",", "100,000% (99,6–100,0 %)"},
    };
    for (const auto& [count, trials, decimal, text] : cases)
        EXPECT_EQ(shareWithInterval(count, trials, decimal), text) << count << "/" << trials;
}

TEST(CsvRows, HeaderAndRowsWithAndWithoutTheSeed) {
    EXPECT_EQ(csvHeader(), "series,trials,outcome,count,percent,ci95low,ci95high\n");
    EXPECT_EQ(csvHeader(true), "series,trials,outcome,count,percent,ci95low,ci95high,seed\n");
    // These counts add up to 338 of 400. The 62 uncounted trials get no row, so the percent column
    // need not add up to 100.
    const OutcomeTally tally{0, 7, 329, 2};
    // Numbers are written with a decimal point and without rounding to three places, so the last
    // column of the first row is the full value behind the 0.951 checked for wilson95(0, 400).
    EXPECT_EQ(csvRows(0, 400, tally),
              "0,400,batteryDestroyedOnly,0,0,0,0.9512294334296508\n"
              "0,400,aircraftDestroyedOnly,7,1.75,0.8502291107038101,3.5677072925558035\n"
              "0,400,bothDestroyed,329,82.25,78.2040489241534,85.68240809128447\n"
              "0,400,bothIntact,2,0.5,0.13722529547103846,1.8044918436243156\n");
    // The seed goes last, so a row keeps its columns with or without it.
    const std::string withSeed = csvRows(2, 1000, OutcomeTally{1000, 0, 0, 0}, 18446744073709551615u);
    EXPECT_EQ(withSeed.rfind("2,1000,batteryDestroyedOnly,1000,100,", 0), 0u) << withSeed;
    // The seed field takes 21 characters: a comma and 20 digits. Cutting it from the first row and
    // putting the line end back must give the first row without a seed, whose length with its line
    // end is therefore 20 less than the position of '\n'.
    EXPECT_EQ(withSeed.substr(0, withSeed.find('\n') - 21) + "\n",
              csvRows(2, 1000, OutcomeTally{1000, 0, 0, 0}).substr(0, withSeed.find('\n') - 20));
    EXPECT_EQ(withSeed.substr(withSeed.find('\n') - 21, 22), ",18446744073709551615\n");
    // One row for each of the four outcomes, the last also ended by a newline, and no header among
    // them.
    EXPECT_EQ(std::count(withSeed.begin(), withSeed.end(), '\n'), 4);
}

// Numbers without a text of their own fall back to the number itself. EDOM is a real error code,
// 33 on Linux, that has no text here; zero and negative values take the same path.
TEST(SystemErrorText, RussianReasonOrTheNumber) {
    const std::pair<int, const char*> cases[] = {
        {ENOENT, "файл не найден"},
        {EACCES, "доступ запрещён"},
        {ENOEXEC, "файл не является программой, которую можно запустить"},
        {EISDIR, "это папка, а не файл"},
        {ENOMEM, "недостаточно памяти"},
        {E2BIG, "слишком длинный список аргументов или окружение"},
        {ELOOP, "слишком много уровней символических ссылок"},
        {ENAMETOOLONG, "слишком длинное имя файла"},
        {ETXTBSY, "файл программы открыт для записи другим процессом"},
        {EDOM, "системная ошибка 33"},
        {0, "системная ошибка 0"},
        {-4, "системная ошибка -4"},
    };
    for (auto [err, text] : cases) EXPECT_EQ(systemErrorText(err), text) << err;
}

}  // namespace
