// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensitivitytable.h"

#include "report/realtext.h"
#include "report/studytable.h"
#include "scenariotext/fieldnames.h"
#include "sensitivitytext.h"

namespace airduel {

namespace {

// Writes the tornado and the Sobol indices as CSV text, one row per input below a fixed header.
// Both functions turn optional numbers into cells through one helper, so a missing value becomes
// an empty cell and the columns stay aligned.
const char* fieldName(int field) { return kFieldNames[static_cast<std::size_t>(field)]; }

std::string real(const std::optional<double>& v) { return v ? realText(*v) : std::string(); }

}  // namespace

std::string tornadoCsv(const Tornado& t) {
    const std::string basePercent = real(t.base.percent);
    std::string csv = "field,base,lowValue,lowPercent,highValue,highPercent,swing,basePercent,lowError,highError\n";
    // Filled only where the side has no share, so the percent cell and the error cell complement
    // each other. The reason is prose, so it passes through csvField.
    const auto error = [](const TornadoSide& s) { return s.percent() ? std::string() : csvField(tornadoSideText(s, ".")); };
    for (const TornadoBar& bar : t.bars) {
        csv += std::string(fieldName(bar.field)) + "," + std::to_string(bar.base) + "," + std::to_string(bar.low.value) + "," +
               real(bar.low.percent()) + "," + std::to_string(bar.high.value) + "," + real(bar.high.percent()) + "," +
               real(bar.swing()) + "," + basePercent + "," + error(bar.low) + "," + error(bar.high) + "\n";
    }
    return csv;
}

std::string sobolCsv(const Sobol& s) {
    const auto& first = s.indices.first;
    const auto& total = s.indices.total;
    std::string csv = "field,from,to,first,firstLow,firstHigh,total,totalLow,totalHigh\n";
    // Range i belongs with index i. The ends are written as given, even when from exceeds to.
    for (std::size_t i = 0; i < s.settings.ranges.size(); ++i) {
        const SobolRange& r = s.settings.ranges[i];
        csv += std::string(fieldName(r.field)) + "," + std::to_string(r.from) + "," + std::to_string(r.to) + "," +
               real(first[i].estimate) + "," + real(first[i].low) + "," + real(first[i].high) + "," + real(total[i].estimate) +
               "," + real(total[i].low) + "," + real(total[i].high) + "\n";
    }
    return csv;
}

}  // namespace airduel
