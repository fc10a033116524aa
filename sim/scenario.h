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

// A scenario the simulation refuses to run (more missiles than the arrays hold).
class ScenarioRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Refuses counts that would overrun the per-missile arrays; runs before anything is cleared.
inline void checkCapacity(const Scenario& s) {
    auto refuse = [](const char* side, std::int32_t count) {
        throw ScenarioRefused(std::string("Кол-во ракет в боекомплекте ") + side + " (" +
                              std::to_string(count) + ") больше " + std::to_string(kMaxMissiles) +
                              ": такой расчет невозможен");
    };
    if (s.aircraftMissileCount > kMaxMissiles) refuse("самолета", s.aircraftMissileCount);
    if (s.batteryMissileCount > kMaxMissiles) refuse("ЗРУ", s.batteryMissileCount);
}

}  // namespace airduel
