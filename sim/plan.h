// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launch plan of a trial series. Within a series nothing but the draws varies from trial
// to trial: each phase fires at the same clocks, and launch k always has the same launch
// time, range, speed and kill probability, until a hit ends the phase. So the plan walks
// both phases once, as if every launch missed, and a trial only draws against it.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "clock.h"
#include "launch.h"

namespace airduel {

struct PlannedLaunch {
    std::int32_t clock;  // the phase's whole clock at the launch
    LaunchFigures figures;
};

struct PhasePlan {
    std::vector<PlannedLaunch> launches;  // launch k is launches[k - 1]
    // The launch after the last planned one has figures that raise a floating-point fault;
    // a trial that gets that far raises it there.
    bool endsInFault = false;
};

struct LaunchPlan {
    PhasePlan battery;
    PhasePlan aircraft;
};

namespace detail {

template <class Figures>
PhasePlan planPhase(const Scenario& s, const EngagementState& st, std::int32_t reach, std::int32_t maxLaunches,
                    std::int64_t last, std::int32_t interval, ClockBounds bounds, Figures figures) {
    PhasePlan plan;
    plan.launches.reserve(static_cast<std::size_t>(std::max(maxLaunches, 0)));
    walkPhase(s, st, Reach(s, st, reach), maxLaunches, last, interval, bounds, [&](std::int32_t clock) {
        const auto k = static_cast<std::int32_t>(plan.launches.size() + 1);
        try {
            plan.launches.push_back({clock, figures(k)});
            return true;
        } catch (const FloatError&) {
            plan.endsInFault = true;  // no trial gets past this launch
            return false;
        }
    });
    return plan;
}

}  // namespace detail

// Requires deriveTimes of the series to have run.
inline LaunchPlan planLaunches(const Scenario& s, const EngagementState& st, ClockBounds bounds = {}) {
    LaunchPlan plan;
    plan.battery = detail::planPhase(s, st, s.batteryMissileRange, st.batteryMissileLimit,
                                     detail::lastClockUpTo(st.horizon, bounds), s.batteryLaunchInterval, bounds,
                                     [&](std::int32_t k) { return batteryFigures(s, st, k); });
    // The aircraft's phase has no time limit; it ends when no later clock can bring a launch.
    plan.aircraft = detail::planPhase(s, st, s.aircraftMissileRange, s.aircraftMissileCount, bounds.high,
                                      s.aircraftLaunchInterval, bounds,
                                      [&](std::int32_t k) { return aircraftFigures(s, st, k); });
    return plan;
}

}  // namespace airduel
