// SPDX-License-Identifier: GPL-3.0-or-later
#include "refusal.h"

#include "language/language.h"

namespace airduel {

std::string refusalText(const ScenarioRefused& refused) {
    const char* pattern = refused.side() == ScenarioRefused::Side::Aircraft
                              ? translated("Кол-во ракет в боекомплекте самолета (%1) больше %2: такой расчет невозможен")
                              : translated("Кол-во ракет в боекомплекте ЗРУ (%1) больше %2: такой расчет невозможен");
    return substitute(pattern, {std::to_string(refused.count()), std::to_string(kMaxMissiles)});
}

}  // namespace airduel
