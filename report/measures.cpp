// SPDX-License-Identifier: GPL-3.0-or-later
#include "measures.h"

#include "language/language.h"
#include "outcomes.h"

namespace airduel {

namespace {

// Which outcomes a measure adds up, in report order (1-4), "none" apart.
struct Parts {
    // One flag per counted outcome, in the order of the initializers in partsOf; reordering the
    // fields would silently change every sum.
    bool batteryOnly, aircraftOnly, both, neither;
};

// The count and the expectation both select their terms here, so the two stay comparable. Sums
// overlap: both "destroyed" measures include the trials where both sides are lost, so they can add
// up to more than the series.
Parts partsOf(Measure m) {
    switch (m) {
        case Measure::AircraftDestroyed: return {false, true, true, false};
        case Measure::BatteryDestroyed: return {true, false, true, false};
        case Measure::AircraftSurvives: return {true, false, false, true};
        case Measure::BatterySurvives: return {false, true, false, true};
        case Measure::BatteryDestroyedOnly: return {true, false, false, false};
        case Measure::AircraftDestroyedOnly: return {false, true, false, false};
        case Measure::BothDestroyed: return {false, false, true, false};
        case Measure::BothIntact: return {false, false, false, true};
        // There is no default label, which lets a compiler warn about a measure added without a
        // case.
        case Measure::None: break;
    }
    // No flags for None: its trials lie outside the four outcomes, so callers must handle it
    // before asking for parts.
    return {false, false, false, false};
}

}  // namespace

// Captions come back as untranslated source text. Single outcomes borrow id and caption from
// outcomeText, so a measure and its outcome cannot drift apart in name.
MeasureText measureText(Measure m) {
    switch (m) {
        case Measure::AircraftDestroyed: return {"aircraftDestroyed", TEXT_NOOP("Самолёт поражён")};
        case Measure::BatteryDestroyed: return {"batteryDestroyed", TEXT_NOOP("ЗРУ поражена")};
        case Measure::AircraftSurvives: return {"aircraftSurvives", TEXT_NOOP("Самолёт уцелел")};
        case Measure::BatterySurvives: return {"batterySurvives", TEXT_NOOP("ЗРУ уцелела")};
        case Measure::BatteryDestroyedOnly: return {outcomeText(Outcome::BatteryDestroyedOnly).id, outcomeText(Outcome::BatteryDestroyedOnly).caption};
        case Measure::AircraftDestroyedOnly: return {outcomeText(Outcome::AircraftDestroyedOnly).id, outcomeText(Outcome::AircraftDestroyedOnly).caption};
        case Measure::BothDestroyed: return {outcomeText(Outcome::BothDestroyed).id, outcomeText(Outcome::BothDestroyed).caption};
        case Measure::BothIntact: return {outcomeText(Outcome::BothIntact).id, outcomeText(Outcome::BothIntact).caption};
        case Measure::None: break;
    }
    return {outcomeText(Outcome::None).id, outcomeText(Outcome::None).caption};
}

const char* measureCaption(Measure m) { return translated(measureText(m).caption); }

std::optional<Measure> measureNamed(std::string_view id) {
    // Compares exactly, case included, and "none" is found too. An unknown id gives an empty
    // result, not None.
    for (Measure m : kMeasures)
        if (id == measureText(m).id) return m;
    return std::nullopt;
}

std::int64_t measureCount(Measure m, const OutcomeTally& t, std::int32_t trials) {
    // None is what the four counters leave over: with 400 trials and counters 150, 200, 30 and 10
    // it is 10.
    if (m == Measure::None)
        return std::int64_t{trials} - t.batteryDestroyedOnly - t.aircraftDestroyedOnly - t.bothDestroyed - t.bothIntact;
    const Parts p = partsOf(m);
    // The first term is 64-bit, so the whole chain is added in 64 bits. With counters 150, 200, 30
    // and 10, AircraftDestroyed is 200 + 30 = 230.
    return std::int64_t{p.batteryOnly ? t.batteryDestroyedOnly : 0} + (p.aircraftOnly ? t.aircraftDestroyedOnly : 0) +
           (p.both ? t.bothDestroyed : 0) + (p.neither ? t.bothIntact : 0);
}

long double measureExpected(Measure m, const ExpectedCounts& c) {
    // Unlike the tally, the expectation carries its own figure for uncounted trials, so nothing is
    // subtracted.
    if (m == Measure::None) return c.none;
    const Parts p = partsOf(m);
    return (p.batteryOnly ? c.batteryDestroyedOnly : 0) + (p.aircraftOnly ? c.aircraftDestroyedOnly : 0) +
           (p.both ? c.bothDestroyed : 0) + (p.neither ? c.bothIntact : 0);
}

}  // namespace airduel
