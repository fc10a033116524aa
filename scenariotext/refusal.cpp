// SPDX-License-Identifier: GPL-3.0-or-later
#include "refusal.h"

#include "fieldnames.h"
#include "language/language.h"

namespace airduel {

std::string refusalText(const ScenarioRefused& refused) {
    // The count's own caption names it, as everywhere else.
    const int field = *fieldIndex(refused.side() == ScenarioRefused::Side::Aircraft ? "aircraftMissileCount"
                                                                                      : "batteryMissileCount");
    return substitute(translated("%1 (%2) больше %3: такой расчет невозможен"),
                      {fieldCaption(field), std::to_string(refused.count()), std::to_string(kMaxMissiles)});
}

}  // namespace airduel
