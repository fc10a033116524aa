// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why the model refused a scenario, as every program shows it.

#include <string>

#include "sim/scenario.h"

namespace airduel {

// «Кол-во ракет в боекомплекте самолета (1001) больше 1000: такой расчет невозможен»
std::string refusalText(const ScenarioRefused& refused);

}  // namespace airduel
