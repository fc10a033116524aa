// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seven whole-number inputs of an engagement, in the order of the input fields.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace airduel {

struct Scenario {
    std::int32_t aircraftSpeed = 0;
    std::int32_t aircraftLaunchInterval = 0;
    std::int32_t aircraftMissileCount = 0;
    std::int32_t aircraftMissileRange = 0;
    std::int32_t batteryLaunchInterval = 0;
    std::int32_t batteryMissileCount = 0;
    std::int32_t batteryMissileRange = 0;

    static constexpr int kFieldCount = 7;

    // Field i (0-based) in input-field order.
    std::int32_t& field(int i) {
        std::int32_t* const fields[kFieldCount] = {&aircraftSpeed, &aircraftLaunchInterval,
            &aircraftMissileCount, &aircraftMissileRange, &batteryLaunchInterval,
            &batteryMissileCount, &batteryMissileRange};
        return *fields[i];
    }
    std::array<std::int32_t, kFieldCount> values() const {
        return {aircraftSpeed, aircraftLaunchInterval, aircraftMissileCount, aircraftMissileRange,
                batteryLaunchInterval, batteryMissileCount, batteryMissileRange};
    }
};

// The per-missile arrays hold this many launches per side and trial.
inline constexpr std::int32_t kMaxMissiles = 1000;

// A scenario the simulation refuses to run: more missiles on a side than the arrays hold.
// The programs show it through refusalText (scenariotext/refusal.h).
class ScenarioRefused : public std::runtime_error {
public:
    enum class Side { Aircraft, Battery };
    ScenarioRefused(Side side, std::int32_t count)
        : std::runtime_error(std::string(side == Side::Aircraft ? "aircraft" : "battery") + " missile count " +
                             std::to_string(count) + " is above " + std::to_string(kMaxMissiles)),
          side_(side),
          count_(count) {}
    Side side() const { return side_; }
    std::int32_t count() const { return count_; }

private:
    Side side_;
    std::int32_t count_;
};

// Refuses counts that would overrun the per-missile arrays; runs before anything is cleared.
inline void checkCapacity(const Scenario& s) {
    if (s.aircraftMissileCount > kMaxMissiles)
        throw ScenarioRefused(ScenarioRefused::Side::Aircraft, s.aircraftMissileCount);
    if (s.batteryMissileCount > kMaxMissiles)
        throw ScenarioRefused(ScenarioRefused::Side::Battery, s.batteryMissileCount);
}

}  // namespace airduel
