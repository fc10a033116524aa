// SPDX-License-Identifier: GPL-3.0-or-later
#include "studytable.h"

#include <array>
#include <span>

#include "errortext.h"
#include "expectedtext.h"
#include "percent.h"
#include "realtext.h"
#include "measures/measures.h"
#include "measures/outcomes.h"
#include "scenariotext/fieldnames.h"

namespace airduel {

namespace {

// The trials' measures written after the four outcomes: none, then the sums.
constexpr auto kCountedApart = std::span(kOutputOrder).subspan<kReportOrder.size()>();

}  // namespace

std::string csvField(const std::string& text) {
    // Most fields pass through untouched; only these four characters would break a row apart.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote is written twice, so a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string pointError(const PointResult& point) { return errorBoxText(point.error); }

// Must name the columns in the order studyCsvRow writes them, under the same conditions on the
// method and goal. A change to one side without the other shifts cells under wrong names.
std::string studyCsvHeader(const Study& study, bool goal) {
    std::string h = "index";
    for (const VariedInput& v : study.vary) h += std::string(",") + kFieldNames[static_cast<std::size_t>(v.field)];
    h += ",trials";
    if (study.method != ShareMethod::Exact) {
        for (Outcome o : kReportOrder) h += std::string(",") + outcomeText(o).id;
        for (Outcome o : kReportOrder) h += std::string(",") + outcomeText(o).id + "Percent";
        // Bounds go in pairs, low and high of one outcome together, while counts and percentages
        // form blocks of their own.
        for (Outcome o : kReportOrder) h += std::string(",") + outcomeText(o).id + "Low," + outcomeText(o).id + "High";
        // The trials counted nowhere and the four sums, each from its own count.
        for (Measure m : kCountedApart) h += std::string(",") + measureText(m).id;
        for (Measure m : kCountedApart) h += std::string(",") + measureText(m).id + "Percent";
        for (Measure m : kCountedApart) h += std::string(",") + measureText(m).id + "Low," + measureText(m).id + "High";
    }
    if (study.method != ShareMethod::Trials) {
        for (Outcome o : kExpectedOrder) h += std::string(",") + outcomeText(o).id + "Expected";
        for (Outcome o : kExpectedOrder) h += std::string(",") + outcomeText(o).id + "ExpectedPercent";
        // A score sets the trials' count against the expected one, so it has a column only when
        // both methods ran.
        if (study.method == ShareMethod::Both)
            for (Outcome o : kExpectedOrder) h += std::string(",") + outcomeText(o).id + "Z";
        for (Measure m : kSums) h += std::string(",") + measureText(m).id + "Expected";
        for (Measure m : kSums) h += std::string(",") + measureText(m).id + "ExpectedPercent";
        if (study.method == ShareMethod::Both)
            for (Measure m : kSums) h += std::string(",") + measureText(m).id + "Z";
        h += ",faultProbability";
    }
    if (goal) h += ",goal";
    return h + ",error\n";
}

namespace {

// The trials' columns of a point: counts, shares and interval bounds, empty for a failed one.
std::string trialColumns(const Study& study, const PointResult& point) {
    // Commas alone keep later columns in place: four outcomes take 4 counts, 4 percentages and 8
    // bounds, 16 cells, and each further measure takes 4. A new column above must be added to this
    // number.
    if (point.failed) return std::string(16 + 4 * kCountedApart.size(), ',');
    std::string cells;
    // Generic because it runs twice, over the tally's 32-bit counters and over the 64-bit counts
    // of the other measures.
    const auto shares = [&](const auto& counts) {
        for (auto c : counts) cells += "," + std::to_string(c);
        // The narrowing relies on a count never exceeding the trials, themselves a 32-bit number.
        for (auto c : counts) cells += "," + realText(percentValue(static_cast<std::int32_t>(c), study.trials));
        for (auto c : counts) {
            const Interval w = wilson95(static_cast<std::int32_t>(c), study.trials);
            cells += "," + realText(w.low) + "," + realText(w.high);
        }
    };
    shares(reportOrder(point.tally));
    std::array<std::int64_t, kCountedApart.size()> apart{};
    // Each sum is counted first and gets its interval from that count, as bounds of separate
    // outcomes cannot simply be added.
    for (std::size_t i = 0; i < apart.size(); ++i) apart[i] = measureCount(kCountedApart[i], point.tally, study.trials);
    shares(apart);
    return cells;
}

// The exact columns of a point: expected counts and shares (empty where the series can
// fault), with both the estimates' scores, then the fault probability.
std::string expectedColumns(const Study& study, const PointResult& point) {
    std::string cells;
    const SeriesExpectation* e = point.expected ? &*point.expected : nullptr;
    // Two things can be absent: the whole expectation, or only its counts. The fault probability
    // needs just the first.
    const bool counted = e && e->counts;
    // The zeros are placeholders that keep the loops at full length; `counted` makes them print as
    // empty cells, not as 0.
    const auto expected = counted ? expectedOrder(*e->counts) : std::array<long double, 5>{};
    for (long double c : expected) cells += "," + (counted ? realText(static_cast<double>(c)) : std::string());
    for (long double c : expected)
        cells += "," + (counted ? realText(static_cast<double>(expectedPercent(c, study.trials))) : std::string());
    if (study.method == ShareMethod::Both) {
        const auto tally = countedOrder(point.tally, study.trials);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Empty without expected counts, for a failed point, or when standardScore itself
            // gives none. A failed point can still show its expected values.
            const auto z = counted && !point.failed ? standardScore(tally[i], study.trials, expected[i]) : std::nullopt;
            cells += "," + (z ? realText(*z) : std::string());
        }
    }
    std::array<long double, kSums.size()> sums{};
    // Sums are added from unrounded expected counts, not from the printed cells.
    if (counted)
        for (std::size_t i = 0; i < sums.size(); ++i) sums[i] = measureExpected(kSums[i], *e->counts);
    for (long double c : sums) cells += "," + (counted ? realText(static_cast<double>(c)) : std::string());
    for (long double c : sums)
        cells += "," + (counted ? realText(static_cast<double>(expectedPercent(c, study.trials))) : std::string());
    if (study.method == ShareMethod::Both) {
        for (std::size_t i = 0; i < sums.size(); ++i) {
            const auto z = counted && !point.failed
                               ? standardScore(measureCount(kSums[i], point.tally, study.trials), study.trials, sums[i])
                               : std::nullopt;
            cells += "," + (z ? realText(*z) : std::string());
        }
    }
    // Written even when the counts are empty, which is where it explains the gap.
    return cells + "," + (e ? realText(static_cast<double>(e->faultProbability)) : std::string());
}

}  // namespace

// The varied values follow the index in the order of `study.vary`, as in the header. Pass `goal`
// exactly when the header was made with its goal column; an empty optional writes no cell, not an
// empty one.
std::string studyCsvRow(const Study& study, const PointResult& point, std::optional<bool> goal) {
    std::string row = std::to_string(point.index);
    for (std::int32_t v : study.pointValues(point.index)) row += "," + std::to_string(v);
    row += "," + std::to_string(study.trials);
    if (study.method != ShareMethod::Exact) row += trialColumns(study, point);
    if (study.method != ShareMethod::Trials) row += expectedColumns(study, point);
    if (goal) row += *goal ? ",true" : ",false";
    // The error cell is present in each row, empty on success. It is quoted because a message may
    // hold commas or line breaks.
    return row + "," + (point.failed ? csvField(pointError(point)) : "") + "\n";
}

}  // namespace airduel
