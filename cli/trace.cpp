// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace.h"

#include <nlohmann/json.hpp>
#include "measures/outcomes.h"


namespace airduel {

// Writes a trace as JSON lines: a head with the run's seed and inputs, then a line for each
// series, launch and finished trial. The head is returned unwritten, so the caller can still add
// to it. Launch lines take the current trial number, and trial() advances it after use, so a
// trial's launches must be reported before its outcome.
JsonLine traceHead(std::uint64_t seed, std::optional<std::uint64_t> stream,
                   const std::array<std::int32_t, Scenario::kFieldCount>& inputs) {
    JsonLine head;
    head.field("seed", seed);
    // Tests presence, not value, so stream 0 is still written.
    if (stream) head.field("stream", *stream);
    head.raw("inputs", nlohmann::json(inputs).dump());
    return head;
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

void JsonTrace::launch(const LaunchEvent& e) {
    JsonLine()
        .field("series", series_)
        .field("trial", trial_)
        .name("side", e.side == Side::Battery ? "battery" : "aircraft")
        .field("k", e.number)
        .field("clock", e.clock)
        .field("launchTime", e.launchTime)
        .field("range", e.rangeAtLaunch)
        .field("speed", e.missileSpeed)
        .field("probability", e.killProbability)
        .field("draw", e.draw)
        .field("hit", e.hit)
        .field("hitTime", e.hitTime)
        .writeTo(out_);
}

// The post-increment writes the old number: after a line for trial 4, later launches carry 5.
void JsonTrace::trial(Outcome o, double a, double b) {
    JsonLine()
        .field("series", series_)
        .field("trial", trial_++)
        .name("outcome", outcomeText(o).id)
        .field("a", a)
        .field("b", b)
        .writeTo(out_);
}

}  // namespace airduel
