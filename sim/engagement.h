// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared engagement state, the times derived per trial series, and the range law.

#include <array>
#include <cstdint>

#include "floaterror.h"
#include "int32.h"
#include "scenario.h"

namespace airduel {

// Entry 0 of each array is never written: it stands for "no launch" (shot counter 0) and
// reads 0.0, so entry k belongs to missile number k.
using MissileTimes = std::array<double, kMaxMissiles + 1>;

struct EngagementState {
    double turnTime = 0.0;
    double horizon = 0.0;
    std::int32_t batteryMissileLimit = 0;
    MissileTimes aircraftLaunchTime{};
    MissileTimes aircraftHitTime{};
    MissileTimes batteryLaunchTime{};
    MissileTimes batteryHitTime{};
    std::int32_t aircraftShot = 0;
    std::int32_t batteryShot = 0;
    bool aircraftIntact = false;
    bool batteryIntact = false;
    double aircraftMissileSpeed = 0.0;
    double batteryMissileSpeed = 0.0;
    double aircraftKillProbability = 0.0;
    double batteryKillProbability = 0.0;
    double lastDraw = 0.0;
};

// Equal missile ranges count as "battery range larger": the difference term is then 0
// and every formula stays continuous.
inline bool aircraftOutranges(const Scenario& s) {
    return s.aircraftMissileRange > s.batteryMissileRange;
}

inline std::int32_t openingRange(const Scenario& s) {
    return aircraftOutranges(s) ? s.aircraftMissileRange : s.batteryMissileRange;
}

// (a - b) / V, the time the aircraft needs to close the gap between two ranges.
inline ext closingTime(const Scenario& s, std::int32_t a, std::int32_t b) {
    return checkedDiv(static_cast<ext>(i32::sub(a, b)), static_cast<ext>(s.aircraftSpeed));
}

// Launch time of the aircraft's missile k, counted from 1.
inline ext aircraftLaunchOffset(const Scenario& s, std::int32_t k) {
    return static_cast<ext>(i32::mul(i32::sub(k, 1), s.aircraftLaunchInterval));
}

inline void deriveTimes(const Scenario& s, EngagementState& st) {
    const ext lastLaunch = aircraftLaunchOffset(s, s.aircraftMissileCount);
    if (aircraftOutranges(s))
        st.turnTime = store(lastLaunch);
    else
        st.turnTime = store(closingTime(s, s.batteryMissileRange, s.aircraftMissileRange) + lastLaunch);
    st.horizon = store(2 * (closingTime(s, s.batteryMissileRange, s.aircraftMissileRange) + lastLaunch));
    st.batteryMissileLimit = s.batteryMissileCount;
}

// Range at time t: closing at the aircraft's speed until turnTime, opening after it.
inline double rangeAt(const Scenario& s, const EngagementState& st, double t) {
    const ext v = s.aircraftSpeed;
    if (t < st.turnTime) return store(openingRange(s) - v * t);
    const ext twiceV = i32::mul(2, s.aircraftSpeed);
    return store(openingRange(s) - twiceV * st.turnTime + v * t);
}

}  // namespace airduel
