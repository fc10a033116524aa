// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole-number clock of a firing phase: where a side's reach is met, and the walk of a
// phase from launch to launch. A phase fires whenever the range at its clock is within the
// side's reach, then moves the clock on by the side's launch interval, else by one.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engagement.h"

namespace airduel {

// Whole clock values a phase may take; a step past them ends the phase instead of
// wrapping the 32-bit clock.
struct ClockBounds {
    std::int64_t low = std::numeric_limits<std::int32_t>::min();
    std::int64_t high = std::numeric_limits<std::int32_t>::max();
};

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

// Walks one phase as if every launch missed: calls onLaunch(clock) for each launch, up to
// maxLaunches of them, while the clock is not beyond `last` and onLaunch returns true.
template <class OnLaunch>
void walkPhase(const Scenario& s, const EngagementState& st, const Reach& reach, std::int32_t maxLaunches,
               std::int64_t last, std::int32_t interval, ClockBounds bounds, OnLaunch&& onLaunch) {
    std::int64_t clock = 0;
    std::int32_t shots = 0;
    while (clock <= last && shots < maxLaunches) {
        if (!inReach(s, st, clock, reach.reach)) {
            clock = nextInReach(s, st, reach, clock + 1, last);
            continue;
        }
        ++shots;
        if (!onLaunch(static_cast<std::int32_t>(clock))) break;
        if (!advance(clock, interval, bounds)) break;
    }
}

}  // namespace detail
}  // namespace airduel
