// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four counted outcomes of a trial, their order in the report, and their names: the
// identifier the batch program writes and the Russian caption the report and the viewer show.
// A series splits five ways: the four outcomes in report order, then the trials counted in
// none of them; every writer, chart and measure takes the split from here.

#include <array>
#include <cstdint>

#include "exact/expectation.h"
#include "language/language.h"
#include "sim/outcome.h"

namespace airduel {

inline constexpr std::array<Outcome, 4> kReportOrder = {Outcome::BatteryDestroyedOnly, Outcome::AircraftDestroyedOnly,
                                                        Outcome::BothDestroyed, Outcome::BothIntact};

// The five ways a trial ends, in report order: the four outcomes, then none of them.
inline constexpr std::array<Outcome, 5> kExpectedOrder = {Outcome::BatteryDestroyedOnly, Outcome::AircraftDestroyedOnly,
                                                          Outcome::BothDestroyed, Outcome::BothIntact, Outcome::None};
static_assert([] {
    for (std::size_t i = 0; i < kReportOrder.size(); ++i)
        if (kExpectedOrder[i] != kReportOrder[i]) return false;
    return kExpectedOrder.back() == Outcome::None;
}());

struct OutcomeText {
    const char* id;       // batch program: JSON and CSV members, trace lines
    const char* caption;  // report lines, viewer: the Russian source text (outcomeCaption translates it)
};

// A trial that counts as none of the four has its own identifier and caption.
constexpr OutcomeText outcomeText(Outcome o) {
    switch (o) {
        case Outcome::BatteryDestroyedOnly: return {"batteryDestroyedOnly", TEXT_NOOP("Батарея ПВО гибнет - самолет выживает")};
        case Outcome::AircraftDestroyedOnly: return {"aircraftDestroyedOnly", TEXT_NOOP("Самолет гибнет - батарея ПВО выживает")};
        case Outcome::BothDestroyed: return {"bothDestroyed", TEXT_NOOP("Обе стороны гибнут")};
        case Outcome::BothIntact: return {"bothIntact", TEXT_NOOP("Обе стороны выживают")};
        case Outcome::None: break;
    }
    return {"none", TEXT_NOOP("Исход не засчитан")};
}

// The caption in the current language.
inline const char* outcomeCaption(Outcome o) { return translated(outcomeText(o).caption); }

// The tally's counters in report order.
constexpr std::array<std::int32_t, 4> reportOrder(const OutcomeTally& t) {
    return {t.batteryDestroyedOnly, t.aircraftDestroyedOnly, t.bothDestroyed, t.bothIntact};
}

// A series' tally split five ways, none being the trials counted nowhere (no trials: none).
constexpr std::array<std::int64_t, 5> countedOrder(const OutcomeTally& t, std::int32_t trials) {
    const std::int64_t counted =
        std::int64_t{t.batteryDestroyedOnly} + t.aircraftDestroyedOnly + t.bothDestroyed + t.bothIntact;
    return {t.batteryDestroyedOnly, t.aircraftDestroyedOnly, t.bothDestroyed, t.bothIntact,
            (trials > 0 ? std::int64_t{trials} : 0) - counted};
}

// Expected counts (or shares) split the same five ways.
constexpr std::array<long double, 5> expectedOrder(const ExpectedCounts& c) {
    return {c.batteryDestroyedOnly, c.aircraftDestroyedOnly, c.bothDestroyed, c.bothIntact, c.none};
}

}  // namespace airduel
