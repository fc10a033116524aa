// SPDX-License-Identifier: GPL-3.0-or-later
// The closed forms against the expected counts summed trial by trial over every hit count
// (slowexpectation.h), on the inputs that once took seconds or had no exact value: launch
// interval 0 with 1000 battery missiles on one sequence, series beyond 16,383 trials and
// many series in one command.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "exact/expectation.h"
#include "slowexpectation.h"

using namespace airduel;

namespace {

struct Case {
    const char* name;
    Scenario s;
    std::vector<std::int32_t> sizes;
};

TEST(SlowAgreement, EverySeriesMatchesTheTrialByTrialSum) {
    const Case cases[] = {
        {"initial inputs, a Calculate", {200, 2, 3, 1000, 10, 3, 1400}, {400, 800, 1000}},
        {"launch interval 0, 1000 battery missiles on one sequence", {-2147483647 - 1, 13246, 4, 999, 0, 1000, 21039},
         {3, 5, 7, 60}},
        {"both intervals extreme, 1000 battery missiles", {-355101441, -1708700561, 11, 0, 0, 1000, 21627}, {3, 5, 7, 60}},
        {"a series of 16,384 trials", {200, 2, 3, 500, 10, 3, 2000}, {16384}},
        {"a series of 20,000 trials", {200, 2, 3, 500, 10, 3, 2000}, {20000}},
        {"sixteen series", {200, 2, 3, 500, 10, 3, 2000}, std::vector<std::int32_t>(16, 500)},
        {"aircraft range larger", {300, 4, 3, 3000, 4, 3, 2700}, {5, 50, 400}},
        {"batteryDestroyedOnly once the second missile has hit", {200, 2, 3, 1400, 1, 2, 1000}, {3, 10, 30, 3000}},
        {"slowly hitting missiles", {1, 3, 50, 1000, 7, 50, 30000}, {50, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandExpectation e = expectCommand(c.s, EngagementState{}, c.sizes);
        const auto slow = slow::slowExpectation(c.s, EngagementState{}, c.sizes);
        ASSERT_EQ(e.series.size(), c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            SCOPED_TRACE("series " + std::to_string(i));
            ASSERT_TRUE(e.series[i].counts);
            const ExpectedCounts& got = *e.series[i].counts;
            const std::array<long double, 5> fast = {got.batteryDestroyedOnly, got.aircraftDestroyedOnly,
                                                     got.bothDestroyed, got.bothIntact, got.none};
            for (std::size_t o = 0; o < 5; ++o)
                EXPECT_NEAR(static_cast<double>(fast[o]), static_cast<double>(slow[i][o]), 1e-10 * c.sizes[i])
                    << "outcome " << o;
        }
    }
}

// Where a sequence closes within the bound, whatever the series' size, there is a value;
// where it does not, the missile is named.
TEST(SlowAgreement, ClosedSequencesGiveValuesForAnySeries) {
    struct Known {
        const char* name;
        Scenario s;
        std::vector<std::int32_t> sizes;
        bool counts;
        bool longRun;
        std::int32_t openSequence;
    };
    const Known cases[] = {
        {"period 4163, 65,537 trials", {-1765, -989893631, 14, 2031663721, 22080, 14, 1}, {65537}, true, true, 0},
        {"20,000 trials, the sequence open beyond them", {200, 2, 3, 500, 10, 3, 2000}, {20000}, true, false, 2},
        {"initial inputs, 2^31 - 1 trials", {200, 2, 3, 1000, 10, 3, 1400}, {2147483647}, true, true, 0},
    };
    for (const Known& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandExpectation e = expectCommand(c.s, EngagementState{}, c.sizes);
        EXPECT_EQ(e.series.back().counts.has_value(), c.counts);
        EXPECT_EQ(e.longRun.has_value(), c.longRun);
        EXPECT_EQ(e.longRunOpenSequence, c.openSequence);
    }
}

}  // namespace

namespace {

// A stop already requested when the work starts, or requested before the next series, is
// ExactStopped and never a result, however small the work.
TEST(ExactStop, AStoppedCalculationThrowsInsteadOfReturning) {
    const Case cases[] = {
        {"initial inputs", {200, 2, 3, 1000, 10, 3, 1400}, {400, 800, 1000}},
        {"launch interval 0, 1000 battery missiles", {-2147483647 - 1, 13246, 4, 999, 0, 1000, 21039}, {16383}},
        {"an open sequence", {466084611, 1000, 1000, 2, -2147483647 - 1, 877, -79}, {1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::stop_source stop;
        stop.request_stop();
        EXPECT_THROW(expectCommand(c.s, EngagementState{}, c.sizes, stop.get_token()), ExactStopped);
        EXPECT_THROW(TrialExpectation(c.s, EngagementState{}, stop.get_token()), ExactStopped);
        std::stop_source later;
        const TrialExpectation e(c.s, EngagementState{}, later.get_token());
        ASSERT_TRUE(e.countsWithin(c.sizes.front(), later.get_token()));
        later.request_stop();
        EXPECT_THROW(e.countsWithin(c.sizes.front() * 2, later.get_token()), ExactStopped);
    }
}

}  // namespace
