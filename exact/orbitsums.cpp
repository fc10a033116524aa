// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbitsums.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace airduel::exact {

namespace {

// Masses a walk takes before a closed form is worth looking for: below it the walk is cheap
// and its figures are those of every earlier build.
constexpr long double kLongWalk = 4096;

}  // namespace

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
    while (values_.size() <= j) {
        const long double v = f_(orbit_->at(values_.size() + shift_));
        if (!values_.empty() && v != values_.back()) changes_.push_back(values_.size());
        values_.push_back(v);
    }
    return values_[j];
}

std::size_t OrbitValues::sameUntil(std::size_t j, std::size_t limit) {
    if (limit <= j + 1) return limit;
    (*this)[limit - 1];
    const auto next = std::upper_bound(changes_.begin(), changes_.end(), j);
    return next == changes_.end() ? limit : std::min(*next, limit);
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
    const long double variance = static_cast<long double>(T) * q * (1 - q);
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
            if (!residueMean_) {  // mean over residues of H(start + i) - base - cycle i / period, once
                long double periodic = 0;
                for (std::size_t i = 0; i < period; ++i)
                    periodic +=
                        prefix_[start + i] - base - cycle * static_cast<long double>(i) / static_cast<long double>(period);
                residueMean_ = periodic / static_cast<long double>(period);
            }
            return base + cycle * (mean - static_cast<long double>(start)) / static_cast<long double>(period) +
                   *residueMean_;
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
    // Weighted by beta < 1, H stops growing after s values (beta^s / (1 - beta) below
    // 10^-40): where s is no further than X's mean, E[H(X)] needs only the masses below s.
    // Either walk costs a step a mass; where that is many steps over a closed sequence, a few
    // Fourier terms of its cycle give the same sum at a cost that does not grow with T.
    std::optional<long double> settle;
    if (beta_ < 1) {
        const long double s = beta_ > 0 ? (std::log(1e-40L) + std::log1p(-beta_)) / std::log(beta_) : 1.0L;
        if (s <= std::max(mean, 64.0L) && (values_->periodic() || s <= static_cast<long double>(length))) settle = s;
    }
    const long double walk = settle ? *settle : 24 * std::sqrt(variance);
    if (values_->periodic() && walk > kLongWalk) {
        const auto terms = static_cast<std::size_t>(
            std::max(4.0L, walk / static_cast<long double>(values_->period() + 16)));
        if (const auto e = spreadSum(T, q, terms, stop)) return e;
    }
    if (settle) return settledSum(T, q, static_cast<std::uint64_t>(std::ceil(*settle)), stop);
    return windowSum(T, q, stop);
}

std::optional<long double> OrbitSums::walkedSum(std::int64_t T, long double q, StopCheck& stop) {
    if (T <= 0) return 0.0L;
    return windowSum(T, q, stop);
}

