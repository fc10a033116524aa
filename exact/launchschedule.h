// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each side's launches in a trial of a command, as the plan has them: when each missile
// that can be launched flies, its kill probability and the chance that it is the first to
// hit. Why a share stops changing shows here: a missile more in store changes nothing once
// no more launches fit into the battery's firing window.

#include <cstdint>
#include <vector>

#include "sim/engagement.h"
#include "sim/scenario.h"

namespace airduel {

struct ScheduledLaunch {
    double time = 0;
    double killProbability = 0;
    long double firstHitProbability = 0;
};

struct LaunchSchedule {
    std::vector<ScheduledLaunch> battery, aircraft;  // in launch order: those that fit
    std::int32_t batteryCarried = 0, aircraftCarried = 0;
    double batteryWindow = 0;  // the battery fires at clocks up to this time
    bool batteryEndsInFault = false, aircraftEndsInFault = false;  // the next launch would fault
};

// The schedule of a series on this scenario and state; throws what such a series throws
// before its first trial (a refused scenario, a fault of its derived times).
LaunchSchedule launchSchedule(const Scenario& s, const EngagementState& start);

}  // namespace airduel
