// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sums over the trials of a command of how likely a side's missile is to have hit a given
// number of times before each trial. Trial n (from 0) of a command comes after n earlier
// trials, so the hits of a missile that hits first with probability p are Binomial(n, p)
// before it; the sums below run over n = 0 .. T-1 in closed form, whatever T is.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace airduel::exact {

// P(Binomial(T, p) >= j + 1) for j = 0 .. count-1.
std::vector<long double> upperTails(std::int64_t T, long double p, std::size_t count);

// sum over n < T of (1 - r)^n: how many of T trials expect an event of probability r
// still not to have happened before them (r = 0: T).
long double stillNotBefore(std::int64_t T, long double r);

// W_j = sum over n < T of (1 - r)^n P(Binomial(n, p) = j), j = 0 .. count-1: the trials
// expected to see a missile with j earlier hits, weighted by the chance that an independent
// event of probability r per trial has not happened yet (r = 0: no weight).
std::vector<long double> occupancy(std::int64_t T, long double p, long double r, std::size_t count);

// sum over n < T of (1 - r)^n P(Binomial(n, p) = j (mod period)) for each residue j; for
// the cycle of a missile's hit times. period >= 1.
std::vector<long double> occupancyByResidue(std::int64_t T, long double p, long double r, std::size_t period);

}  // namespace airduel::exact
