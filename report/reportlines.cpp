// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportlines.h"

#include <clocale>

#include "percent.h"
#include "measures/outcomes.h"

namespace airduel {

// Formats one series for the results list: a ruled header, the numbered outcome shares and a blank
// separator, with the decimal symbol supplied by the caller.
std::string headerLine(std::int32_t trials) {
    const std::string rule(24, '-');
    return rule + " " + substitute(translated("Количество испытаний: %1"), {std::to_string(trials)}) + " " + rule;
}

std::array<std::string, kLinesPerSeries> reportLines(std::int32_t trials, const OutcomeTally& tally, const std::string& decimal) {
    std::array<std::string, 6> lines;
    lines[0] = headerLine(trials);
    // Counters and captions are paired by index, so reportOrder must follow kReportOrder.
    const auto counts = reportOrder(tally);
    for (std::size_t i = 0; i < kReportOrder.size(); ++i) {
        lines[i + 1] = std::to_string(i + 1) + ". " + outcomeCaption(kReportOrder[i]) + ": " +
                       percentText(counts[i], trials, decimal) + "%";
    }
    return lines;
}

std::string localeDecimalSymbol() {
    const std::lconv* lc = std::localeconv();
    // The result is copied into a string because the C library may overwrite its own storage
    // later.
    if (lc == nullptr || lc->decimal_point == nullptr || *lc->decimal_point == '\0') return ".";
    return lc->decimal_point;
}

}  // namespace airduel
