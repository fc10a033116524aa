// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a caller can see of a trial series as it runs: each launch, each trial's outcome and
// the state at its start. For the batch program's trace, the viewer's recording and the tests.

#include <cstdint>

#include "engagement.h"
#include "outcome.h"

namespace airduel {

// One launch as the trace sees it. hitTime is the side's hit-time entry of missile k after
// the launch: the new hit time after a hit, whatever was left there after a miss.
struct LaunchEvent {
    Side side = Side::Battery;
    std::int32_t number = 0;  // missile number k, from 1
    std::int32_t clock = 0;   // whole clock of the phase at which it fired
    double launchTime = 0;
    double rangeAtLaunch = 0;
    double missileSpeed = 0;
    double killProbability = 0;
    double draw = 0;
    bool hit = false;
    double hitTime = 0;

    friend bool operator==(const LaunchEvent&, const LaunchEvent&) = default;
};

// Hooks for a caller that wants to see every launch. The default does nothing and costs
// nothing: the untraced loop never builds an event.
struct NoTrace {
    void series(const EngagementState&) {}
    void launch(const LaunchEvent&) {}
    void trial(Outcome, double /*aircraftHit*/, double /*batteryHit*/) {}
};

// The same hooks chosen at run time (the batch program's trace file).
class SeriesObserver {
public:
    virtual ~SeriesObserver() = default;
    virtual void series(const EngagementState&) {}
    virtual void launch(const LaunchEvent&) {}
    virtual void trial(Outcome, double /*aircraftHit*/, double /*batteryHit*/) {}
};

}  // namespace airduel
