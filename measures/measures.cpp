// SPDX-License-Identifier: GPL-3.0-or-later
#include "measures.h"

#include "language/language.h"

namespace airduel {

// Resolves measures through the constant table: names to enumerators, and counts by adding the
// ways whose bits a measure's row sets. Sampled and expected counts use the same bits, so both
// split a series alike.
const char* measureCaption(Measure m) { return translated(measureText(m).caption); }

std::optional<Measure> measureNamed(std::string_view id) {
    for (const MeasureRow& r : kMeasureTable)
        if (id == r.id) return r.measure;
    return std::nullopt;
}

std::string measureIds(std::string_view separator) {
    std::string ids;
    for (Measure m : kMeasures) {
        if (!ids.empty()) ids += separator;
        ids += measureText(m).id;
    }
    return ids;
}

std::int64_t measureCount(Measure m, const OutcomeTally& t, std::int32_t trials) {
    const auto ways = countedOrder(t, trials);
    // With counts 10, 20, 5, 60 in 100 trials, AircraftDestroyed takes bits 1 and 2 and gives 25;
    // None gives the remaining 5.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < ways.size(); ++i)
        if (measureRow(m).ways & wayBit(i)) sum += ways[i];
    return sum;
}

long double measureExpected(Measure m, const ExpectedCounts& c) {
    const auto ways = expectedOrder(c);
    std::optional<long double> sum;  // a single way is its own count, to the bit
    for (std::size_t i = 0; i < ways.size(); ++i)
        if (measureRow(m).ways & wayBit(i)) sum = sum ? *sum + ways[i] : ways[i];
    return sum.value_or(0);
}

}  // namespace airduel
