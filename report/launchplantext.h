// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launch plan in words: how many missiles each side gets off in a trial, of how many it
// carries, and the battery's firing window. It says why a share stops changing with one
// more missile in store.

#include <string>

#include "exact/launchschedule.h"

namespace airduel {

// «ЗРУ успевает выпустить 2 ракеты из 3 (окно стрельбы 12), самолёт — 3 из 3».
std::string launchPlanLine(const LaunchSchedule& schedule, const std::string& decimal);

// "2 ракеты", "1 missile": a count of missiles with its noun in the current language.
std::string missileCount(long long n);

}  // namespace airduel
