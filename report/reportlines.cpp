#include "reportlines.h"

#include <clocale>

#include "percent.h"

namespace airduel {

std::string headerLine(std::int32_t trials) {
    const std::string rule(24, '-');
    return rule + " Количество испытаний: " + std::to_string(trials) + " " + rule;
}

std::array<std::string, 6> reportLines(std::int32_t trials, const OutcomeTally& tally, const std::string& decimal) {
    std::array<std::string, 6> lines;
    lines[0] = headerLine(trials);
    const auto counts = reportOrder(tally);
    for (int i = 0; i < 4; ++i) lines[i + 1] = kOutcomeLabels[i] + percentText(counts[i], trials, decimal) + "%";
    return lines;
}

std::string localeDecimalSymbol() {
    const std::lconv* lc = std::localeconv();
    if (lc == nullptr || lc->decimal_point == nullptr || *lc->decimal_point == '\0') return ".";
    return lc->decimal_point;
}

std::string errorBoxText(const std::string& message) {
    // In UTF-8 the last byte of a non-ASCII character is above the full stop, as its code is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

}  // namespace airduel
