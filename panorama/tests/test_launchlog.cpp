// SPDX-License-Identifier: GPL-3.0-or-later
// The launch log as the viewer shows it, without a display: figures rounded for a reader,
// the same lines in full for their tooltips, and the rounding itself.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "panorama/launchlog.h"
#include "tests/scripted.h"

using namespace airduel;
using namespace airduel::panorama;

namespace {

// Checks log text against literal strings, character by character. Each trial is recorded from
// prescribed draws or from a scenario that fails at once, wrapped in a Timeline and turned into
// lines by launchLog, and each line carries a short and a full wording. The two rounding functions
// are first tested alone on a table, because the short wordings depend on them. A last test ties
// the number of decimals in a time to the length of the replay that it belongs to.
const Scenario kInitial{200, 2, 3, 1000, 10, 3, 1400};

// Records a trial whose random numbers are the given draws, taken in order: the battery's launches
// use them first, then the aircraft's. With 0.99, 0.99, 0.99, 0.5 the battery misses twice, the
// aircraft misses once and then hits, since 0.5 is below its probability of 0.6.
TrialRecord scripted(const Scenario& s, std::vector<double> draws, std::uint64_t seed = 0) {
    airduel::testing::ScriptedSource source(std::move(draws));
    TrialRecord r = recordTrial(s, source);
    // The draws are fixed, so the seed has no effect on the trial; it is set only so that the
    // log's first line has a number to print.
    r.seed = seed;
    return r;
}

// One value with one count, read in two ways: 791.666… with 4 gives 791.6667 to four decimals but
// 791.7 to four digits.
struct RoundingCase {
    double value;
    int places;  // decimals for roundedText, digits for significantText
    const char* rounded;
    const char* significant;
};

const double kInf = std::numeric_limits<double>::infinity();

// The rows fix these rules: trailing zeros go, so 4.00 prints as 4; a negative value that rounds
// to zero loses its sign; digits before the point are kept even when the count is smaller, so
// 717.0012 with 0 stays 717; very large values switch to an exponent with four digits whatever the
// count. A tiny value such as 1.5e-9 vanishes in decimals but survives in significant digits.
const RoundingCase kRounding[] = {
    {0, 2, "0", "0"},
    {-0.0, 2, "0", "0"},
    {12, 2, "12", "12"},
    {4.001394049712556, 2, "4", "4"},
    {4.001394049712556, 4, "4.0014", "4.001"},
    {0.001394049712556, 3, "0.001", "0.00139"},
    {-0.0009707391485230897, 2, "0", "-0.00097"},  // "-0.00" reads as 0
    {-0.0009707391485230897, 4, "-0.001", "-0.0009707"},
    {791.6666666666666, 4, "791.6667", "791.7"},
    {717.0012, 0, "717", "717"},
    {999.96, 1, "1000", "1000"},  // the rounding carries into a new digit
    {1030, 4, "1030", "1030"},
    {2147483647, 0, "2.147e9", "2.147e9"},
    {-4.611686018427388e18, 0, "-4.612e18", "-4.612e18"},
    {1.5e-9, 2, "0", "1.5e-9"},
    {kInf, 2, "inf", "inf"},
    {-kInf, 2, "-inf", "-inf"},
};

TEST(LaunchLog, RoundsForAReader) {
    for (const RoundingCase& c : kRounding) {
        // Adds the value to a failure message, since the loop runs on after a failed row and the
        // expectations look the same for each.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(roundedText(c.value, c.places), c.rounded);
        EXPECT_EQ(significantText(c.value, c.places), c.significant);
    }
}

// A recorded trial with the whole log expected from it; in each line the shown wording comes first
// and the full one second.
struct LogCase {
    const char* name;
    TrialRecord record;
    std::vector<LogLine> lines;
};

std::vector<LogCase> logCases() {
    // Launches are listed by side, not by time: the battery's launch at 10 stands above the
    // aircraft's at 2. Speeds are shown to four digits (791.67 as 791.7) and times to hundredths
    // (11.0526… as 11.05). A hit time before the launch keeps significant digits, -0.0009707,
    // because hundredths would show 0; the outcome line does round the same time to 0.
    return {
        // Both battery missiles miss; the aircraft's second hits 0.0014 after its launch.
        {"a hit just after its launch",
         scripted(kInitial, {0.99, 0.99, 0.99, 0.5}, 7),
         {{"Зерно: 7", "Зерно: 7"},
          {"Момент разворота самолета: 6", "Момент разворота самолета: 6"},
          {"Предел стрельбы ЗРУ по времени: 12", "Предел стрельбы ЗРУ по времени: 12"},
          {"ЗРУ, ракета 1: пуск в 0 (такт 0), дальность 1400, скорость 1030, вероятность 0.7, жребий 0.99 — "
           "промах, полет до 1.36",
           "ЗРУ, ракета 1: пуск в 0 (такт 0), дальность 1400, скорость 1030, вероятность 0.7, жребий 0.99 — "
           "промах, полет до 1.3592233009708738"},
          {"ЗРУ, ракета 2: пуск в 10 (такт 10), дальность 1000, скорость 950, вероятность 0.7, жребий 0.99 — "
           "промах, полет до 11.05",
           "ЗРУ, ракета 2: пуск в 10 (такт 10), дальность 1000, скорость 950, вероятность 0.7, жребий 0.99 — "
           "промах, полет до 11.052631578947368"},
          {"Самолет, ракета 1: пуск в 2 (такт 2), дальность 1000, скорость 791.7, вероятность 0.6, жребий 0.99 — "
           "промах, полет до 3.26",
           "Самолет, ракета 1: пуск в 2 (такт 2), дальность 1000, скорость 791.67, вероятность 0.6, "
           "жребий 0.99 — промах, полет до 3.263152576199679"},
          {"Самолет, ракета 2: пуск в 4 (такт 4), дальность 600, скорость 717, вероятность 0.6, жребий 0.5 — "
           "поражение в 4 (полет 0.00139)",
           "Самолет, ракета 2: пуск в 4 (такт 4), дальность 600, скорость 717.0012, вероятность 0.6, жребий 0.5 — "
           "поражение в 4.001394049712556 (полет 0.001394049712556189)"},
          {"Исход: Исход не засчитан (сравнены времена поражения: ракетой самолета 4, ракетой ЗРУ 0)",
           "Исход: Исход не засчитан (сравнены времена поражения: ракетой самолета 4.001394049712556, ракетой ЗРУ 0)"}}},
        // The battery's first missile hits with a hit time just before its launch.
        {"a hit time before the launch",
         scripted(kInitial, {0.5, 0.5}),
         {{"Зерно: 0", "Зерно: 0"},
          {"Момент разворота самолета: 6", "Момент разворота самолета: 6"},
          {"Предел стрельбы ЗРУ по времени: 12", "Предел стрельбы ЗРУ по времени: 12"},
          {"ЗРУ, ракета 1: пуск в 0 (такт 0), дальность 1400, скорость 1030, вероятность 0.7, жребий 0.5 — "
           "поражение сразу при пуске: формула модели дает время поражения -0.0009707, раньше пуска, и поражение "
           "засчитывается в момент пуска",
           "ЗРУ, ракета 1: пуск в 0 (такт 0), дальность 1400, скорость 1030, вероятность 0.7, жребий 0.5 — "
           "поражение сразу при пуске: формула модели дает время поражения -0.0009707391485230897, раньше пуска, и "
           "поражение засчитывается в момент пуска"},
          {"Самолет, ракета 1: пуск в 2 (такт 2), дальность 1000, скорость 791.7, вероятность 0.6, жребий 0.5 — "
           "поражение в 2 (полет 0.00126)",
           "Самолет, ракета 1: пуск в 2 (такт 2), дальность 1000, скорость 791.67, вероятность 0.6, "
           "жребий 0.5 — поражение в 2.00126283354591 (полет 0.0012628335459101692)"},
          {"Исход: Обе стороны гибнут (сравнены времена поражения: ракетой самолета 2, ракетой ЗРУ 0)",
           "Исход: Обе стороны гибнут (сравнены времена поражения: ракетой самолета 2.00126283354591, ракетой ЗРУ "
           "-0.0009707391485230897)"}}},
        // An error of the core before any launch: no times, the error closes the log.
        {"an error before any launch",
         recordTrial(Scenario{0, 2, 3, 1000, 10, 3, 1400}, 5),
         {{"Зерно: 5", "Зерно: 5"},
          {"Испытание прервано: Floating point division by zero", "Испытание прервано: Floating point division by zero"}}},
    };
}

TEST(LaunchLog, EveryLineRoundedAndInFull) {
    for (const LogCase& c : logCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<LogLine> lines = launchLog(Timeline(c.record));
        // Must stop the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].shown, c.lines[i].shown) << "line " << i;
            EXPECT_EQ(lines[i].full, c.lines[i].full) << "line " << i;
        }
    }
}

// The same time, 1.3592233009708738, is printed as 1.36 in a short replay and as 1.4 in a long
// one, so the text depends on the timeline as well as on the value.
TEST(LaunchLog, TimesToTheReplaysScale) {
    // A replay of 12 time units: hundredths; of hundreds of units: tenths.
    const Timeline shortOne(scripted(kInitial, {0.99, 0.99, 0.99, 0.5}));
    EXPECT_EQ(replayTimeText(shortOne, 4.001394049712556), "4");
    EXPECT_EQ(replayTimeText(shortOne, 1.3592233009708738), "1.36");
    // At speed 1 the aircraft needs 400 time units to close from 1400 to its firing range of 1000,
    // which stretches the replay into the hundreds.
    const Timeline longOne(recordTrial(Scenario{1, 2, 3, 1000, 10, 3, 1400}, 1));
    // Confirms that the span lies from 100 up to 1000, without which the expected tenths would say
    // nothing about that scale.
    ASSERT_GE(longOne.end() - longOne.start(), 100);
    ASSERT_LT(longOne.end() - longOne.start(), 1000);
    EXPECT_EQ(replayTimeText(longOne, 1.3592233009708738), "1.4");
}

}  // namespace
