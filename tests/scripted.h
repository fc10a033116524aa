// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test doubles for the simulation: a random source that returns scripted draws, and a
// trace that records every launch and trial.

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "sim/trials.h"

namespace airduel::testing {

struct ScriptedSource {
    std::vector<double> draws;
    std::size_t next = 0;
    explicit ScriptedSource(std::vector<double> d) : draws(std::move(d)) {}
    double draw() {
        if (next == draws.size()) throw std::logic_error("scripted draws exhausted");
        return draws[next++];
    }
    bool exhausted() const { return next == draws.size(); }
};

// Counts the draws taken from another source, so that "one draw per launch" can be checked.
template <class S>
struct CountingSource {
    S source;
    std::uint64_t taken = 0;
    double draw() {
        ++taken;
        return source.draw();
    }
};

// Always the same draw, for "every launch misses" and similar scripts.
struct ConstantSource {
    double value;
    double draw() { return value; }
};

struct RecordingTrace {
    std::vector<LaunchEvent> launches;
    std::vector<Outcome> outcomes;
    void series(const EngagementState&) {}
    void launch(const LaunchEvent& e) { launches.push_back(e); }
    void trial(Outcome o, double, double) { outcomes.push_back(o); }

    std::vector<std::int32_t> clocks(Side side) const {
        std::vector<std::int32_t> out;
        for (const LaunchEvent& l : launches)
            if (l.side == side) out.push_back(l.clock);
        return out;
    }
};

inline Scenario scenario(std::int32_t v, std::int32_t ai, std::int32_t ac, std::int32_t ar, std::int32_t bi,
                         std::int32_t bc, std::int32_t br) {
    return Scenario{v, ai, ac, ar, bi, bc, br};
}

inline const Scenario kInitial = scenario(200, 2, 3, 1000, 10, 3, 1400);

}  // namespace airduel::testing