// With Y = X - start = m period + i beyond the cycle's start, H(X) is a straight line in Y
// plus a periodic function of i (beta 1), or base + c (1 - beta^Y) + beta^Y g(i) with
// c = cycle / (1 - beta^period) (beta < 1). E[beta^Y g(i)] = sum over l of g's Fourier term l
// times E[(beta w^l)^Y] / period, w = e^(2 pi i / period), and E[(beta w^l)^X] is
// (1 - q + q beta w^l)^T: in magnitude at most e^(-s^2 (1 - cos(2 pi l / period))) times
// that of l = 0, s^2 = T q (1 - q) beta / (1 - q + q beta)^2, so the terms where this falls
// below e^-120 are left out, as the masses below 10^-25 are by the walk.
std::optional<long double> OrbitSums::spreadSum(std::int64_t T, long double q, std::size_t terms, StopCheck& stop) {
    using C = std::complex<long double>;
    constexpr long double kTwoPi = 2 * std::numbers::pi_v<long double>;
    if (!values_->periodic() || !(q > 0) || q >= 1 || !(beta_ > 0)) return std::nullopt;
    const std::size_t start = values_->cycleStart(), period = values_->period();
    const auto N = static_cast<long double>(T);
    const long double mean = N * q, variance = N * q * (1 - q);
    if (mean - 16 * std::sqrt(variance) < static_cast<long double>(start) + 1) return std::nullopt;
    const long double logBeta = beta_ < 1 ? std::log(beta_) : 0.0L;
    // beta^-i up to beta^-period: kept below e, so g's terms do not cancel one another.
    if (static_cast<long double>(period) * -logBeta > 1) return std::nullopt;
    const long double a = 1 - q, b = q * beta_;
    const long double s2 = variance * beta_ / ((a + b) * (a + b));
    std::size_t count = 0;  // l = 1 .. count
    if (period > 1) {
        const long double c = 120 / s2;
        const long double theta = c >= 2 ? std::numbers::pi_v<long double> : std::acos(1 - c);
        count = std::min(static_cast<std::size_t>(std::floor(theta * static_cast<long double>(period) / kTwoPi)) + 1,
                         period / 2);
        if (count > terms) return std::nullopt;
    }
    growTo(values_->explicitLength(), stop);
    if (prefix_.size() <= start + period) return std::nullopt;  // settled before a whole cycle
    const long double base = prefix_[start], cycle = prefix_[start + period] - base;
    const auto P = static_cast<long double>(period);
    const long double c = beta_ < 1 ? cycle / -std::expm1(P * logBeta) : 0.0L;
    if (periodic_.empty()) {
        // Built aside and kept only once whole: a stop part way leaves nothing half made for
        // the next caller of these sums.
        std::vector<long double> periodic(period), cosines(period), sines(period);
        for (std::size_t i = 0; i < period; ++i) {
            const long double part = prefix_[start + i] - base, ii = static_cast<long double>(i);
            periodic[i] = beta_ < 1 ? std::exp(-ii * logBeta) * part - c * std::expm1(-ii * logBeta)
                                    : part - cycle * ii / P;
            cosines[i] = std::cos(kTwoPi * ii / P);
            sines[i] = std::sin(kTwoPi * ii / P);
            stop();
        }
        periodic_ = std::move(periodic);
        cosines_ = std::move(cosines);
        sines_ = std::move(sines);
    }
    while (fourier_.size() <= count) {
        const std::size_t l = fourier_.size();
        long double re = 0, im = 0;
        for (std::size_t i = 0, k = 0; i < period; ++i, k = (k + l) % period) {
            re += periodic_[i] * cosines_[k];
            im -= periodic_[i] * sines_[k];
            stop();
        }
        fourier_.emplace_back(re, im);
    }
    // log E[(beta w^l)^Y] = T log(1 + u) - start (log beta + i theta), u = q (beta w^l - 1).
    const auto characteristic = [&](std::size_t l) {
        const long double theta = kTwoPi * static_cast<long double>(l) / P;
        const long double half = std::sin(theta / 2);
        const long double ur = -q * ((1 - beta_) + 2 * beta_ * half * half), ui = b * std::sin(theta);
        const long double logModulus = std::log1p(2 * ur + ur * ur + ui * ui) / 2;
        const long double angle = std::atan2(ui, 1 + ur);
        return C(N * logModulus - static_cast<long double>(start) * logBeta,
                 N * angle - static_cast<long double>(start) * theta);
    };
    long double waves = 0;  // the terms l = 1 .. count and their conjugates (l = period / 2 is its own)
    for (std::size_t l = 1; l <= count; ++l)
        waves += (2 * l == period ? 1 : 2) * (fourier_[l] * std::exp(characteristic(l))).real();
    if (beta_ == 1) {
        if (!residueMean_) {
            long double sum = 0;
            for (std::size_t i = 0; i < period; ++i)
                sum += prefix_[start + i] - base - cycle * static_cast<long double>(i) / P;
            residueMean_ = sum / P;
        }
        return base + cycle * (mean - static_cast<long double>(start)) / P + *residueMean_ + waves / P;
    }
    const long double level = characteristic(0).real();  // log E[beta^Y]
    return base + c * -std::expm1(level) + (fourier_[0].real() * std::exp(level) + waves) / P;
}

// f after j hits beyond those summed, or nothing beyond the values followed of an open sequence.
bool OrbitSums::valueAt(std::uint64_t j, long double& f, StopCheck& stop) {
    const std::size_t length = values_->explicitLength();
    if (j < length) {
        f = (*values_)[static_cast<std::size_t>(j)];
    } else if (values_->periodic()) {
        const std::size_t start = values_->cycleStart(), period = values_->period();
        f = (*values_)[start + static_cast<std::size_t>((j - start) % period)];
    } else {
        // Nothing more to add where the sums settle within the values followed: asked of the
        // sums grown as far as they go, so the answer does not depend on how far earlier
        // callers grew them.
        growTo(length, stop);
        return settled_;
    }
    return true;
}

