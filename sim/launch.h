// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two launch steps: launch time, missile speed and kill probability at the range at
// launch, one draw, and on a hit the hit time and the target's flag. The figures of a
// launch and its hit time are pure functions of the scenario, turnTime, the missile number
// and (for the battery) the missile's previous hit time, so a trial series can work them out
// once; the steps below compose them into one launch on the shared state.

#include <concepts>
#include <optional>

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

// What a launch stores before its draw.
struct LaunchFigures {
    double launchTime;
    double range;  // rangeAt(launchTime)
    double speed;
    double probability;
};

inline LaunchFigures batteryFigures(const Scenario& s, const EngagementState& st, std::int32_t k) {
    const ext interval = static_cast<ext>(i32::mul(i32::sub(k, 1), s.batteryLaunchInterval));
    LaunchFigures f;
    f.launchTime = aircraftOutranges(s)
        ? store(closingTime(s, s.aircraftMissileRange, s.batteryMissileRange) + interval)
        : store(interval);
    f.range = rangeAt(s, st, f.launchTime);
    const ext rL = f.range;
    // The square term's factor is exactly 0.0: it adds nothing, but it is part of the law.
    f.speed = store(law::kSpeedFactor * rL + 750 - 0.0L * (rL * rL));
    f.probability = rL > 2700 ? store(law::kBatteryBase - law::kBatteryFalloff * rL) : law::kBatteryNearProbability;
    return f;
}

inline LaunchFigures aircraftFigures(const Scenario& s, const EngagementState& st, std::int32_t k) {
    const ext interval = aircraftLaunchOffset(s, k);
    LaunchFigures f;
    f.launchTime = aircraftOutranges(s)
        ? store(interval)
        : store(closingTime(s, s.batteryMissileRange, s.aircraftMissileRange) + interval);
    f.range = rangeAt(s, st, f.launchTime);
    const ext rL = f.range;
    f.speed = store(law::kSpeedFactor * rL + 600 - law::kAircraftSquare * (rL * rL));
    f.probability = rL > 1500 ? store(law::kAircraftBase - law::kAircraftFalloff * rL) : law::kAircraftNearProbability;
    return f;
}

// The hit time a battery missile records from its previous hit time H; empty where no
// case applies and the entry keeps H.
inline std::optional<double> batteryHitTime(const Scenario& s, const EngagementState& st, const LaunchFigures& f,
                                            double H) {
    const double L = f.launchTime;
    const double T = st.turnTime;
    const ext rH = rangeAt(s, st, H);
    const ext speed = f.speed;
    const ext v = s.aircraftSpeed;
    if (L < T && H < T) return store(L - checkedDiv(rH, rH * speed + v));
    if (L > T && H > T) return store(L - checkedDiv(rH, rH * speed - v));
    if (L < T && H > T) {
        const std::int32_t D = i32::mul(
            i32::mul(i32::sub(s.aircraftMissileRange, i32::sub(s.batteryMissileCount, 1)), s.aircraftSpeed),
            s.aircraftLaunchInterval);
        return store(T - checkedDiv(rH - D, rH * speed - v));
    }
    return std::nullopt;
}

inline double aircraftHitTime(const Scenario& s, const LaunchFigures& f) {
    const ext rL = f.range;
    const ext speed = f.speed;
    return store(f.launchTime + checkedDiv(rL, rL * speed + s.aircraftSpeed));
}

template <DrawSource Source>
void batteryLaunchStep(const Scenario& s, EngagementState& st, Source& source) {
    const std::int32_t k = st.batteryShot;
    const LaunchFigures f = batteryFigures(s, st, k);
    st.batteryLaunchTime[k] = f.launchTime;
    st.batteryMissileSpeed = f.speed;
    st.batteryKillProbability = f.probability;
    st.lastDraw = source.draw();
    if (st.lastDraw > st.batteryKillProbability) return;
    if (const auto hit = batteryHitTime(s, st, f, st.batteryHitTime[k])) st.batteryHitTime[k] = *hit;
    st.aircraftIntact = false;
}

template <DrawSource Source>
void aircraftLaunchStep(const Scenario& s, EngagementState& st, Source& source) {
    const std::int32_t k = st.aircraftShot;
    const LaunchFigures f = aircraftFigures(s, st, k);
    st.aircraftLaunchTime[k] = f.launchTime;
    st.aircraftMissileSpeed = f.speed;
    st.aircraftKillProbability = f.probability;
    st.lastDraw = source.draw();
    if (st.lastDraw > st.aircraftKillProbability) return;
    st.aircraftHitTime[k] = aircraftHitTime(s, f);
    st.batteryIntact = false;
}

}  // namespace airduel
