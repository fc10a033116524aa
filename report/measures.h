// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nine measures a study, a goal or a comparison can show: the four outcomes, the trials
// counted in none of them, and the four sums a question is usually about ("the aircraft is
// destroyed" is outcomes 2 and 3). A sum's share, interval and score come from its own
// count, never from adding the parts' intervals.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "exact/expectation.h"
#include "sim/outcome.h"

namespace airduel {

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

// Groups first, then the outcomes in report order, "none" last.
inline constexpr std::array<Measure, 9> kMeasures = {
    Measure::AircraftDestroyed,     Measure::BatteryDestroyed,      Measure::AircraftSurvives,
    Measure::BatterySurvives,       Measure::BatteryDestroyedOnly,  Measure::AircraftDestroyedOnly,
    Measure::BothDestroyed,         Measure::BothIntact,            Measure::None};
// The four sums alone, as the batch program writes them after the outcomes.
inline constexpr std::array<Measure, 4> kGroups = {Measure::AircraftDestroyed, Measure::BatteryDestroyed,
                                                  Measure::AircraftSurvives, Measure::BatterySurvives};

struct MeasureText {
    const char* id;       // JSON and CSV members, --goal and --measure
    const char* caption;  // the Russian source text (measureCaption translates it)
};
MeasureText measureText(Measure m);
const char* measureCaption(Measure m);  // in the current language
std::optional<Measure> measureNamed(std::string_view id);

// The measure's count among `trials` trials of a tally.
std::int64_t measureCount(Measure m, const OutcomeTally& t, std::int32_t trials);
// The measure's expected count among a series' expected counts.
long double measureExpected(Measure m, const ExpectedCounts& c);

}  // namespace airduel
