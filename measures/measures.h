// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nine measures a study, a goal, a comparison or a sensitivity run can show: the four
// outcomes, the trials counted in none of them, and the four sums a question is usually
// about ("the aircraft is destroyed" is outcomes 2 and 3). One table holds each measure's
// identifier, caption, parts and place in the batch program's output; every list of them
// (choices, columns, members, names in messages) is derived from it. A sum's share,
// interval and score come from its own count, never from adding the parts' intervals.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "exact/expectation.h"
#include "measures/outcomes.h"
#include "sim/outcome.h"

namespace airduel {

// In the order of the choices: the sums first, then the outcomes in report order, none last.
enum class Measure {
    AircraftDestroyed,  // 2 + 3
    BatteryDestroyed,   // 1 + 3
    AircraftSurvives,   // 1 + 4
    BatterySurvives,    // 2 + 4
    BatteryDestroyedOnly,
    AircraftDestroyedOnly,
    BothDestroyed,
    BothIntact,
    None,
};
inline constexpr std::size_t kMeasureCount = 9;

// Bit i: the i-th of the five ways a series splits (kExpectedOrder).
constexpr unsigned wayBit(std::size_t i) { return 1u << i; }

struct MeasureRow {
    Measure measure;
    const char* id;       // JSON and CSV members, --goal and --measure, Python's names
    const char* caption;  // the Russian source text (measureCaption translates it)
    unsigned ways;        // which of the five ways it adds up
    std::size_t output;   // its place in a study's points, CSV columns and Python's columns
};

inline constexpr std::array<MeasureRow, kMeasureCount> kMeasureTable = {{
    {Measure::AircraftDestroyed, "aircraftDestroyed", TEXT_NOOP("Самолёт поражён"), wayBit(1) | wayBit(2), 5},
    {Measure::BatteryDestroyed, "batteryDestroyed", TEXT_NOOP("ЗРУ поражена"), wayBit(0) | wayBit(2), 6},
    {Measure::AircraftSurvives, "aircraftSurvives", TEXT_NOOP("Самолёт уцелел"), wayBit(0) | wayBit(3), 7},
    {Measure::BatterySurvives, "batterySurvives", TEXT_NOOP("ЗРУ уцелела"), wayBit(1) | wayBit(3), 8},
    {Measure::BatteryDestroyedOnly, outcomeText(Outcome::BatteryDestroyedOnly).id,
     outcomeText(Outcome::BatteryDestroyedOnly).caption, wayBit(0), 0},
    {Measure::AircraftDestroyedOnly, outcomeText(Outcome::AircraftDestroyedOnly).id,
     outcomeText(Outcome::AircraftDestroyedOnly).caption, wayBit(1), 1},
    {Measure::BothDestroyed, outcomeText(Outcome::BothDestroyed).id, outcomeText(Outcome::BothDestroyed).caption, wayBit(2), 2},
    {Measure::BothIntact, outcomeText(Outcome::BothIntact).id, outcomeText(Outcome::BothIntact).caption, wayBit(3), 3},
    {Measure::None, outcomeText(Outcome::None).id, outcomeText(Outcome::None).caption, wayBit(4), 4},
}};

namespace measuredetail {

constexpr int wayCount(unsigned ways) {
    int n = 0;
    for (; ways != 0; ways &= ways - 1) ++n;
    return n;
}

constexpr bool tableIsConsistent() {
    std::array<bool, kMeasureCount> placed{};
    for (std::size_t i = 0; i < kMeasureTable.size(); ++i) {
        const MeasureRow& r = kMeasureTable[i];
        if (r.measure != static_cast<Measure>(i)) return false;  // a row is found by its enumerator
        if (r.output >= kMeasureCount || placed[r.output]) return false;
        placed[r.output] = true;
        if (r.ways == 0 || r.ways >= wayBit(kExpectedOrder.size())) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (std::string_view(kMeasureTable[j].id) == r.id || kMeasureTable[j].ways == r.ways) return false;
        // A single way is an outcome (or none): its name is the outcome's, and it comes
        // first in the output in report order.
        if (wayCount(r.ways) == 1) {
            const std::size_t way = static_cast<std::size_t>(std::countr_zero(r.ways));
            if (r.output != way || std::string_view(r.id) != outcomeText(kExpectedOrder[way]).id) return false;
        }
    }
    return true;
}

}  // namespace measuredetail

static_assert(measuredetail::tableIsConsistent(), "measures: one row each, in enumerator order, distinct ids, parts and places");

// The measures in the order of the choices (the table's).
inline constexpr std::array<Measure, kMeasureCount> kMeasures = [] {
    std::array<Measure, kMeasureCount> order{};
    for (std::size_t i = 0; i < kMeasureTable.size(); ++i) order[i] = kMeasureTable[i].measure;
    return order;
}();

// The measures in the batch program's and Python's order: the four outcomes, none, the sums.
inline constexpr std::array<Measure, kMeasureCount> kOutputOrder = [] {
    std::array<Measure, kMeasureCount> order{};
    for (const MeasureRow& r : kMeasureTable) order[r.output] = r.measure;
    return order;
}();

// The four sums (two outcomes each) in the order of the choices.
inline constexpr std::size_t kSumCount = [] {
    std::size_t n = 0;
    for (const MeasureRow& r : kMeasureTable) n += measuredetail::wayCount(r.ways) > 1 ? 1 : 0;
    return n;
}();
inline constexpr std::array<Measure, kSumCount> kSums = [] {
    std::array<Measure, kSumCount> sums{};
    std::size_t n = 0;
    for (const MeasureRow& r : kMeasureTable)
        if (measuredetail::wayCount(r.ways) > 1) sums[n++] = r.measure;
    return sums;
}();
static_assert(kSums.size() == 4 && kOutputOrder.size() == kExpectedOrder.size() + kSums.size(),
              "the output: the five ways, then the sums");

constexpr const MeasureRow& measureRow(Measure m) { return kMeasureTable[static_cast<std::size_t>(m)]; }

struct MeasureText {
    const char* id;       // JSON and CSV members, --goal and --measure
    const char* caption;  // the Russian source text (measureCaption translates it)
};
constexpr MeasureText measureText(Measure m) { return {measureRow(m).id, measureRow(m).caption}; }
const char* measureCaption(Measure m);  // in the current language
std::optional<Measure> measureNamed(std::string_view id);
// The identifiers in the order of the choices, joined by `separator`, for messages and help.
std::string measureIds(std::string_view separator);

// The measure's count among `trials` trials of a tally.
std::int64_t measureCount(Measure m, const OutcomeTally& t, std::int32_t trials);
// The measure's expected count among a series' expected counts.
long double measureExpected(Measure m, const ExpectedCounts& c);

}  // namespace airduel
