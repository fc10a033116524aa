// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbitsums.h"

#include <cmath>
#include <numbers>

#include "binomialwindow.h"

namespace airduel::exact {

OrbitValues::OrbitValues(const Orbit& orbit, std::size_t shift, std::function<long double(double)> f)
    : orbit_(&orbit), shift_(shift), f_(std::move(f)) {
    if (orbit.closed) {
        start_ = orbit.cycleStart > shift ? orbit.cycleStart - shift : 0;
        length_ = start_ + orbit.cycleLength();
    } else {
        length_ = orbit.values.size() > shift ? orbit.values.size() - shift : 0;
    }
}

long double OrbitValues::operator[](std::size_t j) {
    while (values_.size() <= j) values_.push_back(f_(orbit_->at(values_.size() + shift_)));
    return values_[j];
}

OrbitSums::OrbitSums(OrbitValues& values, long double beta) : values_(&values), beta_(beta) {}

void OrbitSums::growTo(std::size_t x, StopCheck& stop) {
    const std::size_t limit = std::min(x, values_->explicitLength());
    while (!settled_ && prefix_.size() <= limit) {
        const std::size_t j = prefix_.size() - 1;
        prefix_.push_back(prefix_.back() + (*values_)[j] * power_);
        power_ *= beta_;
        // What every later value could still add, |f| <= 1: beta^x / (1 - beta).
        if (beta_ < 1 && power_ < 1e-40L * (1 - beta_)) settled_ = true;
        stop();
    }
}

std::optional<long double> OrbitSums::at(std::int64_t x, StopCheck& stop) {
    if (x <= 0) return 0.0L;
    const auto ux = static_cast<std::uint64_t>(x);
    const std::size_t length = values_->explicitLength();
    growTo(static_cast<std::size_t>(std::min<std::uint64_t>(ux, length)), stop);
    if (ux < prefix_.size()) return prefix_[static_cast<std::size_t>(ux)];
    if (settled_) return prefix_.back();
    if (!values_->periodic()) return std::nullopt;
    // x = start + m period + i: m whole cycles after the start, each beta^period times the one before.
    const std::size_t start = values_->cycleStart(), period = values_->period();
    const std::uint64_t m = (ux - start) / period;
    const std::size_t i = static_cast<std::size_t>((ux - start) % period);
    const long double base = prefix_[start], cycle = prefix_[start + period] - base, part = prefix_[start + i] - base;
    if (beta_ == 1) return base + static_cast<long double>(m) * cycle + part;
    const long double logBeta = std::log(beta_);
    const long double later = std::exp(static_cast<long double>(m * period) * logBeta);  // beta^(m period)
    return base + cycle * (-std::expm1(static_cast<long double>(m * period) * logBeta)) /
                      (-std::expm1(static_cast<long double>(period) * logBeta)) +
           later * part;
}

std::optional<long double> OrbitSums::expectedSum(std::int64_t T, long double q, StopCheck& stop) {
    if (T <= 0) return 0.0L;
    const long double variance = binomialVariance(T, q);
    const long double mean = static_cast<long double>(T) * q;
    // Where X spreads over many cycles its residue is uniform (each Fourier term of the cycle
    // is at most exp(-T q (1 - q) (1 - cos(2 pi / period))), here below e^-120), and H is a
    // straight line plus a periodic part: E[H(X)] needs no sum over X.
    if (beta_ == 1 && values_->periodic()) {
        const std::size_t start = values_->cycleStart(), period = values_->period();
        const bool uniform =
            period == 1 ||
            variance * (1 - std::cos(2 * std::numbers::pi_v<long double> / static_cast<long double>(period))) > 120;
        if (uniform && mean - 16 * std::sqrt(variance) >= static_cast<long double>(start) + 1) {
            growTo(values_->explicitLength(), stop);
            const long double base = prefix_[start], cycle = prefix_[start + period] - base;
            long double periodic = 0;  // mean over residues of H(start + i) - base - cycle i / period
            for (std::size_t i = 0; i < period; ++i)
                periodic += prefix_[start + i] - base - cycle * static_cast<long double>(i) / static_cast<long double>(period);
            return base + cycle * (mean - static_cast<long double>(start)) / static_cast<long double>(period) +
                   periodic / static_cast<long double>(period);
        }
    }
    // Beyond the values followed of an open sequence nothing is known; where X lies beyond
    // them but for a negligible chance, say so before spreading out its masses.
    const long double spread = 40 * std::sqrt(variance) + 40;
    const std::size_t length = values_->explicitLength();
    if (!values_->periodic() && mean - spread > static_cast<long double>(length)) {
        growTo(length, stop);
        if (!settled_) return std::nullopt;
    }
    // Weighted by beta < 1, H stops growing: where X lies beyond the point from which it adds
    // nothing a long double shows, E[H(X)] is its limit.
    if (beta_ < 1 && mean - spread > 0) {
        const long double low = std::min(mean - spread, static_cast<long double>(length));
        growTo(static_cast<std::size_t>(low), stop);
        if (settled_ && static_cast<long double>(prefix_.size() - 1) <= mean - spread) return prefix_.back();
    }
    if (beta_ < 1 && values_->periodic() && mean - spread > static_cast<long double>(length)) {
        growTo(length, stop);
        if (settled_) return prefix_.back();
        const std::size_t start = values_->cycleStart(), period = values_->period();
        const long double logBeta = std::log(beta_);
        if ((mean - spread - static_cast<long double>(start)) * logBeta - std::log1p(-beta_) < -92) {
            const long double base = prefix_[start], cycle = prefix_[start + period] - base;
            return base + cycle / -std::expm1(static_cast<long double>(period) * logBeta);
        }
    }
    const BinomialWindow w = binomialWindow(T, q, stop);
    long double sum = 0;
    for (std::size_t i = 0; i < w.mass.size(); ++i) {
        const auto h = at(w.low + static_cast<std::int64_t>(i), stop);
        if (!h) return std::nullopt;
        sum += w.mass[i] * *h;
        stop();
    }
    return sum;
}

}  // namespace airduel::exact
