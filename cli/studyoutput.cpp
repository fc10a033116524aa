// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyoutput.h"

#include <nlohmann/json.hpp>

#include "language/language.h"
#include "measures/measures.h"
#include "measures/methods.h"
#include "measures/outcomes.h"
#include "report/expectedtext.h"
#include "report/percent.h"
#include "report/studytable.h"
#include "scenariotext/fieldnames.h"

namespace airduel {

namespace {

using nlohmann::ordered_json;

std::string variedText(const Study& study, const PointResult& p) {
    std::string text;
    // The values are worked out again from the point's index; values[k] belongs to study.vary[k],
    // so two varied inputs give "name=value name=value" in the order of --vary.
    const auto values = study.pointValues(p.index);
    for (std::size_t k = 0; k < values.size(); ++k) {
        text += k ? " " : "";
        text += std::string(kFieldNames[static_cast<std::size_t>(study.vary[k].field)]) + "=" + std::to_string(values[k]);
    }
    return text;
}

// Declared ahead because pointJson calls it before its definition.
void addExpected(ordered_json& j, const Study& study, const PointResult& p);

ordered_json pointJson(const Study& study, const PointResult& p) {
    ordered_json j = {{"index", p.index}, {"inputs", study.pointScenario(p.index).values()}};
    // A failed point ends here with its index, inputs and error; neither its tally nor its
    // expectation is read.
    if (p.failed) {
        j["error"] = pointError(p);
        return j;
    }
    // Exact points carry no counts from trials, so "counts", "percent" and "ci95" are left out
    // instead of being filled from the tally.
    if (study.method == ShareMethod::Exact) {
        addExpected(j, study, p);
        return j;
    }
    // The four outcomes, the trials counted nowhere and the four sums, each from its own count.
    ordered_json counts = ordered_json::object(), percent = ordered_json::object(), ci = ordered_json::object();
    for (Measure m : kOutputOrder) {
        const char* id = measureText(m).id;
        const auto c = static_cast<std::int32_t>(measureCount(m, p.tally, study.trials));
        counts[id] = c;
        percent[id] = percentValue(c, study.trials);
        // The Wilson interval keeps a width even at the ends: 0 of 100 trials still has an upper
        // bound of about 3.7 percent.
        const Interval w = wilson95(c, study.trials);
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
    // Dereferenced without a test: the caller must pass a point that has an expectation. pointJson
    // tests for one beside trials and relies on it for exact points that did not fail.
    const SeriesExpectation& e = *p.expected;
    if (e.counts) {
        ordered_json counts = ordered_json::object(), percent = ordered_json::object();
        for (Measure m : kOutputOrder) {
            const char* id = measureText(m).id;
            const long double c = measureExpected(m, *e.counts);
            counts[id] = static_cast<double>(c);
            // The percentage is taken from the long double count, and each result is narrowed to
            // double just for JSON, so the rounding of one does not enter the other.
            percent[id] = static_cast<double>(expectedPercent(c, study.trials));
        }
        j["expected"] = {{"counts", counts}, {"percent", percent}};
    } else {
        // Without counts the fault probability below is still written, which tells a reader why
        // the expectation is null.
        j["expected"] = nullptr;
    }
    j["faultProbability"] = static_cast<double>(e.faultProbability);
    // The score compares counted trials with the expectation, so it needs both; exact points stop
    // here.
    if (study.method != ShareMethod::Both) return;
    ordered_json z = ordered_json::object();
    for (Measure m : kOutputOrder) {
        // The counts are tested before measureExpected reads them. A score can be missing even
        // when they are there, and both cases become null.
        const auto score = e.counts ? standardScore(measureCount(m, p.tally, study.trials), study.trials,
                                                    measureExpected(m, *e.counts))
                                    : std::nullopt;
        z[measureText(m).id] = score ? ordered_json(*score) : ordered_json(nullptr);
    }
    j["z"] = z;
}

ordered_json runsJson(const ValueRuns& runs) {
    ordered_json j = ordered_json::array();
    for (const auto& [from, to] : runs) j.push_back({from, to});
    return j;
}

}  // namespace

std::string goalSummaryJson(const Study& study, const Goal& goal, const GoalSummary& s) {
    ordered_json j = {{"expression", goalExpression(goal)}};
    // The shape follows the number of varied inputs: with one, "met" is a list of [from, to]
    // pairs; with two, it is a list of objects, each with a value of the first input and its own
    // runs.
    if (study.vary.size() == 1) {
        j["met"] = runsJson(s.met);
    } else {
        ordered_json met = ordered_json::array();
        for (const auto& [value, runs] : s.byFirst) met.push_back({{"value", value}, {"runs", runsJson(runs)}});
        j["met"] = met;
    }
    j["smallest"] = s.smallest ? ordered_json(*s.smallest) : ordered_json(nullptr);
    j["largest"] = s.largest ? ordered_json(*s.largest) : ordered_json(nullptr);
    if (s.bestPercent) {
        // A single input gives a plain number such as 40, two give an array such as [40, 7].
        // bestPercent guards the access, so bestValues must be filled whenever it is set.
        const ordered_json value = study.vary.size() == 1 ? ordered_json(s.bestValues[0]) : ordered_json(s.bestValues);
        j["best"] = {{"value", value}, {"percent", *s.bestPercent}};
    } else {
        j["best"] = nullptr;
    }
    j["answer"] = goalSentence(study, goal, s, ".");
    // No newline at the end, because tail() puts this object inside the study's document.
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// For JSON this opens the document and leaves the "points" array open: the output is valid only as
// head(), then the points, then one tail().
std::string StudyWriter::head() const {
    switch (format_) {
        case StudyFormat::Text: return "";
        // A goal adds a column, so the header must be told of the tracker just as each row is told
        // of `met`.
        case StudyFormat::Csv: return studyCsvHeader(study_, tracker_.has_value());
        case StudyFormat::Json: break;
    }
    ordered_json vary = ordered_json::array();
    for (const VariedInput& v : study_.vary)
        vary.push_back({{"field", kFieldNames[static_cast<std::size_t>(v.field)]}, {"values", v.values}});
    std::string head = "{";
    // Trials write the seed, exact shares write the method, and Both writes the two: the seed has
    // no part in an exact result, and a missing "method" means trials.
    if (study_.method != ShareMethod::Exact) head += "\"seed\":" + std::to_string(study_.seed) + ",";
    if (study_.method != ShareMethod::Trials)
        head += std::string("\"method\":\"") + methodName(study_.method) + "\",";
    return head + "\"inputs\":" + ordered_json(study_.base.values()).dump() +
           ",\"trials\":" + std::to_string(study_.trials) + ",\"vary\":" + vary.dump() + ",\"points\":[";
}

std::string StudyWriter::point(const PointResult& p) {
    // Done before the format is chosen, so that the tracker sees each point, failed ones too, in
    // any format. Passing a point twice would add it to the summary twice. An empty `met` means no
    // goal was set, which is not the same as a goal missed.
    const std::optional<bool> met = tracker_ ? std::optional<bool>(tracker_->add(p)) : std::nullopt;
    switch (format_) {
        case StudyFormat::Csv: return studyCsvRow(study_, p, met);
        case StudyFormat::Json: {
            ordered_json j = pointJson(study_, p);
            if (met) j["goal"] = *met;
            // A point's error text must never cost the document: a byte that is not UTF-8
            // is replaced rather than thrown on.
            std::string text = (first_ ? "" : ",") + j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
            // The comma goes before each point except the first, since the writer cannot know
            // which point will be the last, above all when a study may be stopped.
            first_ = false;
            return text;
        }
        case StudyFormat::Text: break;
    }
    std::string line = "[" + std::to_string(p.index) + "] " + variedText(study_, p) + ":";
    if (met && *met) line.insert(0, "* ");  // meets the goal
    // Must come before the lines below, which read the expectation and the tally of a point that
    // did not fail.
    if (p.failed) return line + " " + pointError(p) + "\n";
    if (study_.method == ShareMethod::Exact) return line + " " + exactSharesText(*p.expected, decimal_) + "\n";
    // reportOrder fixes which outcome gets which of the labels 1) to 4).
    const auto c = reportOrder(p.tally);
    for (std::size_t i = 0; i < 4; ++i)
        line += " " + std::to_string(i + 1) + ") " + percentText(c[i], study_.trials, decimal_) + "%";
    // With both methods the exact shares follow the counted ones on the same line.
    if (p.expected) line += std::string("; ") + translated("точно:") + " " + exactSharesText(*p.expected, decimal_);
    return line + "\n";
}

std::string StudyWriter::tail(bool stopped) const {
    if (format_ == StudyFormat::Csv) return "";
    if (format_ == StudyFormat::Text)
        return tracker_ ? goalSentence(study_, tracker_->goal(), tracker_->summary(), decimal_) + "\n" : "";
    // Closes the array that head() opened; if no point was written, the two still join into an
    // empty "points":[].
    std::string tail = "]";
    // Written just for an interrupted study, so a missing "stopped" means that the run was
    // complete.
    if (stopped) tail += ",\"stopped\":true";
    // The summary covers the points passed to point() so far; after a stop or in one shard that is
    // a part of the study.
    if (tracker_) tail += ",\"goalSummary\":" + goalSummaryJson(study_, tracker_->goal(), tracker_->summary());
    return tail + "}\n";
}

}  // namespace airduel
