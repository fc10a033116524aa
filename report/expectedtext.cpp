// SPDX-License-Identifier: GPL-3.0-or-later
#include "expectedtext.h"

#include <cmath>

#include "percent.h"
#include "realtext.h"
#include "reportlines.h"
#include "measures/outcomes.h"

namespace airduel {

namespace {

// A missing score is shown as a dash, so it can't be taken for a score of 0.00, which means an
// exact match.
std::string scoreText(const std::optional<double>& z, const std::string& decimal) {
    return z ? fixedText(*z, 2, decimal) : "—";
}

// The fifth share's label in a line of shares: "; не засчитано".
std::string notCounted() { return std::string("; ") + translated("не засчитано"); }

}  // namespace

// For example, 26 hits in 100 trials with 20 expected: p = 0.2, the variance is 100 * 0.2 * 0.8 =
// 16, and the score is (26 - 20) / 4 = 1.5.
std::optional<double> standardScore(std::int64_t count, std::int32_t trials, long double expected) {
    if (trials <= 0) return std::nullopt;
    const long double n = trials;
    const long double p = expected / n;
    const long double variance = n * p * (1 - p);
    // Written as a negation so that NaN is refused too, along with the zero variance of p = 0 or 1
    // and the negative one that rounding gives when p lands just outside that range.
    if (!(variance > 0)) return std::nullopt;
    return static_cast<double>((static_cast<long double>(count) - expected) / std::sqrt(variance));
}

std::string expectedPercentText(long double percent, const std::string& decimal) {
    std::string text = fixedText(static_cast<double>(percent), 3, decimal);
    // Only a text that rounds to zero loses its minus: -0.0001 becomes "0.000", while -0.002 keeps
    // its sign and stays visible.
    if (text == "-0" + decimal + "000") text.erase(0, 1);  // a rounding crumb below zero
    return text;
}

std::string openSequenceText(std::int32_t missile) {
    return substitute(translated("последовательность времен поражения ракеты батареи № %1 не повторилась за %2 попаданий"),
                      {std::to_string(missile), std::to_string(TrialExpectation::kOrbitBound)});
}

// Without counts the result is exactly two lines, the header and the reason. expectationLine takes
// the last one, so the reason must stay at the end.
std::vector<std::string> exactReportLines(const SeriesExpectation& e, const std::string& decimal) {
    std::vector<std::string> lines{headerLine(e.trials)};
    if (!e.counts) {
        if (e.canFail) {
            lines.push_back(substitute(translated("Расчет может прерваться ошибкой: вероятность к концу серии %1%%"),
                                       {expectedPercentText(e.faultProbability * 100, decimal)}));
        } else {
            // No counts and no possible fault leaves one cause: a missile's sequence of hit times
            // that did not close, named by openSequence.
            lines.push_back(substitute(translated("Точные доли не определены: %1"), {openSequenceText(e.openSequence)}));
        }
        return lines;
    }
    const auto counts = expectedOrder(*e.counts);
    for (std::size_t i = 0; i < kExpectedOrder.size(); ++i) {
        // Only the first four outcomes are numbered; the fifth, the trials counted nowhere, has no
        // number, as in the one-line forms below.
        const std::string label = i < 4 ? std::to_string(i + 1) + ". " : std::string();
        lines.push_back(label + outcomeCaption(kExpectedOrder[i]) + ": " +
                        (e.trials > 0 ? expectedPercentText(expectedPercent(counts[i], e.trials), decimal) : "—") + "%");
    }
    return lines;
}

std::string expectationLine(const SeriesExpectation& e, const OutcomeTally& tally, const std::string& decimal) {
    // Takes the reason line from exactReportLines and drops its header, since this line goes under
    // a report that has its own.
    if (!e.counts) return exactReportLines(e, decimal).back();
    const auto expected = expectedOrder(*e.counts);
    // countedOrder and expectedOrder both follow kExpectedOrder, so index i is the same outcome in
    // the estimate and in the exact counts, and the score compares like with like.
    const auto counted = countedOrder(tally, e.trials);
    std::string line = translated("Точно:");
    for (std::size_t i = 0; i < kExpectedOrder.size(); ++i) {
        line += i < 4 ? " " + std::to_string(i + 1) + ")" : notCounted();
        line += " " + expectedPercentText(expectedPercent(expected[i], e.trials), decimal) + "% (z " +
                scoreText(standardScore(counted[i], e.trials, expected[i]), decimal) + ")";
    }
    return line;
}

std::string scoreNote() {
    return translated("z — оценка минус точное значение, в стандартных ошибках; |z| > 3 случайно маловероятно");
}

std::string exactSharesText(const SeriesExpectation& e, const std::string& decimal) {
    // Zero trials are handled here as well, because the shares below are counts divided by the
    // trials. Such a series reads as undefined unless it can fault.
    if (!e.counts || e.trials <= 0) {
        return e.canFail ? substitute(translated("ошибка возможна с вероятностью %1%%"),
                                      {expectedPercentText(e.faultProbability * 100, decimal)})
                         : std::string(translated("не определено"));
    }
    const auto c = expectedOrder(*e.counts);
    std::string text;
    for (std::size_t i = 0; i < kExpectedOrder.size(); ++i) {
        // The first share has no leading space, so the text can stand alone; expectationLine and
        // longRunLine always put one, as their shares follow a heading.
        text += i < 4 ? (i ? " " : "") + std::to_string(i + 1) + ")" : notCounted();
        text += " " + expectedPercentText(expectedPercent(c[i], e.trials), decimal) + "%";
    }
    return text;
}

// openSequence 0 means no missile was given, and the line then says only that the limit is
// unknown. The number is ignored when shares are present.
std::string longRunLine(const std::optional<ExpectedCounts>& shares, const std::string& decimal, std::int32_t openSequence) {
    if (!shares && openSequence > 0)
        return substitute(translated("В пределе: не определено: %1"), {openSequenceText(openSequence)});
    if (!shares) return translated("В пределе: не определено");
    const auto s = expectedOrder(*shares);
    std::string line = translated("В пределе:");
    for (std::size_t i = 0; i < kExpectedOrder.size(); ++i) {
        line += i < 4 ? " " + std::to_string(i + 1) + ")" : notCounted();
        // These are fractions of one, not counts in a series, so they are multiplied by 100 rather
        // than divided by a number of trials.
        line += " " + expectedPercentText(s[i] * 100, decimal) + "%";
    }
    return line;
}

std::string exactCsvHeader() { return "series,trials,outcome,expectedCount,expectedPercent,faultProbability\n"; }

std::string exactCsvRows(int seriesIndex, const SeriesExpectation& e) {
    std::string out;
    for (std::size_t i = 0; i < kExpectedOrder.size(); ++i) {
        out += std::to_string(seriesIndex) + ',' + std::to_string(e.trials) + ',' + outcomeText(kExpectedOrder[i]).id + ',';
        // Unknown values leave both fields empty but keep their commas, so a row reads
        // "0,100,id,,,p" and still has the header's six columns. The fault probability is written
        // either way.
        if (e.counts && e.trials > 0) {
            const long double c = expectedOrder(*e.counts)[i];
            out += realText(static_cast<double>(c)) + ',' + realText(static_cast<double>(expectedPercent(c, e.trials)));
        } else {
            out += ',';
        }
        out += ',' + realText(static_cast<double>(e.faultProbability)) + '\n';
    }
    return out;
}

std::string longRunCsvRows(const std::optional<ExpectedCounts>& shares) {
    std::string out;
    for (std::size_t i = 0; i < kExpectedOrder.size(); ++i) {
        // The rows share exactCsvHeader's columns: "longRun" stands in the series column, and
        // trials, expectedCount and faultProbability stay empty, as a limit has none of them.
        // Unknown shares leave the percent empty too.
        out += std::string("longRun,,") + outcomeText(kExpectedOrder[i]).id + ",,";
        if (shares) out += realText(static_cast<double>(expectedOrder(*shares)[i] * 100));
        out += ",\n";
    }
    return out;
}

std::string bothCsvHeader() {
    return "series,trials,outcome,count,percent,ci95low,ci95high,expectedCount,expectedPercent,z,faultProbability\n";
}

std::string bothCsvRows(int seriesIndex, const OutcomeTally& tally, const SeriesExpectation& e) {
    std::string out;
    const auto counted = countedOrder(tally, e.trials);
    // Runs over the five outcomes of kExpectedOrder, not the four of csvRows, so the trials
    // counted nowhere get a row with an interval of their own.
    for (std::size_t i = 0; i < kExpectedOrder.size(); ++i) {
        const auto count = static_cast<std::int32_t>(counted[i]);
        const Interval w = wilson95(count, e.trials);
        out += std::to_string(seriesIndex) + ',' + std::to_string(e.trials) + ',' + outcomeText(kExpectedOrder[i]).id +
               ',' + std::to_string(count) + ',' + realText(percentValue(count, e.trials)) + ',' + realText(w.low) +
               ',' + realText(w.high) + ',';
        if (e.counts) {
            const long double c = expectedOrder(*e.counts)[i];
            const auto z = standardScore(counted[i], e.trials, c);
            // The score is missing where the exact share is 0 or 100 %; its field is then empty
            // while the comma before it stays.
            out += realText(static_cast<double>(c)) + ',' + realText(static_cast<double>(expectedPercent(c, e.trials))) +
                   ',' + (z ? realText(*z) : "");
        } else {
            // Two commas here and one before the fault probability leave expectedCount,
            // expectedPercent and z empty, keeping eleven columns.
            out += ",,";
        }
        out += ',' + realText(static_cast<double>(e.faultProbability)) + '\n';
    }
    return out;
}

}  // namespace airduel
