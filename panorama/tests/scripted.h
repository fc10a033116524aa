#pragma once
// A draw source that returns a script of draws, so a trial's hits and misses are chosen
// by the test.

#include <stdexcept>
#include <utility>
#include <vector>

namespace airduel::panorama::testing {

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

}  // namespace airduel::panorama::testing
