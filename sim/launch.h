#pragma once
// The two launch steps: launch time, missile speed and kill probability at the range at
// launch, one draw, and on a hit the hit time and the target's flag.

#include "engagement.h"
#include "floaterror.h"
#include "int32.h"

namespace airduel {

// The laws' constants at extended precision; the two fixed probabilities are doubles.
namespace law {
inline constexpr ext kSpeedFactor = 0.2L;
inline constexpr ext kBatteryFalloff = 5e-05L;
inline constexpr ext kBatteryBase = 1.1L;
inline constexpr ext kAircraftSquare = 8.33e-06L;
inline constexpr ext kAircraftFalloff = 3.3e-06L;
inline constexpr ext kAircraftBase = 0.764L;
inline constexpr double kBatteryNearProbability = 0.7;
inline constexpr double kAircraftNearProbability = 0.6;
}  // namespace law

// A source of uniform draws in [0, 1): anything with double draw().
template <class S>
concept DrawSource = requires(S s) {
    { s.draw() } -> std::convertible_to<double>;
};

template <DrawSource Source>
void batteryLaunchStep(const Scenario& s, EngagementState& st, Source& source) {
    const std::int32_t k = st.batteryShot;
    const ext interval = static_cast<ext>(i32::mul(i32::sub(k, 1), s.batteryLaunchInterval));
    const double L = aircraftOutranges(s)
        ? store(closingTime(s, s.aircraftMissileRange, s.batteryMissileRange) + interval)
        : store(interval);
    st.batteryLaunchTime[k] = L;
    const ext rL = rangeAt(s, st, L);
    // The square term's factor is exactly 0.0: it adds nothing, but it is part of the law.
    st.batteryMissileSpeed = store(law::kSpeedFactor * rL + 750 - 0.0L * (rL * rL));
    st.batteryKillProbability = rL > 2700 ? store(law::kBatteryBase - law::kBatteryFalloff * rL)
                                          : law::kBatteryNearProbability;
    st.lastDraw = source.draw();
    if (st.lastDraw > st.batteryKillProbability) return;

    const double T = st.turnTime;
    const double H = st.batteryHitTime[k];
    const ext rH = rangeAt(s, st, H);
    const ext speed = st.batteryMissileSpeed;
    const ext v = s.aircraftSpeed;
    if (L < T && H < T) {
        st.batteryHitTime[k] = store(L - checkedDiv(rH, rH * speed + v));
    } else if (L > T && H > T) {
        st.batteryHitTime[k] = store(L - checkedDiv(rH, rH * speed - v));
    } else if (L < T && H > T) {
        const std::int32_t D = i32::mul(
            i32::mul(i32::sub(s.aircraftMissileRange, i32::sub(s.batteryMissileCount, 1)), s.aircraftSpeed),
            s.aircraftLaunchInterval);
        st.batteryHitTime[k] = store(T - checkedDiv(rH - D, rH * speed - v));
    }
    st.aircraftIntact = false;
}

template <DrawSource Source>
void aircraftLaunchStep(const Scenario& s, EngagementState& st, Source& source) {
    const std::int32_t k = st.aircraftShot;
    const ext interval = aircraftLaunchOffset(s, k);
    const double L = aircraftOutranges(s)
        ? store(interval)
        : store(closingTime(s, s.batteryMissileRange, s.aircraftMissileRange) + interval);
    st.aircraftLaunchTime[k] = L;
    const ext rL = rangeAt(s, st, L);
    st.aircraftMissileSpeed = store(law::kSpeedFactor * rL + 600 - law::kAircraftSquare * (rL * rL));
    st.aircraftKillProbability = rL > 1500 ? store(law::kAircraftBase - law::kAircraftFalloff * rL)
                                           : law::kAircraftNearProbability;
    st.lastDraw = source.draw();
    if (st.lastDraw > st.aircraftKillProbability) return;

    const ext speed = st.aircraftMissileSpeed;
    st.aircraftHitTime[k] = store(L + checkedDiv(rL, rL * speed + s.aircraftSpeed));
    st.batteryIntact = false;
}

}  // namespace airduel
