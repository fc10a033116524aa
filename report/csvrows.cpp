// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvrows.h"

#include "percent.h"
#include "realtext.h"
#include "measures/outcomes.h"

namespace airduel {

std::string csvHeader(bool withSeed) {
    return withSeed ? "series,trials,outcome,count,percent,ci95low,ci95high,seed\n"
                    : "series,trials,outcome,count,percent,ci95low,ci95high\n";
}

std::string csvRows(int seriesIndex, std::int32_t trials, const OutcomeTally& tally, std::optional<std::uint64_t> seed) {
    std::string out;
    // reportOrder lines the counts up with kReportOrder, so index i gives both the count and the
    // outcome's id; reordering one without the other would put counts under the wrong names.
    const auto counts = reportOrder(tally);
    for (std::size_t i = 0; i < kReportOrder.size(); ++i) {
        const Interval w = wilson95(counts[i], trials);
        out += std::to_string(seriesIndex) + ',' + std::to_string(trials) + ',' + outcomeText(kReportOrder[i]).id + ',' +
               std::to_string(counts[i]) + ',' + realText(percentValue(counts[i], trials)) + ',' + realText(w.low) + ',' +
               realText(w.high);
        // This tests that a seed is present, not its value, so seed 0 is still written. Callers
        // pair it with csvHeader(true) to keep the columns matched.
        if (seed) out += ',' + std::to_string(*seed);
        out += '\n';
    }
    return out;
}

}  // namespace airduel
