// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Variance-based (Sobol) sensitivity indices by Saltelli's scheme: two quasi-random sample
// matrices A and B of N points in the unit cube, and for each input i the matrix A_B^(i),
// A with column i from B: N·(k + 2) evaluations for k inputs. First-order indices by
// Saltelli (2010), total indices by Jansen (1999), each with a bootstrap percentile interval.
//
// Layout of the points and of their values: A's N rows, then B's, then A_B^(1) ... A_B^(k).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

namespace airduel {

inline constexpr int kMaxSobolInputs = 7;
inline constexpr int kDefaultBootstrap = 1000;

// The design's points in the unit cube [0, 1)^k, row by row (k numbers a point). A and B are
// the first and the last k coordinates of Sobol's sequence in 2k dimensions (from its
// second point: the origin would put every input at the lower end of its range).
// `progress` hears the base samples laid out so far and their number; throws ExactStopped
// once `stop` is requested.
std::vector<double> saltelliDesign(int inputs, std::size_t samples, std::stop_token stop = {},
                                   const std::function<void(std::size_t done, std::size_t total)>& progress = {});

struct IndexEstimate {
    std::optional<double> estimate;              // empty where the values do not vary at all
    std::optional<double> low, high;             // the 95 % bootstrap percentile interval
};

struct SobolIndices {
    std::vector<IndexEstimate> first, total;  // per input, in design order
    double mean = 0, variance = 0;            // of the values of A and B together
};

// The indices from the design's values. Resample r draws its N rows from pcg64 stream r of
// `seed`, so intervals depend on the seed alone, never on threads. Throws ExactStopped
// once `stop` is requested, std::invalid_argument unless there are N·(k + 2) values.
SobolIndices sobolIndices(std::span<const double> values, int inputs, std::size_t samples, int bootstrap,
                          std::uint64_t seed, std::stop_token stop = {});

}  // namespace airduel
