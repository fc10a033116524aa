// SPDX-License-Identifier: GPL-3.0-or-later
#include "saltelli.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <boost/random/sobol.hpp>

#include "exact/exactstopped.h"
#include "sim/random.h"
#include "study/studyrun.h"

namespace airduel {

namespace {

// Lays out the sample points of a Sobol analysis and turns the values found at them into indices.
// saltelliDesign writes k + 2 blocks of N points, and sobolIndices expects the values in that same
// block order, so the caller evaluates the points between the two calls without reordering them.
// One estimator serves both the full design and the bootstrap: it takes a list of row numbers,
// either all rows once or a resample with repeats. The resamples run on several threads that share
// a counter and write to separate slots, and their sorted indices give the interval bounds.
struct Indices {
    std::vector<double> first, total;
    double variance = 0;
};

// The estimators over the rows `rows` of the design (all of them, or a resample), on values
// centred on `centre` so that a large mean costs no precision.
Indices estimate(std::span<const double> values, int k, std::size_t n, std::span<const std::size_t> rows, double centre) {
    // Row j is read at the same offset in each block, so a resampled row keeps its A, B and A_B
    // values together. The estimators rest on that pairing.
    const auto a = [&](std::size_t j) { return values[j] - centre; };
    const auto b = [&](std::size_t j) { return values[n + j] - centre; };
    const auto ab = [&](int i, std::size_t j) { return values[(2 + static_cast<std::size_t>(i)) * n + j] - centre; };
    const double m = static_cast<double>(rows.size());
    double sum = 0;
    for (std::size_t j : rows) sum += a(j) + b(j);
    // Taken anew because a resample's mean generally differs from `centre`, which belongs to the
    // full design.
    const double mean = sum / (2 * m);
    double squares = 0;
    for (std::size_t j : rows) squares += (a(j) - mean) * (a(j) - mean) + (b(j) - mean) * (b(j) - mean);
    Indices r;
    r.variance = squares / (2 * m);
    r.first.assign(static_cast<std::size_t>(k), 0);
    r.total.assign(static_cast<std::size_t>(k), 0);
    // Also true for a NaN variance. The indices stay 0, and callers must test the variance before
    // using them.
    if (!(r.variance > 0)) return r;
    for (int i = 0; i < k; ++i) {
        double first = 0, total = 0;
        for (std::size_t j : rows) {
            // The change when only input i moves from its A value to its B value. With k = 1, A =
            // 0, 1, 0, 1 and B = A_B = 0, 0, 1, 1, the variance is 0.25 and d is 0, -1, 1, 0; both
            // indices come to 1, as the one input causes all the variation.
            const double d = ab(i, j) - a(j);
            first += b(j) * d;
            total += d * d;
        }
        r.first[static_cast<std::size_t>(i)] = first / m / r.variance;
        r.total[static_cast<std::size_t>(i)] = total / (2 * m) / r.variance;
    }
    return r;
}

// Rows laid out between two looks at the stop token: well under a millisecond's work.
constexpr std::size_t kRowsBetweenChecks = 256;

// The q-quantile of sorted values, interpolated between neighbours.
double quantile(const std::vector<double>& sorted, double q) {
    // Needs at least one value, since size() - 1 would wrap on an empty vector. For 1000 values
    // and q = 0.025 the position is 24.975, so the result lies 0.975 of the way from sorted[24] to
    // sorted[25].
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

}  // namespace

std::vector<double> saltelliDesign(int inputs, std::size_t samples, std::stop_token stop,
                                   const std::function<void(std::size_t done, std::size_t total)>& progress) {
    if (inputs < 1 || inputs > kMaxSobolInputs) throw std::invalid_argument("1 to 7 inputs");
    const auto k = static_cast<std::size_t>(inputs);
    std::vector<double> points((k + 2) * samples * k);
    // One 2k-dimensional point supplies a row of A and the matching row of B, so the k + 2 blocks
    // need a single sequence.
    boost::random::sobol sequence(2 * k);  // starts after the origin
    std::vector<double> row(2 * k);
    for (std::size_t j = 0; j < samples; ++j) {
        // A million points take seconds on a slow machine: a stop is seen between rows.
        if (j % kRowsBetweenChecks == 0) {
            if (stop.stop_requested()) throw ExactStopped();
            if (progress) progress(j, samples);
        }
        // 53 bits of each 64-bit coordinate: a double in [0, 1), never 1.
        for (double& x : row) x = static_cast<double>(sequence() >> 11) * 0x1.0p-53;
        // For k = 2 a row (a1, a2, b1, b2) yields A = (a1, a2), B = (b1, b2), then (b1, a2) and
        // (a1, b2).
        for (std::size_t c = 0; c < k; ++c) {
            points[j * k + c] = row[c];                  // A
            points[(samples + j) * k + c] = row[k + c];  // B
            for (std::size_t i = 0; i < k; ++i)          // A with column i from B
                points[((2 + i) * samples + j) * k + c] = c == i ? row[k + c] : row[c];
        }
    }
    return points;
}

SobolIndices sobolIndices(std::span<const double> values, int inputs, std::size_t samples, int bootstrap,
                          std::uint64_t seed, std::stop_token stop) {
    if (inputs < 1 || samples < 1 || values.size() != (static_cast<std::size_t>(inputs) + 2) * samples)
        throw std::invalid_argument("N·(k + 2) values are needed for k inputs and N samples");
    const auto k = static_cast<std::size_t>(inputs);
    std::vector<std::size_t> all(samples);
    for (std::size_t j = 0; j < samples; ++j) all[j] = j;
    double centre = 0;
    // The first 2N values are A and B. The A_B blocks are left out because they reuse coordinates
    // of both.
    for (std::size_t j = 0; j < 2 * samples; ++j) centre += values[j];
    centre /= static_cast<double>(2 * samples);
    const Indices whole = estimate(values, inputs, samples, all, centre);

    SobolIndices result;
    result.mean = centre;
    result.variance = whole.variance;
    result.first.resize(k);
    result.total.resize(k);
    if (!(whole.variance > 0)) return result;  // nothing to apportion
    for (std::size_t i = 0; i < k; ++i) {
        result.first[i].estimate = whole.first[i];
        result.total[i].estimate = whole.total[i];
    }
    if (bootstrap <= 0) return result;

    // Resamples in parallel; each from its own stream, kept by its number.
    const auto resamples = static_cast<std::size_t>(bootstrap);
    std::vector<Indices> drawn(resamples);
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::exception_ptr failure;
    auto work = [&] {
        // One buffer per thread, refilled for each resample.
        std::vector<std::size_t> rows(samples);
        // Each number is claimed by one thread, so `drawn` needs no lock.
        for (std::size_t r = next++; r < resamples && !stop.stop_requested(); r = next++) {
            try {
                PcgSource source(seed, r);
                // Rows are drawn with replacement, and min keeps the number within the last row.
                for (std::size_t& row : rows)
                    row = std::min(samples - 1, static_cast<std::size_t>(source.draw() * static_cast<double>(samples)));
                drawn[r] = estimate(values, inputs, samples, rows, centre);
            } catch (...) {
                // An exception leaving a helper thread would end the program, so the first one is
                // stored for the caller. Moving the counter to the end makes the other threads
                // quit at their next claim.
                const std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                next = resamples;
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        const int threads = std::min<int>(defaultThreads(), bootstrap);
        // Counts from 1 because the calling thread works too.
        for (int t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                // Fewer threads only slow the work: those already running claim the remaining
                // numbers.
                break;
            }
        }
        work();
    }
    // The helpers have been joined by the end of the block above, so `failure` and `drawn` can be
    // read without the mutex.
    if (failure) std::rethrow_exception(failure);
    // A stop leaves unfilled slots in `drawn`, and an interval from the rest would depend on
    // timing.
    if (stop.stop_requested()) throw ExactStopped();

    // A resample whose values happen not to vary says nothing about the indices.
    std::vector<double> firsts, totals;
    for (std::size_t i = 0; i < k; ++i) {
        firsts.clear();
        totals.clear();
        for (const Indices& d : drawn) {
            if (!(d.variance > 0)) continue;
            firsts.push_back(d.first[i]);
            totals.push_back(d.total[i]);
        }
        // The point estimates stay; only the interval is left empty.
        if (firsts.empty()) continue;
        std::sort(firsts.begin(), firsts.end());
        std::sort(totals.begin(), totals.end());
        result.first[i].low = quantile(firsts, 0.025);
        result.first[i].high = quantile(firsts, 0.975);
        result.total[i].low = quantile(totals, 0.025);
        result.total[i].high = quantile(totals, 0.975);
    }
    return result;
}

}  // namespace airduel
