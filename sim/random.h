// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process-wide random source: pcg64, each draw built by hand from the top 53 bits so
// results never depend on a standard library's distribution code.

#include <cstdint>

#include <pcg_random.hpp>

namespace airduel {

class PcgSource {
public:
    explicit PcgSource(std::uint64_t seed) : gen_(seed) {}
    // One of pcg64's independent streams for the same seed (a study's point, --stream).
    PcgSource(std::uint64_t seed, std::uint64_t stream) : gen_(seed, stream) {}
    double draw() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }

private:
    pcg64 gen_;
};

// A seed from the high-resolution clock: its low 32 bits.
std::uint32_t clockSeed();

}  // namespace airduel
