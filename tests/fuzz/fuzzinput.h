// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fuzz input read as little-endian numbers at fixed offsets; bytes past its end read as zero,
// so that every input, however short, means something.

#include <cstddef>
#include <cstdint>

#include "sim/scenario.h"

namespace airduel::fuzz {

struct Input {
    const std::uint8_t* data;
    std::size_t size;

    std::uint64_t read(std::size_t at, std::size_t bytes) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            if (at + i < size) v |= std::uint64_t{data[at + i]} << (8 * i);
        return v;
    }
    std::int32_t int32(std::size_t at) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(read(at, 4)));
    }
    // The seven inputs in field order, 4 bytes each, from `at`.
    Scenario scenario(std::size_t at) const {
        Scenario s;
        for (int i = 0; i < Scenario::kFieldCount; ++i) s.field(i) = int32(at + 4 * static_cast<std::size_t>(i));
        return s;
    }
};

}  // namespace airduel::fuzz
