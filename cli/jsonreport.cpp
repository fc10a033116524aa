// SPDX-License-Identifier: GPL-3.0-or-later
#include "jsonreport.h"

#include <nlohmann/json.hpp>

#include "measures/methods.h"
#include "measures/outcomes.h"
#include "report/expectedtext.h"
#include "report/percent.h"

namespace airduel {

namespace {

using nlohmann::json;

// The values must already be in kExpectedOrder, since the index alone pairs a value with its
// outcome. The scale turns one unit into another: with 400 trials an expected count of 100 times
// 100/400 gives 25 percent.
json fiveShares(const std::array<long double, 5>& values, long double scale) {
    json shares = json::object();
    for (std::size_t i = 0; i < kExpectedOrder.size(); ++i)
        shares[outcomeText(kExpectedOrder[i]).id] = static_cast<double>(values[i] * scale);
    return shares;
}

void addExpectation(json& series, const SeriesResult& r, bool withDraws) {
    // Needs r.expected to be set; nothing here checks it.
    const SeriesExpectation& e = *r.expected;
    series["faultProbability"] = static_cast<double>(e.faultProbability);
    // The trial count is a divisor below, so zero or less yields null instead of a division by
    // zero.
    if (!e.counts || r.trials <= 0) {
        series["expected"] = nullptr;
    } else {
        const auto counts = expectedOrder(*e.counts);
        series["expected"] = {{"counts", fiveShares(counts, 1)}, {"percent", fiveShares(counts, 100.0L / r.trials)}};
    }
    if (!withDraws) return;
    json z = json::object();
    // Puts the tally in the order of kExpectedOrder, so that counted[i] and the expected count at
    // i belong to the same outcome.
    const auto counted = countedOrder(r.tally, r.trials);
    for (std::size_t i = 0; i < kExpectedOrder.size(); ++i) {
        const auto score = e.counts ? standardScore(counted[i], r.trials, expectedOrder(*e.counts)[i]) : std::nullopt;
        // An outcome without a score keeps its key with null, so a reader finds the same keys in
        // each z object.
        z[outcomeText(kExpectedOrder[i]).id] = score ? json(*score) : json(nullptr);
    }
    series["z"] = z;
}

json seriesJson(const SeriesResult& r, ShareMethod method) {
    // An exact result has no draws behind it, so its tally is never read and z is left out.
    if (method == ShareMethod::Exact) {
        json series = {{"trials", r.trials}};
        addExpectation(series, r, false);
        return series;
    }
    json counts = json::object(), percent = json::object(), ci = json::object();
    // This order differs in purpose from the one in addExpectation(): c[i] may be paired only with
    // kReportOrder[i].
    const auto c = reportOrder(r.tally);
    for (std::size_t i = 0; i < kReportOrder.size(); ++i) {
        const char* id = outcomeText(kReportOrder[i]).id;
        counts[id] = c[i];
        percent[id] = percentValue(c[i], r.trials);
        const Interval w = wilson95(c[i], r.trials);
        // Two numbers in braces become a JSON array, low bound first.
        ci[id] = {w.low, w.high};
    }
    json series = {{"trials", r.trials}, {"counts", counts}, {"percent", percent}, {"ci95", ci}};
    if (method == ShareMethod::Both && r.expected) addExpectation(series, r, true);
    return series;
}

}  // namespace

std::string jsonReport(const RunReport& run) {
    json series = json::array();
    for (const SeriesResult& r : run.series) series.push_back(seriesJson(r, run.method));
    json doc = {{"inputs", run.inputs}, {"series", series}};
    if (run.method != ShareMethod::Exact) {
        // The seed is given even when it came from the clock, so the run can be repeated; the
        // stream appears only if one was set.
        doc["seed"] = run.seed;
        if (run.stream) doc["stream"] = *run.stream;
    }
    if (run.method != ShareMethod::Trials) {
        doc["method"] = methodName(run.method);
        // The long-run values are fractions of one, hence the scale of 100; without them the key
        // stays, holding null.
        doc["longRun"] = run.longRun ? json{{"percent", fiveShares(expectedOrder(*run.longRun), 100)}} : json(nullptr);
        if (run.launchPlan) {
            const auto side = [](const std::vector<ScheduledLaunch>& launches) {
                json list = json::array();
                for (const ScheduledLaunch& l : launches)
                    list.push_back({{"time", l.time},
                                    {"killProbability", l.killProbability},
                                    {"firstHitProbability", static_cast<double>(l.firstHitProbability)}});
                return list;
            };
            doc["launchPlan"] = {{"battery", side(run.launchPlan->battery)}, {"aircraft", side(run.launchPlan->aircraft)}};
        }
    }
    // Added beside the series, not in their place: those finished before the error stay in the
    // document.
    if (run.error) doc["error"] = *run.error;
    // Texts are quoted valid UTF-8 already; should one slip through, a replaced byte is
    // better than an exception that loses the whole report.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
}

}  // namespace airduel
