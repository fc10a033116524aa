// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four outcomes of a trial, the tally of a series, and the rule that sorts a trial.

#include <cstdint>

namespace airduel {

enum class Side { Battery, Aircraft };
enum class Outcome { None, BatteryDestroyedOnly, AircraftDestroyedOnly, BothDestroyed, BothIntact };

struct OutcomeTally {
    std::int32_t batteryDestroyedOnly = 0;
    std::int32_t aircraftDestroyedOnly = 0;
    std::int32_t bothDestroyed = 0;
    std::int32_t bothIntact = 0;

    void add(Outcome o) {
        switch (o) {
            case Outcome::BatteryDestroyedOnly: ++batteryDestroyedOnly; break;
            case Outcome::AircraftDestroyedOnly: ++aircraftDestroyedOnly; break;
            case Outcome::BothDestroyed: ++bothDestroyed; break;
            case Outcome::BothIntact: ++bothIntact; break;
            case Outcome::None: break;
        }
    }
    friend bool operator==(const OutcomeTally&, const OutcomeTally&) = default;
};

// aircraftHit: the time the aircraft's last missile of the trial recorded (its hit-time
// entry); batteryHit likewise. A mixed result counts only when the scorer's hit comes
// before the other side's entry, which may be left over from an earlier trial.
inline Outcome classifyTrial(bool aircraftIntact, bool batteryIntact, double aircraftHit, double batteryHit) {
    if (!aircraftIntact && !batteryIntact) return Outcome::BothDestroyed;
    if (aircraftIntact && !batteryIntact)
        return (aircraftHit >= 0 && aircraftHit < batteryHit) ? Outcome::BatteryDestroyedOnly : Outcome::None;
    if (!aircraftIntact && batteryIntact)
        return (batteryHit >= 0 && batteryHit < aircraftHit) ? Outcome::AircraftDestroyedOnly : Outcome::None;
    return Outcome::BothIntact;
}

}  // namespace airduel