// The masses of X from its mode outwards by the ratio of neighbouring masses, so no
// factorial is evaluated and their total, 1 but for what is left out, normalises them; H
// from its value at the mode, one value of f at a time. Masses below 10^-25 q of the mode's
// are left out on either side: what they add to E[H(X)] / q, H(x) <= x <= T, is far below a
// long double's precision of it.
std::optional<long double> OrbitSums::windowSum(std::int64_t T, long double q, StopCheck& stop) {
    const auto N = static_cast<long double>(T);
    if (!(q > 0)) return at(0, stop);
    if (q >= 1) return at(T, stop);
    // Where f is the same over every value X can take but for a chance below 10^-30 q / T
    // (Bernstein's bound), H is a straight line there and E[H(X)] = H(low) + f (E[X] - low):
    // a sequence that creeps, or a function of it that does not change for long.
    if (beta_ == 1) {
        const long double mean = N * q, variance = N * q * (1 - q);
        const long double L = std::log(2e30L * (N + 1) / q);
        const long double t = L / 3 + std::sqrt(L * L / 9 + 2 * L * variance);
        const auto low = static_cast<std::uint64_t>(std::max(0.0L, std::floor(mean - t)));
        const long double high = std::min(N, std::ceil(mean + t));
        if (high <= static_cast<long double>(values_->explicitLength()) && static_cast<long double>(low) < high) {
            const auto end = static_cast<std::size_t>(high);
            if (values_->sameUntil(static_cast<std::size_t>(low), end) == end) {
                const auto atLow = at(static_cast<std::int64_t>(low), stop);
                if (!atLow) return std::nullopt;
                return *atLow + (*values_)[static_cast<std::size_t>(low)] * (mean - static_cast<long double>(low));
            }
        }
    }
    const long double odds = q / (1 - q);
    const long double negligible = std::max(1e-25L * q, 1e-4000L);
    const auto mode = std::clamp(static_cast<std::int64_t>(std::floor((N + 1) * q)), std::int64_t{0}, T);
    const auto atMode = at(mode, stop);
    if (!atMode) return std::nullopt;
    const long double powerAtMode = beta_ == 1 ? 1.0L : std::exp(static_cast<long double>(mode) * std::log(beta_));
    long double total = 1, sum = *atMode;
    // Upwards: H(x + 1) = H(x) + f(x) beta^x.
    long double w = 1, h = *atMode, power = powerAtMode, f = 0;
    for (std::int64_t x = mode; x < T; ++x) {
        w *= (N - static_cast<long double>(x)) * odds / static_cast<long double>(x + 1);
        if (w < negligible) break;
        if (!valueAt(static_cast<std::uint64_t>(x), f, stop)) return std::nullopt;
        h += f * power;
        power *= beta_;
        total += w;
        sum += w * h;
        stop();
    }
    // Downwards: H(x - 1) = H(x) - f(x - 1) beta^(x - 1).
    w = 1, h = *atMode, power = powerAtMode;
    for (std::int64_t x = mode; x > 0; --x) {
        w *= static_cast<long double>(x) / ((N - static_cast<long double>(x) + 1) * odds);
        if (w < negligible) break;
        power /= beta_;
        if (!valueAt(static_cast<std::uint64_t>(x - 1), f, stop)) return std::nullopt;
        h -= f * power;
        total += w;
        sum += w * h;
        stop();
    }
    return sum / total;
}

// sum over x < s of P(X = x) H(x) + P(X >= s) H(s), H summed as it goes, so nothing is kept.
std::optional<long double> OrbitSums::settledSum(std::int64_t T, long double q, std::uint64_t s, StopCheck& stop) {
    if (!(q > 0)) return 0.0L;  // X = 0, H(0) = 0
    if (q >= 1) return at(T, stop);
    const auto N = static_cast<long double>(T);
    const long double odds = q / (1 - q);
    // P(X = 0) in logarithms until the masses come within a long double's range, then by ratios.
    long double logMass = N * std::log1p(-q), mass = 0;
    bool inRange = false;
    long double h = 0, power = 1, f = 0, sum = 0, below = 0;
    const std::uint64_t last = std::min<std::uint64_t>(s, static_cast<std::uint64_t>(T));
    for (std::uint64_t x = 0;; ++x) {
        if (!inRange && logMass > -11000) {
            mass = std::exp(logMass);
            inRange = true;
        }
        if (x == s) {
            sum += (1 - below) * h;  // X >= s
            break;
        }
        if (inRange) {
            sum += mass * h;
            below += mass;
        }
        if (x == last) break;  // T < s: X <= T
        const long double ratio = (N - static_cast<long double>(x)) * odds / static_cast<long double>(x + 1);
        if (inRange) mass *= ratio;
        else logMass += std::log(ratio);
        if (!valueAt(x, f, stop)) return std::nullopt;
        h += f * power;
        power *= beta_;
        stop();
    }
    return sum;
}

}  // namespace airduel::exact
