// SPDX-License-Identifier: GPL-3.0-or-later
// The estimators on functions whose indices are known: the Ishigami function, a function of
// two inputs that ignores one, one that does not vary at all; the design and the seed.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <stdexcept>
#include <span>
#include <stop_token>
#include <vector>

#include "exact/exactstopped.h"
#include "sensitivity/saltelli.h"

namespace airduel {
namespace {

using Function = std::function<double(std::span<const double>)>;

// Runs f once on each design row, in design order, which is the order sobolIndices reads the
// values back in. A design of k inputs and n samples has n(k + 2) rows of k consecutive numbers,
// so f sees one row at a time as a span.
std::vector<double> valuesOf(int k, std::size_t n, const Function& f) {
    const std::vector<double> design = saltelliDesign(k, n);
    std::vector<double> values;
    for (std::size_t i = 0; i < design.size() / static_cast<std::size_t>(k); ++i)
        values.push_back(f(std::span(design).subspan(i * static_cast<std::size_t>(k), static_cast<std::size_t>(k))));
    return values;
}

// sin x1 + 7 sin² x2 + 0.1 x3⁴ sin x1 on [−π, π]³.
double ishigami(std::span<const double> u) {
    // The design gives coordinates in [0, 1); each is stretched linearly, so 0 becomes −π and 0.5
    // becomes 0.
    const double pi = std::numbers::pi;
    const double x1 = -pi + 2 * pi * u[0], x2 = -pi + 2 * pi * u[1], x3 = -pi + 2 * pi * u[2];
    return std::sin(x1) + 7 * std::sin(x2) * std::sin(x2) + 0.1 * std::pow(x3, 4) * std::sin(x1);
}

TEST(Saltelli, DesignHasTheRowsOfAAndBAndEachMixedMatrix) {
    const int k = 3;
    const std::size_t n = 16;
    const std::vector<double> d = saltelliDesign(k, n);
    ASSERT_EQ(d.size(), n * (k + 2) * k);
    // Rows are stored whole, block after block: block 0 is A, block 1 is B, block 2 + i the mixed
    // matrix of input i. With k = 3 and n = 16, at(2, 0, 1) is d[(2·16 + 0)·3 + 1] = d[97].
    const auto at = [&](std::size_t block, std::size_t row, int c) { return d[(block * n + row) * k + static_cast<std::size_t>(c)]; };
    std::set<double> firstColumn;
    for (std::size_t j = 0; j < n; ++j) {
        for (int c = 0; c < k; ++c) {
            EXPECT_GE(at(0, j, c), 0.0);
            EXPECT_LT(at(0, j, c), 1.0);
            // Mixed matrix i is A with column i alone taken from B, so a change of value between
            // it and A comes from input i only.
            for (int i = 0; i < k; ++i) EXPECT_EQ(at(2 + static_cast<std::size_t>(i), j, c), c == i ? at(1, j, c) : at(0, j, c));
        }
        firstColumn.insert(at(0, j, 0));
    }
    // A low-discrepancy sequence without its origin: 16 distinct points, the first at 1/2.
    EXPECT_EQ(firstColumn.size(), n);
    EXPECT_EQ(at(0, 0, 0), 0.5);
}

TEST(Saltelli, IshigamiIndicesWithinTheirKnownValues) {
    const std::size_t n = 8192;
    const SobolIndices s = sobolIndices(valuesOf(3, n, ishigami), 3, n, 200, 1);
    // x3 acts only through a product with sin x1, whose mean is zero, so its first-order index is
    // 0 while its total is 0.2437. The same interaction is the gap between the two indices of x1:
    // 0.5576 − 0.3139 = 0.2437. x2 interacts with nothing, so its two indices agree.
    const double first[] = {0.3139, 0.4424, 0.0};
    const double total[] = {0.5576, 0.4424, 0.2437};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The estimates are optional, so this must stop the test before the lines below
        // dereference them.
        ASSERT_TRUE(s.first[i].estimate && s.total[i].estimate);
        EXPECT_NEAR(*s.first[i].estimate, first[i], 0.02);
        EXPECT_NEAR(*s.total[i].estimate, total[i], 0.02);
        EXPECT_LT(*s.first[i].low, *s.first[i].high);
        EXPECT_LT(*s.total[i].low, *s.total[i].high);
    }
    // Its variance: a²/8 + b π⁴/5 + b² π⁸/18 + 1/2 with a = 7, b = 0.1.
    const double pi = std::numbers::pi;
    EXPECT_NEAR(s.variance, 49.0 / 8 + 0.1 * std::pow(pi, 4) / 5 + 0.01 * std::pow(pi, 8) / 18 + 0.5, 0.1);
}

TEST(Saltelli, AnIgnoredInputHasIndicesOfExactlyZero) {
    const std::size_t n = 512;
    // f(x, y) = x² + 3x: y changes nothing.
    const SobolIndices s = sobolIndices(valuesOf(2, n, [](std::span<const double> u) { return u[0] * u[0] + 3 * u[0]; }), 2,
                                        n, 100, 9);
    // Swapping y leaves every value of its mixed matrix equal to A's bit for bit, so the zero is
    // compared exactly, with no tolerance. Each resample sees the same equal pairs, which is why
    // the interval ends are zero as well.
    EXPECT_EQ(*s.first[1].estimate, 0.0);
    EXPECT_EQ(*s.total[1].estimate, 0.0);
    EXPECT_EQ(*s.first[1].low, 0.0);
    EXPECT_EQ(*s.total[1].high, 0.0);
    EXPECT_NEAR(*s.first[0].estimate, 1.0, 0.02);
    EXPECT_NEAR(*s.total[0].estimate, 1.0, 0.02);
}

TEST(Saltelli, ValuesThatDoNotVaryHaveNoIndices) {
    const std::size_t n = 64;
    // n·4 is n(k + 2) for k = 2: 256 equal values. Their sum, 10880, is exact in a double, so the
    // mean can be compared with EXPECT_EQ.
    const SobolIndices s = sobolIndices(std::vector<double>(n * 4, 42.5), 2, n, 50, 1);
    EXPECT_EQ(s.mean, 42.5);
    EXPECT_EQ(s.variance, 0.0);
    for (std::size_t i = 0; i < 2; ++i) {
        // Indices are shares of the variance, and here that is zero: the result is an empty
        // optional, not a NaN or a 0 that would read as "no influence".
        EXPECT_FALSE(s.first[i].estimate);
        EXPECT_FALSE(s.total[i].low);
    }
}

TEST(Saltelli, TheSeedAloneFixesTheIntervals) {
    const std::size_t n = 256;
    const std::vector<double> v = valuesOf(3, n, ishigami);
    const SobolIndices a = sobolIndices(v, 3, n, 300, 5), b = sobolIndices(v, 3, n, 300, 5), c = sobolIndices(v, 3, n, 300, 6);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(*a.first[i].low, *b.first[i].low);
        EXPECT_EQ(*a.total[i].high, *b.total[i].high);
        EXPECT_EQ(*a.first[i].estimate, *c.first[i].estimate);  // the estimate needs no draw
    }
    // Shows that the seed reaches the resampling at all; without this line an ignored seed would
    // pass.
    EXPECT_NE(*a.first[0].low, *c.first[0].low);
}

