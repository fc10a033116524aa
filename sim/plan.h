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
#include "random.h"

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

// How the untraced trials of a series on pcg64 draw. Plain: launch by launch, a run of sure
// misses taken as one jump of the generator. Windows: a phase's first kDrawWindow launches
// compared against draws made ahead, without a branch on any draw; a trial that goes past
// them, faults or changes a hit time is run the plain way.
enum class DrawPath { Plain, Windows };
inline constexpr std::size_t kDrawWindow = 4;

struct LaunchPlan {
    PhasePlan battery;
    PhasePlan aircraft;
    DrawPath path = DrawPath::Plain;
};

// A launch that no draw can hit.
inline bool sureMiss(const PlannedLaunch& l) { return hitBound(l.figures.probability) == 0; }

// The chance that a trial's phase goes past the window, at most.
inline double pastWindow(const PhasePlan& phase) {
    if (phase.launches.size() <= kDrawWindow) return 0;
    double p = 1;
    for (std::size_t k = 0; k < kDrawWindow; ++k)
        p *= 1 - std::clamp(phase.launches[k].figures.probability, 0.0, 1.0);
    return p;
}

// Windows pay off while few trials leave them: each one that does costs about what
// twenty trials in the windows do.
inline DrawPath chooseDrawPath(const LaunchPlan& plan) {
    if (plan.battery.launches.empty() && plan.aircraft.launches.empty()) return DrawPath::Plain;
    return pastWindow(plan.battery) + pastWindow(plan.aircraft) <= 1.0 / 16 ? DrawPath::Windows : DrawPath::Plain;
}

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
    plan.path = chooseDrawPath(plan);
    return plan;
}

}  // namespace airduel
