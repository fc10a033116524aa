// SPDX-License-Identifier: GPL-3.0-or-later
#include "refusal.h"

namespace airduel {

std::string refusalText(const ScenarioRefused& refused) {
    const char* side = refused.side() == ScenarioRefused::Side::Aircraft ? "самолета" : "ЗРУ";
    return std::string("Кол-во ракет в боекомплекте ") + side + " (" + std::to_string(refused.count()) + ") больше " +
           std::to_string(kMaxMissiles) + ": такой расчет невозможен";
}

}  // namespace airduel
