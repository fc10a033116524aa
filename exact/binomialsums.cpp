// SPDX-License-Identifier: GPL-3.0-or-later
#include "binomialsums.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace airduel::exact {

std::vector<long double> upperTails(std::int64_t T, long double p, std::size_t count) {
    std::vector<long double> tails(count, 0.0L);
    if (T <= 0 || !(p > 0)) return tails;
    const auto limit = static_cast<std::size_t>(std::min<std::int64_t>(T, static_cast<std::int64_t>(count)));
    if (p >= 1) {
        for (std::size_t j = 0; j < limit; ++j) tails[j] = 1;
        return tails;
    }
    // The mass function in logarithms, so that a long series (P(X = 0) far below the
    // smallest long double) still gives its tails; a tail is 1 minus the masses below it.
    const long double logMiss = std::log1p(-p);
    const long double logOdds = std::log(p) - logMiss;
    long double logMass = static_cast<long double>(T) * logMiss;  // log P(X = 0)
    long double tail = -std::expm1(logMass);                       // P(X >= 1)
    for (std::size_t j = 0; j < limit; ++j) {
        tails[j] = tail;
        const auto jj = static_cast<long double>(j);
        logMass += std::log((static_cast<long double>(T) - jj) / (jj + 1)) + logOdds;  // log P(X = j + 1)
        tail = std::max(tail - std::exp(logMass), 0.0L);
        if (tail == 0) break;  // and so are all further tails
    }
    return tails;
}

long double stillNotBefore(std::int64_t T, long double r) {
    if (T <= 0) return 0;
    if (r == 0) return static_cast<long double>(T);
    if (r >= 1) return 1;
    return -std::expm1(static_cast<long double>(T) * std::log1p(-r)) / r;
}

// With q = 1 - r, the n-th term is q^n C(n, j) p^j (1-p)^(n-j). p times the sum is the
// chance that the (j+1)-th hit comes within T trials while the other event has not
// happened, which is beta^j P(Binomial(T, p') >= j + 1) with p' = 1 - q(1 - p) and
// beta = q p / p'.
std::vector<long double> occupancy(std::int64_t T, long double p, long double r, std::size_t count) {
    std::vector<long double> w(count, 0.0L);
    if (T <= 0 || count == 0) return w;
    if (!(p > 0)) {
        w[0] = stillNotBefore(T, r);
        return w;
    }
    if (r >= 1) {  // only the trial before which nothing can have happened
        w[0] = 1;
        return w;
    }
    const long double q = 1 - r;
    const long double pp = p + r * (1 - p);
    const long double beta = q * p / pp;
    const std::vector<long double> tails = upperTails(T, pp, count);
    long double betaPower = 1;
    for (std::size_t j = 0; j < count; ++j) {
        w[j] = betaPower * tails[j] / pp;
        betaPower *= beta;
    }
    return w;
}

// By the discrete Fourier transform over the residues: E[w^X] = (1 - p + p w)^n for a
// period-th root of unity w, and each sum over n is geometric.
std::vector<long double> occupancyByResidue(std::int64_t T, long double p, long double r, std::size_t period) {
    using C = std::complex<long double>;
    std::vector<long double> sums(period, 0.0L);
    if (T <= 0) return sums;
    const long double q = 1 - r;
    const auto Tl = static_cast<long double>(T);
    std::vector<C> geometric(period);
    for (std::size_t l = 0; l < period; ++l) {
        const long double angle = 2 * std::numbers::pi_v<long double> * static_cast<long double>(l) /
                                  static_cast<long double>(period);
        const C root(std::cos(angle), std::sin(angle));
        const C z = q * (C(1 - p) + p * root);
        if (l == 0) {
            geometric[l] = C(stillNotBefore(T, r));
        } else {
            geometric[l] = (C(1) - std::exp(Tl * std::log(z))) / (C(1) - z);
        }
    }
    for (std::size_t residue = 0; residue < period; ++residue) {
        C sum = 0;
        for (std::size_t l = 0; l < period; ++l) {
            const long double angle = -2 * std::numbers::pi_v<long double> *
                                      static_cast<long double>((l * residue) % period) / static_cast<long double>(period);
            sum += C(std::cos(angle), std::sin(angle)) * geometric[l];
        }
        sums[residue] = std::max(sum.real() / static_cast<long double>(period), 0.0L);
    }
    return sums;
}

}  // namespace airduel::exact
