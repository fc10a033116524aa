// SPDX-License-Identifier: GPL-3.0-or-later
#include "studytable.h"


#include "errortext.h"
#include "expectedtext.h"
#include "outcomes.h"
#include "percent.h"
#include "realtext.h"
#include "scenariotext/fieldnames.h"

namespace airduel {

namespace {

// RFC 4180: a field with a comma, a quote or a line break is quoted, quotes doubled.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string pointError(const PointResult& point) { return errorBoxText(point.error); }

std::string studyCsvHeader(const Study& study) {
    std::string h = "index";
    for (const VariedInput& v : study.vary) h += std::string(",") + kFieldNames[static_cast<std::size_t>(v.field)];
    h += ",trials";
    if (study.method != ShareMethod::Exact) {
        for (Outcome o : kReportOrder) h += std::string(",") + outcomeText(o).id;
        for (Outcome o : kReportOrder) h += std::string(",") + outcomeText(o).id + "Percent";
        for (Outcome o : kReportOrder) h += std::string(",") + outcomeText(o).id + "Low," + outcomeText(o).id + "High";
    }
    if (study.method != ShareMethod::Trials) {
        for (Outcome o : kExpectedOrder) h += std::string(",") + outcomeText(o).id + "Expected";
        for (Outcome o : kExpectedOrder) h += std::string(",") + outcomeText(o).id + "ExpectedPercent";
        if (study.method == ShareMethod::Both)
            for (Outcome o : kExpectedOrder) h += std::string(",") + outcomeText(o).id + "Z";
        h += ",faultProbability";
    }
    return h + ",error\n";
}

namespace {

// The trials' columns of a point: counts, shares and interval bounds, empty for a failed one.
std::string trialColumns(const Study& study, const PointResult& point) {
    if (point.failed) return std::string(16, ',');
    std::string cells;
    const auto counts = reportOrder(point.tally);
    for (std::int32_t c : counts) cells += "," + std::to_string(c);
    for (std::int32_t c : counts) cells += "," + realText(percentValue(c, study.trials));
    for (std::int32_t c : counts) {
        const Interval w = wilson95(c, study.trials);
        cells += "," + realText(w.low) + "," + realText(w.high);
    }
    return cells;
}

// The exact columns of a point: expected counts and shares (empty where the series can
// fault), with both the estimates' scores, then the fault probability.
std::string expectedColumns(const Study& study, const PointResult& point) {
    std::string cells;
    const SeriesExpectation* e = point.expected ? &*point.expected : nullptr;
    const bool counted = e && e->counts;
    const auto expected = counted ? expectedOrder(*e->counts) : std::array<long double, 5>{};
    for (long double c : expected) cells += "," + (counted ? realText(static_cast<double>(c)) : std::string());
    for (long double c : expected)
        cells += "," + (counted ? realText(static_cast<double>(expectedPercent(c, study.trials))) : std::string());
    if (study.method == ShareMethod::Both) {
        const auto tally = countedOrder(point.tally, study.trials);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto z = counted && !point.failed ? standardScore(tally[i], study.trials, expected[i]) : std::nullopt;
            cells += "," + (z ? realText(*z) : std::string());
        }
    }
    return cells + "," + (e ? realText(static_cast<double>(e->faultProbability)) : std::string());
}

}  // namespace

std::string studyCsvRow(const Study& study, const PointResult& point) {
    std::string row = std::to_string(point.index);
    for (std::int32_t v : study.pointValues(point.index)) row += "," + std::to_string(v);
    row += "," + std::to_string(study.trials);
    if (study.method != ShareMethod::Exact) row += trialColumns(study, point);
    if (study.method != ShareMethod::Trials) row += expectedColumns(study, point);
    return row + "," + (point.failed ? csvField(pointError(point)) : "") + "\n";
}

}  // namespace airduel
