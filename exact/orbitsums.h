// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running sums of a function along one battery missile's sequence of hit times:
// H(x) = sum over j < x of f(entry after j + shift hits) beta^j. A trial reads the entry of a
// missile with J earlier hits, J binomial, and the sum of what a function of it adds over
// T trials is E[H(X)] for one binomial X (expectedSum below). The sums are kept as far as
// they have been asked for, so the series of a command go on where the previous one ended;
// beyond the values followed, a closed sequence repeats its cycle and the sum is closed form.

#include <complex>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "exactstopped.h"
#include "orbit.h"

namespace airduel::exact {

// f along the sequence shifted by `shift` hits, evaluated once per value as far as asked.
// Shared by the missiles that follow the same sequence.
class OrbitValues {
public:
    OrbitValues(const Orbit& orbit, std::size_t shift, std::function<long double(double)> f);
    // How many values are held explicitly: the values up to the end of one cycle where the
    // sequence closed, those followed otherwise.
    std::size_t explicitLength() const { return length_; }
    bool periodic() const { return orbit_->closed; }
    std::size_t cycleStart() const { return start_; }  // of the shifted sequence
    std::size_t period() const { return orbit_->cycleLength(); }
    // f after j + shift hits; j below explicitLength().
    long double operator[](std::size_t j);
    // The first index after j where f differs from f(j), looking no further than limit
    // (limit where it does not); limit at most explicitLength().
    std::size_t sameUntil(std::size_t j, std::size_t limit);

private:
    const Orbit* orbit_;
    std::size_t shift_;
    std::function<long double(double)> f_;
    std::size_t length_ = 0, start_ = 0;
    std::vector<long double> values_;
    std::vector<std::size_t> changes_;  // the indices j where f(j) differs from f(j - 1)
};

class OrbitSums {
public:
    // beta in [0, 1]; f's values within [-1, 1].
    OrbitSums(OrbitValues& values, long double beta);
    // H(x); empty where x reaches beyond the values followed of a sequence that did not close.
    std::optional<long double> at(std::int64_t x, StopCheck& stop);
    // E[H(X)], X ~ Binomial(T, q); empty as at().
    std::optional<long double> expectedSum(std::int64_t T, long double q, StopCheck& stop);
    // The same by walking X's masses one by one, whatever the cost: what the closed forms
    // are held against.
    std::optional<long double> walkedSum(std::int64_t T, long double q, StopCheck& stop);

private:
    void growTo(std::size_t x, StopCheck& stop);
    bool valueAt(std::uint64_t j, long double& f, StopCheck& stop);
    std::optional<long double> windowSum(std::int64_t T, long double q, StopCheck& stop);
    // E[H(X)] of a closed sequence where X lies beyond its cycle's start but for a negligible
    // chance, from the few Fourier terms of the cycle that X's spread leaves; empty where
    // more than `terms` of them are needed (walking the masses is then as cheap).
    std::optional<long double> spreadSum(std::int64_t T, long double q, std::size_t terms, StopCheck& stop);
    long double sigma(std::int64_t T, long double q) const;
    // E[H(X)] where H stops growing after s values.
    std::optional<long double> settledSum(std::int64_t T, long double q, std::uint64_t s, StopCheck& stop);
    OrbitValues* values_;
    long double beta_;
    std::vector<long double> prefix_{0.0L};  // prefix_[x] = H(x)
    long double power_ = 1;                  // beta^(prefix_.size() - 1)
    bool settled_ = false;                   // beta^x too small to add anything from here on
    std::optional<long double> residueMean_;  // of a closed cycle's periodic part, beta 1
    // For spreadSum: the cycle's periodic part and its Fourier terms as far as asked.
    std::vector<long double> periodic_;
    std::vector<std::complex<long double>> fourier_;  // [l]: sum over i of periodic_[i] e^(-2 pi i l i / period)
    std::vector<long double> cosines_, sines_;       // of 2 pi k / period
};

}  // namespace airduel::exact
