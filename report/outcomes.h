// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four counted outcomes of a trial, their order in the report, and their names: the
// identifier the batch program writes and the Russian caption the report and the viewer show.

#include <array>
#include <cstdint>

#include "language/language.h"
#include "sim/outcome.h"

namespace airduel {

inline constexpr std::array<Outcome, 4> kReportOrder = {Outcome::BatteryDestroyedOnly, Outcome::AircraftDestroyedOnly,
                                                        Outcome::BothDestroyed, Outcome::BothIntact};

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

}  // namespace airduel