TEST(Saltelli, NoBootstrapNoIntervals) {
    const std::size_t n = 64;
    const SobolIndices s = sobolIndices(valuesOf(3, n, ishigami), 3, n, 0, 1);
    EXPECT_TRUE(s.first[0].estimate);
    EXPECT_FALSE(s.first[0].low);
}

TEST(Saltelli, RefusesValuesThatDoNotFitTheDesign) {
    // Three inputs and n = 4 need 4·5 = 20 values; 19 is one short.
    EXPECT_THROW(sobolIndices(std::vector<double>(19, 1.0), 3, 4, 10, 1), std::invalid_argument);
    // No values is the right size for n = 0, as 0·5 = 0, so the refusal has to come from n itself.
    EXPECT_THROW(sobolIndices(std::vector<double>(), 3, 0, 10, 1), std::invalid_argument);
    // Four values would fit k = 0 and n = 2, as 2·(0 + 2) = 4, so it is k that is refused.
    EXPECT_THROW(sobolIndices(std::vector<double>(4, 1.0), 0, 2, 10, 1), std::invalid_argument);
    EXPECT_THROW(saltelliDesign(8, 4), std::invalid_argument);
}

TEST(Saltelli, AStopRequestEndsTheBootstrap) {
    const std::size_t n = 64;
    std::stop_source stop;
    stop.request_stop();
    // valuesOf takes no token and finishes first; the exception comes from sobolIndices.
    EXPECT_THROW(sobolIndices(valuesOf(3, n, ishigami), 3, n, 100, 1, stop.get_token()), ExactStopped);
}

}  // namespace
}  // namespace airduel
