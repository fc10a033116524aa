// SPDX-License-Identifier: GPL-3.0-or-later
#include "jsonreport.h"

#include <nlohmann/json.hpp>

#include "report/outcomes.h"
#include "report/percent.h"

namespace airduel {

namespace {

using nlohmann::json;

json seriesJson(const SeriesResult& r) {
    json counts = json::object(), percent = json::object(), ci = json::object();
    const auto c = reportOrder(r.tally);
    for (std::size_t i = 0; i < kReportOrder.size(); ++i) {
        const char* id = outcomeText(kReportOrder[i]).id;
        counts[id] = c[i];
        percent[id] = percentValue(c[i], r.trials);
        const Interval w = wilson95(c[i], r.trials);
        ci[id] = {w.low, w.high};
    }
    return {{"trials", r.trials}, {"counts", counts}, {"percent", percent}, {"ci95", ci}};
}

}  // namespace

std::string jsonReport(const RunReport& run) {
    json series = json::array();
    for (const SeriesResult& r : run.series) series.push_back(seriesJson(r));
    json doc = {{"seed", run.seed}, {"inputs", run.inputs}, {"series", series}};
    if (run.stream) doc["stream"] = *run.stream;
    if (run.error) doc["error"] = *run.error;
    // Texts are quoted valid UTF-8 already; should one slip through, a replaced byte is
    // better than an exception that loses the whole report.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
}

}  // namespace airduel
