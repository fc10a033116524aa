// SPDX-License-Identifier: GPL-3.0-or-later
#include "launchschedule.h"

#include "sim/plan.h"
#include "sim/random.h"

namespace airduel {

namespace {

// Walks the launches in plan order, carrying the chance that all earlier ones missed, so the order
// of the plan decides each first-hit probability.
std::vector<ScheduledLaunch> phaseSchedule(const PhasePlan& plan) {
    std::vector<ScheduledLaunch> out;
    long double none = 1;  // no launch before has hit
    for (const PlannedLaunch& l : plan.launches) {
        // A draw hits when its 53 bits fall below the launch's hit bound.
        const long double p = static_cast<long double>(hitBound(l.figures.probability)) * 0x1p-53L;
        out.push_back({l.figures.launchTime, l.figures.probability, none * p});
        // Updated only after the entry is stored: with p = 0.5 twice, the entries get 0.5 and
        // 0.25, and 0.25 remains for no hit.
        none *= 1 - p;
    }
    return out;
}

}  // namespace

LaunchSchedule launchSchedule(const Scenario& s, const EngagementState& start) {
    checkCapacity(s);
    // Working copy for the derived times: the caller's state stays unchanged, and the plan and the
    // battery window below both read this copy.
    EngagementState st = start;
    deriveTimes(s, st);
    const LaunchPlan plan = planLaunches(s, st);
    LaunchSchedule schedule;
    schedule.battery = phaseSchedule(plan.battery);
    schedule.aircraft = phaseSchedule(plan.aircraft);
    schedule.batteryCarried = s.batteryMissileCount;
    schedule.aircraftCarried = s.aircraftMissileCount;
    schedule.batteryWindow = st.horizon;
    schedule.batteryEndsInFault = plan.battery.endsInFault;
    schedule.aircraftEndsInFault = plan.aircraft.endsInFault;
    return schedule;
}

}  // namespace airduel
