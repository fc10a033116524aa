// SPDX-License-Identifier: GPL-3.0-or-later
#include "random.h"

#include <chrono>

namespace airduel {

std::uint32_t clockSeed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // The count passes through an unsigned 64-bit value first, so narrowing simply drops the high
    // bits.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks));
}

}  // namespace airduel
