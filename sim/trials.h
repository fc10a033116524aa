#pragma once
// One trial series: a battery phase, then an aircraft phase, per trial, on the shared
// state; each trial is sorted into at most one of four outcomes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engagement.h"
#include "launch.h"

namespace airduel {

struct OutcomeTally {
    std::int32_t batteryDestroyedOnly = 0;
    std::int32_t aircraftDestroyedOnly = 0;
    std::int32_t bothDestroyed = 0;
    std::int32_t bothIntact = 0;

    friend bool operator==(const OutcomeTally&, const OutcomeTally&) = default;
};

enum class Outcome { None, BatteryDestroyedOnly, AircraftDestroyedOnly, BothDestroyed, BothIntact };
enum class Side { Battery, Aircraft };

// Hooks for a caller that wants to see every launch (the batch program's trace). The
// default does nothing and costs nothing.
struct NoTrace {
    void series(const EngagementState&) {}
    void launch(Side, std::int32_t /*clock*/, const EngagementState&) {}
    void trial(Outcome, double /*a*/, double /*b*/) {}
};

// Whole clock values a phase may take; a step past them ends the phase instead of
// wrapping the 32-bit clock.
struct ClockBounds {
    std::int64_t low = std::numeric_limits<std::int32_t>::min();
    std::int64_t high = std::numeric_limits<std::int32_t>::max();
};

inline Outcome sortTrial(const EngagementState& st, double a, double b) {
    if (!st.aircraftIntact && !st.batteryIntact) return Outcome::BothDestroyed;
    if (st.aircraftIntact && !st.batteryIntact)
        return (a >= 0 && a < b) ? Outcome::BatteryDestroyedOnly : Outcome::None;
    if (!st.aircraftIntact && st.batteryIntact)
        return (b >= 0 && b < a) ? Outcome::AircraftDestroyedOnly : Outcome::None;
    return Outcome::BothIntact;
}

inline void count(OutcomeTally& t, Outcome o) {
    switch (o) {
        case Outcome::BatteryDestroyedOnly: ++t.batteryDestroyedOnly; break;
        case Outcome::AircraftDestroyedOnly: ++t.aircraftDestroyedOnly; break;
        case Outcome::BothDestroyed: ++t.bothDestroyed; break;
        case Outcome::BothIntact: ++t.bothIntact; break;
        case Outcome::None: break;
    }
}

namespace detail {

inline constexpr std::int64_t kNoClock = std::numeric_limits<std::int64_t>::min();

inline bool inReach(const Scenario& s, const EngagementState& st, std::int64_t clock, std::int32_t reach) {
    return rangeAt(s, st, static_cast<double>(clock)) <= reach;
}

// Rounds an extended clock estimate up to a whole clock, saturating far outside 32 bits.
inline std::int64_t ceilClock(ext x) {
    constexpr ext kFar = 0x1p40L;
    if (!(x > -kFar)) return -(std::int64_t{1} << 40);
    if (x >= kFar) return std::int64_t{1} << 40;
    const auto whole = static_cast<std::int64_t>(x);  // truncates towards zero
    return whole < x ? whole + 1 : whole;
}

// Where one side's reach is met, fixed for a trial series: the first whole clock on the
// opening side of the range law (clock >= turnTime), and on each side the whole clock
// nearest to where the unrounded law crosses the reach.
struct Reach {
    std::int32_t reach;
    std::int64_t openingClock;
    std::int64_t closingCross;
    std::int64_t openingCross;
    bool closingFirst;  // V > 0: on the closing side the range falls into reach, later out of it

