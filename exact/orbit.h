// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hit times one battery missile leaves in its entry, hit after hit: x, g(x), g(g(x)), ...
// where g is the battery's hit-time step for that missile (the identity where no case of
// the step applies). Doubles are finite, so the sequence runs into a cycle unless a hit
// faults first.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "exactstopped.h"
#include "sim/floaterror.h"

namespace airduel::exact {

struct Orbit {
    std::vector<double> values;      // values[j]: the entry after j hits
    std::size_t cycleStart = 0;      // with closed: values[cycleStart..] repeat for ever
    bool closed = false;
    std::optional<std::size_t> faultAfter;  // the hit after that many hits raises a fault

    std::size_t cycleLength() const { return values.size() - cycleStart; }
    // The entry after j hits, where known: j below values.size(), or any j once closed.
    double at(std::size_t j) const {
        if (j < values.size()) return values[j];
        return values[cycleStart + (j - cycleStart) % cycleLength()];
    }
};

// Follows step from x until the sequence repeats a value (bit for bit), a step raises
// FloatError, or maxLength values are known. Brent's cycle search: one comparison a step,
// no table of the values seen. Throws ExactStopped where stop asks for it.
template <class Step>
Orbit followOrbit(double x, Step step, std::size_t maxLength, StopCheck& stop) {
    Orbit orbit;
    orbit.values.push_back(x);
    const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    std::size_t marked = 0, power = 1;  // compare each new value with values[marked]
    while (orbit.values.size() < maxLength) {
        stop();
        double next;
        try {
            next = step(orbit.values.back());
        } catch (const FloatError&) {
            orbit.faultAfter = orbit.values.size() - 1;
            return orbit;
        }
        if (same(next, orbit.values[marked])) {
            // A cycle of length size - marked; it starts at the first j with values[j] equal
            // to values[j + length].
            const std::size_t length = orbit.values.size() - marked;
            orbit.values.push_back(next);
            std::size_t mu = 0;
            while (!same(orbit.values[mu], orbit.values[mu + length])) ++mu;
            orbit.values.resize(mu + length);
            orbit.cycleStart = mu;
            orbit.closed = true;
            return orbit;
        }
        orbit.values.push_back(next);
        if (orbit.values.size() - 1 - marked == power) {
            marked = orbit.values.size() - 1;
            power *= 2;
        }
    }
    return orbit;
}

}  // namespace airduel::exact
