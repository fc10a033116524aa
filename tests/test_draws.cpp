// SPDX-License-Identifier: GPL-3.0-or-later
// What a seed produces: the first draws of the random source, stored, on pcg64's default
// stream and on the streams a study's points draw from. A change to the generator, its
// seeding or the draw rule fails here first, and in the stored batch results
// (cli/tests/stored) next.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "sim/drawwindow.h"
#include "sim/random.h"

using namespace airduel;

TEST(RandomSource, FirstDrawsOfSeedsAndStreams) {
    struct Case {
        std::uint64_t seed;
        std::optional<std::uint64_t> stream;  // none: the default stream
        std::vector<double> draws;
    };
    const Case cases[] = {
        {1, std::nullopt, {0.88070506947707539, 0.75292314077810896, 0.078307755733957762, 0.77314065683448285}},
        {20261216, std::nullopt,
         {0.36846210018127179, 0.23055238255702082, 0.0043876058946662466, 0.66986388287252019}},
        {42, std::nullopt, {0.15802686859384152, 0.73366646103278543, 0.71409436130278892, 0.74755081494753417}},
        // Stream 0 is not the default stream.
        {42, 0, {0.24615760998905478, 0.39298950857670523, 0.10740772453548153, 0.51182520175743496}},
        {42, 1, {0.7190213579507988, 0.34890597964855408, 0.46848610460178519, 0.022359154649340018}},
        {42, 3, {0.0313706533450967, 0.66668843123997212, 0.56649237663180008, 0.18439254219032408}},
    };
    for (const Case& c : cases) {
        PcgSource source = c.stream ? PcgSource(c.seed, *c.stream) : PcgSource(c.seed);
        std::vector<double> got;
        for (std::size_t i = 0; i < c.draws.size(); ++i) got.push_back(source.draw());
        EXPECT_EQ(got, c.draws) << "seed " << c.seed << ", stream " << (c.stream ? std::to_string(*c.stream) : "default");
    }
}

// The series work on pcg64 as an LCG: stepping its state by hand, jumping over draws and
// the integer hit bounds must agree with the engine and with draw <= p.
TEST(RandomSource, AsAnLcg) {
    PcgSource engine(7, 3);
    const LcgJump step = engine.step();
    LcgState s = engine.state();
    for (int i = 0; i < 100; ++i) {
        s = step(s);
        ASSERT_EQ(drawOf(s), engine.draw()) << "draw " << i;
    }
    for (std::uint64_t n : {0u, 1u, 2u, 999u, 1000u, 65537u}) {
        PcgSource a(11), b(11);
        for (std::uint64_t i = 0; i < n; ++i) a.draw();
        b.setState(repeated(b.step(), n)(b.state()));
        EXPECT_TRUE(a == b) << n << " draws in one jump";
    }
}

TEST(RandomSource, HitBoundsAgreeWithTheComparison) {
    const double probabilities[] = {0.7, 0.6, 0.0, -0.0, 0x1.0p-53, 0.5 + 0x1.0p-53, 0x1.fffffffffffffp-1, 1.0, 1.5,
                                    -0x1.0p-1074, -0.4, std::numeric_limits<double>::quiet_NaN()};
    for (double p : probabilities) {
        const std::int64_t bound = hitBound(p);
        // The draws either side of the bound.
        for (std::int64_t k : {bound - 1, bound, std::int64_t{0}, (std::int64_t{1} << 53) - 1}) {
            if (k < 0 || k >= (std::int64_t{1} << 53)) continue;
            const double draw = static_cast<double>(k) * 0x1.0p-53;
            EXPECT_EQ(k < bound, draw <= p) << "p " << p << " draw bits " << k;
        }
    }
}

TEST(RandomSource, WindowMaskMatchesLaneByLane) {
    const std::int64_t top = std::int64_t{1} << 53;
    const detail::WindowBounds bounds[] = {{0, 0, 0, 0}, {top, top, top, top}, {5, 0, top, 7}, {1, 2, 3, 4}};
    const std::int64_t bits[][4] = {{0, 0, 0, 0}, {top - 1, top - 1, 0, 6}, {4, 5, 6, 7}, {0, 1, 2, 3}};
    for (const auto& b : bounds)
        for (const auto& k : bits) {
            unsigned expected = 0;
            for (unsigned j = 0; j < 4; ++j) expected |= unsigned(k[j] < b[j]) << j;
            EXPECT_EQ(detail::windowMask(k, detail::WindowLanes(b)), expected);
            EXPECT_EQ(detail::windowMaskScalar(k, b), expected);
        }
}