    Reach(const Scenario& s, const EngagementState& st, std::int32_t r) : reach(r) {
        const ext v = s.aircraftSpeed;
        const ext twiceV = i32::mul(2, s.aircraftSpeed);  // wraps in 32 bits, as in the range law
        openingClock = ceilClock(st.turnTime);
        closingCross = ceilClock((openingRange(s) - static_cast<ext>(r)) / v);
        openingCross = ceilClock((static_cast<ext>(r) - openingRange(s) + twiceV * st.turnTime) / v);
        closingFirst = s.aircraftSpeed > 0;
    }
};

// First clock in [lo, hi] within reach, where "within reach" switches at most once and,
// if reachGrows, only from out to in; kNoClock if none. The search starts at `estimate`
// and gallops to the exact switch, so it evaluates the range law only a few times however
// far the clock has to move.
inline std::int64_t firstInReach(const Scenario& s, const EngagementState& st, std::int32_t reach,
                                 std::int64_t lo, std::int64_t hi, bool reachGrows, std::int64_t estimate) {
    if (lo > hi) return kNoClock;
    if (!reachGrows) return inReach(s, st, lo, reach) ? lo : kNoClock;
    const std::int64_t start = std::clamp(estimate, lo, hi);
    std::int64_t inside, outside;  // a clock known within reach, and one known (or taken) out of it
    if (inReach(s, st, start, reach)) {
        inside = start;
        outside = lo - 1;
        for (std::int64_t step = 1; inside - step >= lo; step *= 2) {
            if (!inReach(s, st, inside - step, reach)) {
                outside = inside - step;
                break;
            }
            inside -= step;
        }
    } else {
        outside = start;
        for (std::int64_t step = 1;; step *= 2) {
            if (outside == hi) return kNoClock;
            const std::int64_t probe = hi - outside <= step ? hi : outside + step;
            if (inReach(s, st, probe, reach)) {
                inside = probe;
                break;
            }
            outside = probe;
        }
    }
    while (inside - outside > 1) {
        const std::int64_t mid = outside + (inside - outside) / 2;
        (inReach(s, st, mid, reach) ? inside : outside) = mid;
    }
    return inside;
}

// The first whole clock value in [from, last] at which the range is within reach, or
// last + 1 if there is none. On either side of turnTime the computed range is monotone in
// a whole clock (V × clock is exact at extended precision), so within reach switches at
// most once per side, and the search above finds the switch through the same comparisons
// that stepping one by one would make, without visiting billions of clock values.
inline std::int64_t nextInReach(const Scenario& s, const EngagementState& st, const Reach& r, std::int64_t from,
                                std::int64_t last) {
    if (from > last) return last + 1;
    const std::int64_t opening = std::clamp(r.openingClock, from, last + 1);
    std::int64_t c = firstInReach(s, st, r.reach, from, opening - 1, r.closingFirst, r.closingCross);
    if (c == kNoClock) c = firstInReach(s, st, r.reach, opening, last, !r.closingFirst, r.openingCross);
    return c == kNoClock ? last + 1 : c;
}

// The last whole clock value not beyond `limit`, within the clock's bounds.
inline std::int64_t lastClockUpTo(double limit, ClockBounds bounds) {
    if (limit >= static_cast<double>(bounds.high)) return bounds.high;
    if (limit < static_cast<double>(bounds.low)) return bounds.low - 1;
    return static_cast<std::int64_t>(std::floor(limit));
}

// Advances the clock by a launch interval; false when that would leave the clock's range.
inline bool advance(std::int64_t& clock, std::int32_t interval, ClockBounds bounds) {
    clock += interval;
    return clock >= bounds.low && clock <= bounds.high;
}

template <DrawSource Source, class Trace>
void batteryPhase(const Scenario& s, EngagementState& st, const Reach& reach, Source& source, Trace& trace,
                  ClockBounds bounds) {
    st.batteryShot = 0;
    st.aircraftIntact = true;
    const std::int64_t last = lastClockUpTo(st.horizon, bounds);
    std::int64_t clock = 0;
    while (clock <= last && st.aircraftIntact && st.batteryShot < st.batteryMissileLimit) {
        if (!inReach(s, st, clock, s.batteryMissileRange)) {
            clock = nextInReach(s, st, reach, clock + 1, last);
            continue;
        }
        ++st.batteryShot;
        batteryLaunchStep(s, st, source);
        trace.launch(Side::Battery, static_cast<std::int32_t>(clock), st);
        if (!advance(clock, s.batteryLaunchInterval, bounds)) break;
    }
}

template <DrawSource Source, class Trace>
void aircraftPhase(const Scenario& s, EngagementState& st, const Reach& reach, Source& source, Trace& trace,
                   ClockBounds bounds) {
    st.aircraftShot = 0;
    st.batteryIntact = true;
    std::int64_t clock = 0;
    // No time limit: the phase also ends once no later whole clock can bring a launch.
    while (clock <= bounds.high && st.batteryIntact && st.aircraftShot < s.aircraftMissileCount) {
        if (!inReach(s, st, clock, s.aircraftMissileRange)) {
            clock = nextInReach(s, st, reach, clock + 1, bounds.high);
            continue;
        }
        ++st.aircraftShot;
        aircraftLaunchStep(s, st, source);
        trace.launch(Side::Aircraft, static_cast<std::int32_t>(clock), st);
        if (!advance(clock, s.aircraftLaunchInterval, bounds)) break;
    }
}

}  // namespace detail

// Runs `trials` trials on the current scenario and the shared state; the per-missile
// arrays carry over from earlier trials, series and commands, as the model intends.
template <DrawSource Source, class Trace = NoTrace>
OutcomeTally runTrialSeries(const Scenario& s, EngagementState& st, Source& source, std::int32_t trials,
                            Trace&& trace = Trace{}, ClockBounds bounds = {}) {
    checkCapacity(s);
    deriveTimes(s, st);
    trace.series(st);
    const detail::Reach batteryReach(s, st, s.batteryMissileRange);
    const detail::Reach aircraftReach(s, st, s.aircraftMissileRange);
    OutcomeTally tally;
    for (std::int32_t i = 0; i < trials; ++i) {
        detail::batteryPhase(s, st, batteryReach, source, trace, bounds);
        detail::aircraftPhase(s, st, aircraftReach, source, trace, bounds);
        const double a = st.aircraftHitTime[st.aircraftShot];
        const double b = st.batteryHitTime[st.batteryShot];
        const Outcome o = sortTrial(st, a, b);
        count(tally, o);
        trace.trial(o, a, b);
    }
    return tally;
}

}  // namespace airduel
