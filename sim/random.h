// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process-wide random source: pcg64, each draw built by hand from the top 53 bits so
// results never depend on a standard library's distribution code.

#include <bit>
#include <cstdint>

#include <pcg_random.hpp>

namespace airduel {

// pcg64 is a 128-bit linear congruential generator underneath: each draw steps the state
// to a·state + c and outputs a function of the new state. k steps are one such step too,
// with their own a and c, so a series can jump over draws and draw ahead.
using LcgState = pcg_extras::pcg128_t;

struct LcgJump {
    LcgState mult = 1;
    LcgState plus = 0;
    LcgState operator()(LcgState s) const { return mult * s + plus; }
};

// `steps` applications of `step` as one jump, in O(log steps) (Brown's method).
constexpr LcgJump repeated(LcgJump step, std::uint64_t steps) {
    LcgJump acc;
    for (; steps; steps >>= 1) {
        if (steps & 1) {
            acc.mult *= step.mult;
            acc.plus = acc.plus * step.mult + step.plus;
        }
        step.plus = (step.mult + 1) * step.plus;
        step.mult *= step.mult;
    }
    return acc;
}

// pcg64's output of a state (xor of the halves, rotated by the top six bits) and the
// draw's 53 bits: a draw is drawBits · 2^-53.
inline std::int64_t drawBits(LcgState s) {
    const auto hi = static_cast<std::uint64_t>(s >> 64);
    const auto lo = static_cast<std::uint64_t>(s);
    return static_cast<std::int64_t>(std::rotr(hi ^ lo, static_cast<int>(hi >> 58)) >> 11);
}
inline double drawOf(LcgState s) { return static_cast<double>(drawBits(s)) * 0x1.0p-53; }

// The draws that hit a probability p (draw <= p) are exactly those with drawBits below
// this bound: 0 when no draw can hit (p < 0, or not a number), 2^53 when every draw does.
inline std::int64_t hitBound(double p) {
    const double scaled = p * 0x1.0p53;  // exact: a power of two
    if (!(scaled >= 0)) return 0;
    if (scaled >= 0x1.0p53) return std::int64_t{1} << 53;
    return static_cast<std::int64_t>(scaled) + 1;
}

class PcgSource {
public:
    explicit PcgSource(std::uint64_t seed) : gen_(seed) {}
    // One of pcg64's independent streams for the same seed (a study's point, --stream).
    PcgSource(std::uint64_t seed, std::uint64_t stream) : gen_(seed, stream) {}
    double draw() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }

    // The generator as an LCG: its state, and the step one draw takes.
    LcgState state() const { return gen_.state(); }
    void setState(LcgState s) { gen_.setState(s); }
    LcgJump step() const { return {Engine::multiplier(), gen_.increment()}; }

    friend bool operator==(const PcgSource& a, const PcgSource& b) {
        return a.state() == b.state() && a.gen_.increment() == b.gen_.increment();
    }

private:
    struct Engine : pcg64 {
        using pcg64::pcg64;
        using pcg64::multiplier;
        LcgState state() const { return state_; }
        void setState(LcgState s) { state_ = s; }
        LcgState increment() const { return pcg64::increment(); }
    };
    Engine gen_;
};

// A seed from the high-resolution clock: its low 32 bits.
std::uint32_t clockSeed();

}  // namespace airduel
