// SPDX-License-Identifier: GPL-3.0-or-later
// The expected running sums along a closed sequence, where X spreads over many cycles,
// against the same sums with X's masses walked one by one.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exact/orbitsums.h"

using namespace airduel::exact;

namespace {

// A sequence that runs into a cycle after `start` values; f's values drawn in [-1, 1].
struct Closed {
    Orbit orbit;
    std::vector<long double> f;
    Closed(std::size_t start, std::size_t period, std::uint64_t seed) {
        std::mt19937_64 rng(seed);
        std::uniform_real_distribution<double> value(-1, 1);
        for (std::size_t j = 0; j < start + period; ++j) {
            orbit.values.push_back(static_cast<double>(j));
            f.push_back(value(rng));
        }
        orbit.cycleStart = start;
        orbit.closed = true;
    }
};

TEST(OrbitSums, SpreadOverManyCyclesEqualsTheWalk) {
    struct Case {
        std::size_t start, period;
        long double beta, q;
        std::int64_t T;
    };
    const Case cases[] = {
        {0, 1, 1, 0.3L, 2000000},            {1, 1, 1, 0.001L, 50000000},      {5, 3, 1, 0.5L, 1000000},
        {2, 50, 1, 0.9L, 3000000},           {7, 1000, 1, 0.2L, 20000000},     {3, 4163, 1, 0.4L, 100000000},
        {1, 1, 1 - 1e-9L, 0.01L, 100000000}, {1, 1, 1 - 1e-6L, 0.3L, 1000000}, {0, 2, 1 - 1e-7L, 0.5L, 5000000},
        {4, 37, 1 - 1e-5L, 0.7L, 2000000},   {2, 500, 1 - 1e-12L, 0.05L, 200000000},
        {9, 1000, 1 - 1e-4L, 0.6L, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + ", period " + std::to_string(c.period) + ", beta " +
                     std::to_string(static_cast<double>(c.beta)) + ", T " + std::to_string(c.T));
        Closed seq(c.start, c.period, c.period * 7 + c.start);
        OrbitValues values(seq.orbit, 0, [&](double x) { return seq.f[static_cast<std::size_t>(x)]; });
        OrbitSums fast(values, c.beta), walked(values, c.beta);
        StopCheck stop{std::stop_token{}};
        const auto e = fast.expectedSum(c.T, c.q, stop);
        const auto w = walked.walkedSum(c.T, c.q, stop);
        ASSERT_TRUE(e && w);
        // The walk itself carries the rounding of a few hundred thousand steps.
        EXPECT_NEAR(static_cast<double>(*e), static_cast<double>(*w), 1e-14 * std::max(1.0L, std::fabs(*w)))
            << static_cast<double>(*e - *w);
    }
}

}  // namespace
