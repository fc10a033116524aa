// SPDX-License-Identifier: GPL-3.0-or-later
// The closed-form sums over a command's trials against the same sums taken term by term.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "exact/binomialsums.h"

using namespace airduel::exact;

namespace {

// sum over n < T of (1 - r)^n P(Binomial(n, p) = j), trial after trial.
std::vector<long double> termByTerm(int T, long double p, long double r, std::size_t count) {
    // mass[j] is the chance of j hits in the n trials already taken; before the first trial that
    // is no hit, with chance 1.
    std::vector<long double> mass{1}, w(count, 0.0L);
    long double weight = 1;
    for (int n = 0; n < T; ++n) {
        // Added before this trial's own outcome is folded in, so trial n sees just the n before
        // it. With T 2, p 0.5, r 0.1: trial 0 adds 1 to w[0], then trial 1 adds 0.9 * 0.5 = 0.45
        // to both w[0] and w[1].
        for (std::size_t j = 0; j < count && j < mass.size(); ++j) w[j] += weight * mass[j];
        std::vector<long double> next(mass.size() + 1, 0.0L);
        for (std::size_t j = 0; j < mass.size(); ++j) {
            next[j] += mass[j] * (1 - p);
            next[j + 1] += mass[j] * p;
        }
        mass = std::move(next);
        weight *= 1 - r;
    }
    return w;
}

TEST(BinomialSums, OccupancyEqualsTheSumTermByTerm) {
    struct Case {
        int T;
        long double p, r;
    };
    // At the edges, r 1 leaves trial 0 alone with a weight, so w is 1 at j = 0 and 0 beyond; p 0
    // puts the whole sum, (1 - 0.8^9) / 0.2, at j = 0; with T 1 and 7, entries from j = T on must
    // be 0.
    const Case cases[] = {{1, 0.5L, 0}, {7, 0.3L, 0}, {400, 0.21L, 0}, {400, 0.21L, 0.096L}, {50, 0.9L, 0.5L},
                          {300, 1e-6L, 0.01L}, {12, 0.7L, 1}, {9, 0, 0.2L}, {2000, 0.063L, 0.0004L}};
    for (const Case& c : cases) {
        const std::size_t count = 12;
        const auto closed = occupancy(c.T, c.p, c.r, count);
        const auto direct = termByTerm(c.T, c.p, c.r, count);
        for (std::size_t j = 0; j < count; ++j)
            EXPECT_NEAR(static_cast<double>(closed[j]), static_cast<double>(direct[j]), 1e-12 * c.T)
                << "T " << c.T << ", p " << static_cast<double>(c.p) << ", r " << static_cast<double>(c.r) << ", j " << j;
    }
}

TEST(BinomialSums, ResiduesAddUpTheOccupancyOfTheirClass) {
    struct Case {
        int T;
        long double p, r;
        std::size_t period;
    };
    // Period 16 exceeds the 10 trials, so residues 10 to 15 must come out 0.
    const Case cases[] = {{40, 0.3L, 0, 2}, {40, 0.3L, 0.1L, 3}, {200, 0.7L, 0.05L, 5}, {10, 0.5L, 0, 16}};
    for (const Case& c : cases) {
        const auto byResidue = occupancyByResidue(c.T, c.p, c.r, c.period);
        // T entries hold the whole distribution, as the last trial has at most T - 1 hits before
        // it.
        const auto direct = termByTerm(c.T, c.p, c.r, static_cast<std::size_t>(c.T));
        for (std::size_t residue = 0; residue < c.period; ++residue) {
            long double expected = 0;
            for (std::size_t j = residue; j < direct.size(); j += c.period) expected += direct[j];
            EXPECT_NEAR(static_cast<double>(byResidue[residue]), static_cast<double>(expected), 1e-11 * c.T)
                << "T " << c.T << ", period " << c.period << ", residue " << residue;
        }
    }
}

TEST(BinomialSums, TailsOfLongSeriesStayExact) {
    // 2^31 trials: no hit count below ten is likely at all; one in a million: e^-2147.
    const auto tails = upperTails(std::int64_t{1} << 31, 0.7L, 10);
    for (long double t : tails) EXPECT_EQ(t, 1.0L);
    // Entry i is the chance of more than i hits. The mean is 0.001, so rare[1] is about 0.001^2 /
    // 2 - 0.001^3 / 3 = 4.99667e-7.
    const auto rare = upperTails(1000000, 1e-9L, 3);
    EXPECT_NEAR(static_cast<double>(rare[0]), 9.995001666e-4, 1e-12);  // 1 - (1 - 1e-9)^1e6
    EXPECT_NEAR(static_cast<double>(rare[1]), 4.99666e-7, 1e-11);
    EXPECT_EQ(stillNotBefore(0, 0.5L), 0);
    // At r 0 the quotient (1 - (1 - r)^T) / r is 0 / 0; the sum itself is T ones.
    EXPECT_EQ(stillNotBefore(5, 0), 5);
    EXPECT_NEAR(static_cast<double>(stillNotBefore(400, 0.096L)), (1 - std::pow(0.904, 400)) / 0.096, 1e-12);
}

}  // namespace
