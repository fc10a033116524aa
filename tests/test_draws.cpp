// SPDX-License-Identifier: GPL-3.0-or-later
// What a seed produces: the first draws of the random source, stored, on pcg64's default
// stream and on the streams a study's points draw from. A change to the generator, its
// seeding or the draw rule fails here first, and in the stored batch results
// (cli/tests/stored) next.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
