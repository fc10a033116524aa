// SPDX-License-Identifier: GPL-3.0-or-later
// What a seed produces: the first draws of the random source, stored. A change to the
// generator, its seeding or the draw rule fails here first, and in the stored batch
// results (cli/tests/stored) next.

#include <gtest/gtest.h>

#include <vector>

#include "sim/random.h"

using namespace airduel;

TEST(RandomSource, FirstDrawsOfTwoSeeds) {
    struct Case {
        std::uint64_t seed;
        std::vector<double> draws;
    };
    const Case cases[] = {
        {1, {0.88070506947707539, 0.75292314077810896, 0.078307755733957762, 0.77314065683448285}},
        {20261216, {0.36846210018127179, 0.23055238255702082, 0.0043876058946662466, 0.66986388287252019}},
    };
    for (const Case& c : cases) {
        PcgSource source(c.seed);
        std::vector<double> got;
        for (std::size_t i = 0; i < c.draws.size(); ++i) got.push_back(source.draw());
        EXPECT_EQ(got, c.draws) << "seed " << c.seed;
    }
}
