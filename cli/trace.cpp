#include "trace.h"

namespace airduel {

const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::BatteryDestroyedOnly: return "batteryDestroyedOnly";
        case Outcome::AircraftDestroyedOnly: return "aircraftDestroyedOnly";
        case Outcome::BothDestroyed: return "bothDestroyed";
        case Outcome::BothIntact: return "bothIntact";
        case Outcome::None: break;
    }
    return "none";
}

void JsonTrace::series(const EngagementState& st) {
    JsonLine()
        .field("series", series_)
        .field("trials", trials_)
        .field("turnTime", st.turnTime)
        .field("horizon", st.horizon)
        .field("batteryMissileLimit", st.batteryMissileLimit)
        .writeTo(out_);
}

void JsonTrace::launch(Side side, std::int32_t clock, const EngagementState& st) {
    const bool battery = side == Side::Battery;
    const std::int32_t k = battery ? st.batteryShot : st.aircraftShot;
    const double L = battery ? st.batteryLaunchTime[k] : st.aircraftLaunchTime[k];
    JsonLine()
        .field("series", series_)
        .field("trial", trial_)
        .name("side", battery ? "battery" : "aircraft")
        .field("k", k)
        .field("clock", clock)
        .field("launchTime", L)
        .field("range", rangeAt(scenario_, st, L))
        .field("speed", battery ? st.batteryMissileSpeed : st.aircraftMissileSpeed)
        .field("probability", battery ? st.batteryKillProbability : st.aircraftKillProbability)
        .field("draw", st.lastDraw)
        .field("hit", battery ? !st.aircraftIntact : !st.batteryIntact)
        .field("hitTime", battery ? st.batteryHitTime[k] : st.aircraftHitTime[k])
        .writeTo(out_);
}

void JsonTrace::trial(Outcome o, double a, double b) {
    JsonLine()
        .field("series", series_)
        .field("trial", trial_++)
        .name("outcome", outcomeName(o))
        .field("a", a)
        .field("b", b)
        .writeTo(out_);
}

}  // namespace airduel
