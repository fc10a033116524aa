// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyoutput.h"

#include <nlohmann/json.hpp>

#include "language/language.h"
#include "report/outcomes.h"
#include "report/expectedtext.h"
#include "report/percent.h"
#include "report/studytable.h"
#include "scenariotext/fieldnames.h"

namespace airduel {

namespace {

using nlohmann::ordered_json;

std::string variedText(const Study& study, const PointResult& p) {
    std::string text;
    const auto values = study.pointValues(p.index);
    for (std::size_t k = 0; k < values.size(); ++k) {
        text += k ? " " : "";
        text += std::string(kFieldNames[static_cast<std::size_t>(study.vary[k].field)]) + "=" + std::to_string(values[k]);
    }
    return text;
}

void addExpected(ordered_json& j, const Study& study, const PointResult& p);

ordered_json pointJson(const Study& study, const PointResult& p) {
    ordered_json j = {{"index", p.index}, {"inputs", study.pointScenario(p.index).values()}};
    if (p.failed) {
        j["error"] = pointError(p);
        return j;
    }
    if (study.method == ShareMethod::Exact) {
        addExpected(j, study, p);
        return j;
    }
    ordered_json counts = ordered_json::object(), percent = ordered_json::object(), ci = ordered_json::object();
    const auto c = reportOrder(p.tally);
    for (std::size_t i = 0; i < 4; ++i) {
        const char* id = outcomeText(kReportOrder[i]).id;
        counts[id] = c[i];
        percent[id] = percentValue(c[i], study.trials);
        const Interval w = wilson95(c[i], study.trials);
        ci[id] = {w.low, w.high};
    }
    j["counts"] = counts;
    j["percent"] = percent;
    j["ci95"] = ci;
    if (p.expected) addExpected(j, study, p);
    return j;
}

// The exact members of a point: its expectation (null where its series can fault), the
// fault probability and, beside trials, each estimate's score.
void addExpected(ordered_json& j, const Study& study, const PointResult& p) {
    const SeriesExpectation& e = *p.expected;
    if (e.counts) {
        ordered_json counts = ordered_json::object(), percent = ordered_json::object();
        const auto c = expectedOrder(*e.counts);
        for (std::size_t i = 0; i < kExpectedOrder.size(); ++i) {
            const char* id = outcomeText(kExpectedOrder[i]).id;
            counts[id] = static_cast<double>(c[i]);
            percent[id] = static_cast<double>(expectedPercent(c[i], study.trials));
        }
        j["expected"] = {{"counts", counts}, {"percent", percent}};
    } else {
        j["expected"] = nullptr;
    }
    j["faultProbability"] = static_cast<double>(e.faultProbability);
    if (study.method != ShareMethod::Both) return;
    ordered_json z = ordered_json::object();
    const auto tally = countedOrder(p.tally, study.trials);
    for (std::size_t i = 0; i < kExpectedOrder.size(); ++i) {
        const auto score = e.counts ? standardScore(tally[i], study.trials, expectedOrder(*e.counts)[i]) : std::nullopt;
        z[outcomeText(kExpectedOrder[i]).id] = score ? ordered_json(*score) : ordered_json(nullptr);
    }
    j["z"] = z;
}

}  // namespace

std::string StudyWriter::head() const {
    switch (format_) {
        case StudyFormat::Text: return "";
        case StudyFormat::Csv: return studyCsvHeader(study_);
        case StudyFormat::Json: break;
    }
    ordered_json vary = ordered_json::array();
    for (const VariedInput& v : study_.vary)
        vary.push_back({{"field", kFieldNames[static_cast<std::size_t>(v.field)]}, {"values", v.values}});
    std::string head = "{";
    if (study_.method != ShareMethod::Exact) head += "\"seed\":" + std::to_string(study_.seed) + ",";
    if (study_.method != ShareMethod::Trials)
        head += std::string("\"method\":\"") + (study_.method == ShareMethod::Exact ? "exact" : "both") + "\",";
    return head + "\"inputs\":" + ordered_json(study_.base.values()).dump() +
           ",\"trials\":" + std::to_string(study_.trials) + ",\"vary\":" + vary.dump() + ",\"points\":[";
}

std::string StudyWriter::point(const PointResult& p) {
    switch (format_) {
        case StudyFormat::Csv: return studyCsvRow(study_, p);
        case StudyFormat::Json: {
            // A point's error text must never cost the document: a byte that is not UTF-8
            // is replaced rather than thrown on.
            std::string text =
                (first_ ? "" : ",") + pointJson(study_, p).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
            first_ = false;
            return text;
        }
        case StudyFormat::Text: break;
    }
    std::string line = "[" + std::to_string(p.index) + "] " + variedText(study_, p) + ":";
    if (p.failed) return line + " " + pointError(p) + "\n";
    if (study_.method == ShareMethod::Exact) return line + " " + exactSharesText(*p.expected, decimal_) + "\n";
    const auto c = reportOrder(p.tally);
    for (std::size_t i = 0; i < 4; ++i)
        line += " " + std::to_string(i + 1) + ") " + percentText(c[i], study_.trials, decimal_) + "%";
    if (p.expected) line += std::string("; ") + translated("точно:") + " " + exactSharesText(*p.expected, decimal_);
    return line + "\n";
}

std::string StudyWriter::tail(bool stopped) const {
    if (format_ != StudyFormat::Json) return "";
    return stopped ? "],\"stopped\":true}\n" : "]}\n";
}

}  // namespace airduel
