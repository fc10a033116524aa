// SPDX-License-Identifier: GPL-3.0-or-later
// The work a thread shares between its calls (the sequences, the aircraft's scoring chances,
// the sums and the missiles' answers) gives every call the figures it gives on its own: the
// points of a study along the battery's missile count, asked one after the other on one
// thread, against each asked on a thread of its own that has shared nothing yet.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "exact/expectation.h"

using namespace airduel;

namespace {

struct SharedCase {
    const char* name;
    Scenario s;
};

const SharedCase kSharedCases[] = {
    {"initial", {200, 2, 3, 1000, 10, 3, 1400}},
    {"thousandMissilesEachSide", {200, 2, 1000, 1000, 10, 1000, 1400}},
    {"oneSequenceThousandMissiles", {-2147483647 - 1, 13246, 4, 999, 0, 1000, 21039}},
    {"openThousandAircraftHits", {1564538004, 975234, 998, -2365, 2147481450, 1000, -1504}},
    {"openThousandAircraftHits2", {1733555266, 42556, 999, 149276, 2147475589, 344, -367}},
    {"thousandWalksOfLongSeries", {4, 1153076, 31, -84757904, 1, 1000, 25073}},
    {"calculateWorst", {7514, 359793, 1000, 780079, 0, 999, 21946}},
    {"thousandWalksOneSequence", {1980783628, 359793, 10, 77, 0, 1000, 21946}},
    {"bothIntervalsExtreme", {-355101441, -1708700561, 11, 0, 0, 1000, 21627}},
    {"openBeyond16384", {200, 2, 3, 500, 10, 3, 2000}},
    // Sequences that turn back while the missile flies out, where the step reads the count.
    {"turnsBack", {262, 2, 13, 2466, 4, 15, 2483}},
    {"turnsBack2", {50, 19, 13, 4751, 19, 11, 3850}},
};

// The missile counts asked, in an order that grows and shrinks the launch plan.
const std::int32_t kCounts[] = {1, 2, 3, 1000, 999, 500, 17, 501, 998, 4};

// The sizes of a Calculate, of a long series, and of two series of 2^31 - 1.
const std::vector<std::vector<std::int32_t>> kSizes = {{400, 800, 1000}, {65536}, {2147483647, 2147483647}};

bool sameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

void expectSame(const std::optional<ExpectedCounts>& shared, const std::optional<ExpectedCounts>& alone,
                const std::string& where) {
    ASSERT_EQ(shared.has_value(), alone.has_value()) << where;
    if (!shared) return;
    const std::array<long double, 5> a = {shared->batteryDestroyedOnly, shared->aircraftDestroyedOnly,
                                          shared->bothDestroyed, shared->bothIntact, shared->none};
    const std::array<long double, 5> b = {alone->batteryDestroyedOnly, alone->aircraftDestroyedOnly,
                                          alone->bothDestroyed, alone->bothIntact, alone->none};
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(sameBits(a[i], b[i])) << where << " outcome " << i;
}

class SharedWorkAlike : public ::testing::TestWithParam<SharedCase> {};

TEST_P(SharedWorkAlike, EveryPointAsOnItsOwn) {
    for (const auto& sizes : kSizes) {
        for (const std::int32_t count : kCounts) {
            Scenario s = GetParam().s;
            s.batteryMissileCount = count;
            const std::string where = "count " + std::to_string(count) + ", first size " + std::to_string(sizes[0]);
            CommandExpectation alone, shared;
            bool aloneThrew = false, sharedThrew = false;
            std::thread([&] {
                try {
                    alone = expectCommand(s, EngagementState{}, sizes);
                } catch (const std::exception&) {
                    aloneThrew = true;
                }
            }).join();
            try {
                shared = expectCommand(s, EngagementState{}, sizes);
            } catch (const std::exception&) {
                sharedThrew = true;
            }
            ASSERT_EQ(sharedThrew, aloneThrew) << where;
            if (aloneThrew) continue;
            ASSERT_EQ(shared.series.size(), alone.series.size());
            for (std::size_t i = 0; i < alone.series.size(); ++i) {
                expectSame(shared.series[i].counts, alone.series[i].counts, where);
                EXPECT_EQ(shared.series[i].openSequence, alone.series[i].openSequence) << where;
                EXPECT_TRUE(sameBits(shared.series[i].faultProbability, alone.series[i].faultProbability)) << where;
            }
            expectSame(shared.longRun, alone.longRun, where + ", long run");
            EXPECT_EQ(shared.longRunOpenSequence, alone.longRunOpenSequence) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, SharedWorkAlike, ::testing::ValuesIn(kSharedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A call stopped part way leaves nothing half made for the next call of the thread.
TEST(SharedWork, AStoppedCallLeavesTheSharedWorkWhole) {
    const Scenario s{1564538004, 975234, 998, -2365, 2147481450, 1000, -1504};
    const std::vector<std::int32_t> sizes = {65536};
    CommandExpectation alone;
    std::thread([&] { alone = expectCommand(s, EngagementState{}, sizes); }).join();
    CommandExpectation again;
    std::thread([&] {
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::stop_source stop;
            std::jthread stopper([&stop, attempt] {
                std::this_thread::sleep_for(std::chrono::microseconds(50 * attempt));
                stop.request_stop();
            });
            try {
                expectCommand(s, EngagementState{}, sizes, stop.get_token());
            } catch (const ExactStopped&) {
            }
        }
        again = expectCommand(s, EngagementState{}, sizes);
    }).join();
    ASSERT_EQ(again.series.size(), 1u);
    expectSame(again.series[0].counts, alone.series[0].counts, "after stops");
    EXPECT_EQ(again.series[0].openSequence, alone.series[0].openSequence);
}

}  // namespace
