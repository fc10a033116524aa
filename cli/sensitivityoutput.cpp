// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensitivityoutput.h"

#include <nlohmann/json.hpp>

#include "language/language.h"
#include "measures/methods.h"
#include "report/realtext.h"
#include "scenariotext/fieldnames.h"
#include "sensitivity/sensitivitytable.h"
#include "sensitivity/sensitivitytext.h"

namespace airduel {

namespace {

using nlohmann::ordered_json;

// `field` must be a valid index into kFieldNames; the cast would turn a negative one into a huge
// index. These names do not follow the language, unlike fieldCaption in the text output.
const char* fieldName(int field) { return kFieldNames[static_cast<std::size_t>(field)]; }

// A missing number becomes null, so its key stays in the document and cannot be mistaken for 0.
// Both branches are wrapped in ordered_json to give the conditional one type.
ordered_json optionalJson(const std::optional<double>& v) { return v ? ordered_json(*v) : ordered_json(nullptr); }

// What the settings were, as the user would repeat them.
ordered_json headJson(Measure measure, std::int32_t trials, const Scenario& base) {
    // The method is a constant because checkSensitivityUsage lets no other through. ordered_json
    // keeps the order of insertion, so these keys open each document.
    return {{"method", methodName(ShareMethod::Exact)}, {"measure", measureText(measure).id}, {"trials", trials}, {"inputs", base.values()}};
}

// An evaluation's share, or null with the reason beside it.
ordered_json shareJson(const Evaluation& e) {
    ordered_json j = {{"percent", optionalJson(e.percent)}};
    // "error" is present just when "percent" is null; a reader can test either one.
    if (!e.percent) j["error"] = whyNoShare(e, ".");
    return j;
}

// A side without an evaluation has the same shape as one whose evaluation gave no share: the
// value, a null percent and an error.
ordered_json sideJson(const TornadoSide& side) {
    ordered_json j = {{"value", side.value}};
    if (side.evaluation) {
        // update() merges the keys of shareJson into this object instead of nesting them.
        j.update(shareJson(*side.evaluation));
    } else {
        j["percent"] = nullptr;
        j["error"] = tornadoSideText(side, ".");
    }
    return j;
}

std::string dumped(const ordered_json& j) {
    // A message's byte that is not UTF-8 must never cost the document.
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

// Worked out for each input from its own base value, because the same percentage moves inputs of
// different size by different amounts.
std::string changeText(const TornadoSettings& s, std::int32_t base) {
    return "± " + std::to_string(tornadoChange(s, base));
}

}  // namespace

std::string tornadoOutput(const Tornado& t, StudyFormat format, const std::string& decimal) {
    if (format == StudyFormat::Json) {
        ordered_json j = headJson(t.settings.measure, t.settings.trials, t.settings.base);
        // Holds either "step" or "percent", so the key tells a reader which kind of change was
        // asked for.
        j["change"] = t.settings.step ? ordered_json{{"step", *t.settings.step}} : ordered_json{{"percent", t.settings.percent}};
        j["base"] = shareJson(t.base);
        // Made an array explicitly: a default ordered_json is null, and a tornado without bars
        // would then print null instead of [].
        ordered_json bars = ordered_json::array();
        for (const TornadoBar& bar : t.bars)
            bars.push_back({{"field", fieldName(bar.field)}, {"low", sideJson(bar.low)}, {"high", sideJson(bar.high)},
                            {"swing", optionalJson(bar.swing())}});
        j["tornado"] = bars;
        j["answer"] = tornadoSentence(t, ".");
        return dumped(j);
    }
    // tornadoCsv is not given `decimal`, so the locale cannot put a comma into a CSV number.
    if (format == StudyFormat::Csv) return tornadoCsv(t);
    const std::string change = t.settings.step ? substitute(translated("шаг %1"), {std::to_string(*t.settings.step)})
                                               : substitute(translated("±%1 %%"), {realText(t.settings.percent)});
    std::string text = substitute(translated("Показатель: %1; точно, испытаний в серии: %2; изменение: %3"),
                                  {measureCaption(t.settings.measure), std::to_string(t.settings.trials), change}) +
                       "\n";
    // Where the base has no share, the reason takes the place of the number and the bars still
    // follow.
    text += substitute(translated("База: %1"), {t.base.percent ? fixedText(*t.base.percent, 3, decimal) + " %"
                                                               : whyNoShare(t.base, decimal)}) +
            "\n";
    for (const TornadoBar& bar : t.bars) {
        // The arguments stand in the order of the numbers %1 to %8, so a new one must be added at
        // the matching place. tornadoSideText gives the reason for a side without an evaluation,
        // and a missing swing prints as a dash.
        text += substitute(translated("%1 (%2 %3): %4 → %5; %6 → %7; размах %8"),
                           {fieldCaption(bar.field), std::to_string(bar.base), changeText(t.settings, bar.base),
                            std::to_string(bar.low.value), tornadoSideText(bar.low, decimal), std::to_string(bar.high.value),
                            tornadoSideText(bar.high, decimal),
                            bar.swing() ? fixedText(*bar.swing(), 3, decimal) + " " + translated("п. п.") : "—"}) +
                "\n";
    }
    return text + tornadoSentence(t, decimal) + "\n";
}

std::string sobolOutput(const Sobol& s, StudyFormat format, const std::string& decimal) {
    const SobolSettings& set = s.settings;
    // first[i] and total[i] belong to set.ranges[i]; the loops below index all three together and
    // rely on the estimates being at least as many as the ranges.
    const auto& first = s.indices.first;
    const auto& total = s.indices.total;
    if (format == StudyFormat::Json) {
        ordered_json j = headJson(set.measure, set.trials, set.base);
        j["samples"] = set.samples;
        // By the N·(k+2) of the option's help, 1000 samples over three ranges make 5000
        // evaluations; "distinct" counts the different scenarios among them.
        j["evaluations"] = set.evaluations();
        j["distinct"] = s.distinct;
        j["bootstrap"] = set.bootstrap;
        j["seed"] = set.seed;
        j["mean"] = s.indices.mean;
        j["variance"] = s.indices.variance;
        // The lower bound answers for both: `high` is read whenever `low` is set, so the two must
        // be set together. Without them "interval" is null, while the estimate can still be a
        // number.
        const auto index = [](const IndexEstimate& e) {
            return ordered_json{{"estimate", optionalJson(e.estimate)},
                                {"interval", e.low ? ordered_json{*e.low, *e.high} : ordered_json(nullptr)}};
        };
        ordered_json list = ordered_json::array();
        for (std::size_t i = 0; i < set.ranges.size(); ++i)
            list.push_back({{"field", fieldName(set.ranges[i].field)},
                            {"range", {set.ranges[i].from, set.ranges[i].to}},
                            {"first", index(first[i])},
                            {"total", index(total[i])}});
        j["sobol"] = list;
        j["answer"] = sobolSentence(s, ".");
        return dumped(j);
    }
    if (format == StudyFormat::Csv) return sobolCsv(s);
    std::string text = substitute(translated("Показатель: %1; точно, испытаний в серии: %2; N = %3, вычислений %4 "
                                             "(разных сценариев %5); бутстрэп %6, зерно %7"),
                                  {measureCaption(set.measure), std::to_string(set.trials), std::to_string(set.samples),
                                   std::to_string(set.evaluations()), std::to_string(s.distinct),
                                   std::to_string(set.bootstrap), std::to_string(set.seed)}) +
                       "\n";
    text += substitute(translated("Доля: среднее %1 %%, дисперсия %2"),
                       {fixedText(s.indices.mean, 3, decimal), fixedText(s.indices.variance, 3, decimal)}) +
            "\n";
    // A semicolon parts the bounds because the locale's decimal symbol may be a comma: "0,4; 0,5"
    // stays readable where "0,4, 0,5" would not. Missing values are passed on to indexText as they
    // are.
    const auto interval = [&](const IndexEstimate& e) {
        return indexText(e.estimate, decimal) + " [" + indexText(e.low, decimal) + "; " + indexText(e.high, decimal) + "]";
    };
    for (std::size_t i = 0; i < set.ranges.size(); ++i) {
        text += substitute(translated("%1 (%2…%3): первого порядка %4, полный %5"),
                           {fieldCaption(set.ranges[i].field), std::to_string(set.ranges[i].from),
                            std::to_string(set.ranges[i].to), interval(first[i]), interval(total[i])}) +
                "\n";
    }
    return text + sobolSentence(s, decimal) + "\n";
}

// Starts with the same keys as a finished run, so the settings and the seed can be read the same
// way. "error" stands in place of the results: there is no "sobol", "mean" or "answer".
std::string sobolErrorJson(const SobolSettings& set, const std::string& error) {
    ordered_json j = headJson(set.measure, set.trials, set.base);
    j["samples"] = set.samples;
    j["bootstrap"] = set.bootstrap;
    j["seed"] = set.seed;
    j["error"] = error;
    return dumped(j);
}

}  // namespace airduel
