// SPDX-License-Identifier: GPL-3.0-or-later
// The expected counts of a command against figures worked out by hand and against the mean
// of many independent runs of the simulation itself.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "exact/expectation.h"
#include "sim/random.h"
#include "sim/trials.h"

using namespace airduel;

namespace {

constexpr std::array<std::int32_t, 3> kCalculate = {400, 800, 1000};

std::array<long double, 5> inReportOrder(const ExpectedCounts& c) {
    return {c.batteryDestroyedOnly, c.aircraftDestroyedOnly, c.bothDestroyed, c.bothIntact, c.none};
}

// Initial inputs on a fresh state. The battery hits with its first or second missile
// (0.91), the aircraft with one of three (0.936). Battery missile 1's hit time is negative,
// missile 2 never writes one (entry 2 stays 0.0), so only "battery missile 2 hits, the
// aircraft misses" can count as aircraftDestroyedOnly, and only once aircraft entry 3 holds
// a hit time: 0.21 * 0.064 * (1 - 0.904^n) before trial n. Over the first 400 trials that is
// 1.344 % * (1 - 1 / (0.096 * 400)) = 1.309 %.
TEST(Expectation, InitialInputsGiveTheFiguresWorkedOutByHand) {
    const Scenario s{200, 2, 3, 1000, 10, 3, 1400};
    const CommandExpectation e = expectCommand(s, EngagementState{}, kCalculate);
    const std::array<std::array<long double, 5>, 3> percent = {{
        {0, 1.309L, 85.176L, 0.576L, 12.939L},
        {0, 1.344L, 85.176L, 0.576L, 12.904L},
        {0, 1.344L, 85.176L, 0.576L, 12.904L},
    }};
    ASSERT_EQ(e.series.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("series " + std::to_string(i));
        ASSERT_TRUE(e.series[i].counts);
        EXPECT_FALSE(e.series[i].canFail);
        EXPECT_EQ(e.series[i].faultProbability, 0);
        const auto counts = inReportOrder(*e.series[i].counts);
        for (std::size_t o = 0; o < 5; ++o)
            EXPECT_NEAR(static_cast<double>(expectedPercent(counts[o], kCalculate[i])), static_cast<double>(percent[i][o]),
                        1e-12)
                << "outcome " << o;
    }
    ASSERT_TRUE(e.longRun);
    const auto longRun = inReportOrder(*e.longRun);
    const std::array<double, 5> expected = {0, 0.01344, 0.85176, 0.00576, 0.12904};
    for (std::size_t o = 0; o < 5; ++o) EXPECT_NEAR(static_cast<double>(longRun[o]), expected[o], 1e-14);
}

// A series refuses or faults before its first trial exactly as the simulation does.
TEST(Expectation, RefusesAndFaultsBeforeTheFirstTrialAsASeriesDoes) {
    struct Case {
        const char* name;
        Scenario s;
        const char* message;
    };
    const Case cases[] = {
        {"1001 battery missiles", {200, 2, 3, 1000, 10, 1001, 1400}, nullptr},
        {"speed 0, battery range larger", {0, 2, 3, 1000, 10, 3, 1400}, "Floating point division by zero"},
        {"speed 0, equal ranges", {0, 2, 3, 1000, 10, 3, 1000}, "Invalid floating point operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string simulated, computed;
        try {
            EngagementState st;
            PcgSource source(1);
            runTrialSeries(c.s, st, source, 1);
        } catch (const std::exception& e) {
            simulated = e.what();
        }
        try {
            expectCommand(c.s, EngagementState{}, kCalculate);
        } catch (const ScenarioRefused& e) {
            computed = e.what();
        } catch (const FloatError& e) {
            computed = e.what();
        }
        EXPECT_FALSE(simulated.empty());
        EXPECT_EQ(computed, simulated);
        if (c.message) {
            EXPECT_EQ(computed, c.message);
        }
    }
}

// The state a command starts from: the window's arrays after earlier commands.
EngagementState afterHits(std::initializer_list<std::pair<int, double>> battery,
                          std::initializer_list<std::pair<int, double>> aircraft) {
    EngagementState st;
    for (auto [k, t] : battery) st.batteryHitTime[static_cast<std::size_t>(k)] = t;
    for (auto [k, t] : aircraft) st.aircraftHitTime[static_cast<std::size_t>(k)] = t;
    return st;
}

struct ReplicateCase {
    const char* name;
    Scenario s;
    EngagementState start;
    std::vector<std::int32_t> sizes;
    int replicates;
};

// Many runs, each on its own pcg64 stream, of the same command from the same state: the
// mean count of every outcome in every series must be within five standard errors of the
// expectation, and an outcome that never varies must match it exactly.
void expectReplicatesAgree(const ReplicateCase& c) {
    SCOPED_TRACE(c.name);
    const CommandExpectation e = expectCommand(c.s, c.start, c.sizes);
    const std::size_t series = c.sizes.size();
    std::vector<std::array<long double, 5>> sum(series), squares(series);
    for (int r = 0; r < c.replicates; ++r) {
        EngagementState st = c.start;
        PcgSource source(20261216, static_cast<std::uint64_t>(r));
        for (std::size_t i = 0; i < series; ++i) {
            const OutcomeTally t = runTrialSeries(c.s, st, source, c.sizes[i]);
            const long double none = c.sizes[i] - (t.batteryDestroyedOnly + t.aircraftDestroyedOnly +
                                                   static_cast<long double>(t.bothDestroyed) + t.bothIntact);
            const std::array<long double, 5> counts = {static_cast<long double>(t.batteryDestroyedOnly),
                                                       static_cast<long double>(t.aircraftDestroyedOnly),
                                                       static_cast<long double>(t.bothDestroyed),
                                                       static_cast<long double>(t.bothIntact), none};
            for (std::size_t o = 0; o < 5; ++o) {
                sum[i][o] += counts[o];
                squares[i][o] += counts[o] * counts[o];
            }
        }
    }
    const long double R = c.replicates;
    for (std::size_t i = 0; i < series; ++i) {
        ASSERT_TRUE(e.series[i].counts) << "series " << i;
        const auto expected = inReportOrder(*e.series[i].counts);
        for (std::size_t o = 0; o < 5; ++o) {
            const long double mean = sum[i][o] / R;
            const long double variance = std::max(0.0L, (squares[i][o] - R * mean * mean) / (R - 1));
            if (variance == 0) {
                EXPECT_NEAR(static_cast<double>(mean), static_cast<double>(expected[o]), 1e-9)
                    << "series " << i << ", outcome " << o << " never varies";
                continue;
            }
            const long double z = (mean - expected[o]) / std::sqrt(variance / R);
            EXPECT_LT(std::fabs(static_cast<double>(z)), 5.0)
                << "series " << i << ", outcome " << o << ": mean " << static_cast<double>(mean) << ", expected "
                << static_cast<double>(expected[o]);
        }
    }
}

TEST(Expectation, AgreesWithTheMeanOfManyRuns) {
    const ReplicateCase cases[] = {
        {"initial inputs", {200, 2, 3, 1000, 10, 3, 1400}, {}, {400, 800, 1000}, 400},
        {"initial inputs, short series where the entries are still filling", {200, 2, 3, 1000, 10, 3, 1400}, {},
         {3, 5, 30}, 4000},
        // Battery entry 2 = 4.999 left by (300, 3, 2, 2000, 5, 4, 3000): every aircraft hit
        // time of the initial inputs is below it.
        {"initial inputs after another scenario", {200, 2, 3, 1000, 10, 3, 1400}, afterHits({{2, 4.999047709741929}}, {}),
         {10, 100}, 2000},
        {"aircraft range larger: batteryDestroyedOnly counts", {200, 2, 3, 1400, 10, 3, 1000}, {}, {5, 50, 400}, 2000},
        {"aircraft range larger, far", {300, 4, 3, 3000, 4, 3, 2700}, {}, {400, 800, 1000}, 300},
        {"negative hit times", {1000, 10, 2, 30000, 1, 1, 29000}, {}, {20, 400}, 1000},
        // Battery entry 1 = 8 gives 6.645 at the next hit (third case), 2 = 11 gives 9.9989
        // (second case); aircraft entry 3 = 7 lies between 6.645 and 8, so what counts is
        // the entry after the hit, not before it.
        {"second and third hit-time cases", {200, 2, 3, 1000, 10, 3, 1400}, afterHits({{1, 8}, {2, 11}}, {{3, 7}}),
         {4, 40}, 4000},
        // Two battery launches; entry 2 is 0.0 until missile 2 first hits first (0.21 a
        // trial, not its 0.7), then about 2.999, above two of the aircraft's hit times.
        {"batteryDestroyedOnly once the second missile has hit", {200, 2, 3, 1400, 1, 2, 1000}, {}, {3, 10, 30},
         4000},
        {"no aircraft launch at a whole clock", {300, 2, 1, 1000, 10, 3, 1400}, {}, {100, 400}, 500},
        {"a thousand missiles a side", {200, 2, 1000, 1000, 10, 1000, 1400}, {}, {400, 800}, 200},
        {"slowly hitting thousand missiles", {1, 3, 50, 1000, 7, 50, 30000}, {}, {50, 200}, 400},
    };
    for (const ReplicateCase& c : cases) expectReplicatesAgree(c);
}

// Battery missile 1 divides by zero at its first hit (range 5, speed 751, V = -3755), so the
// command fails at the first trial in which it hits first: 0.7 per trial.
TEST(Expectation, FaultProbabilityMatchesHowOftenRunsFail) {
    const Scenario s{-3755, 10, 2, 0, 10, 3, 5};
    const std::vector<std::int32_t> sizes = {1, 1, 2};
    const CommandExpectation e = expectCommand(s, EngagementState{}, sizes);
    const std::array<double, 3> expected = {0.7, 0.91, 1 - 0.3 * 0.3 * 0.3 * 0.3};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(e.series[i].canFail);
        EXPECT_FALSE(e.series[i].counts) << "no expected shares where the series can fault";
        EXPECT_NEAR(static_cast<double>(e.series[i].faultProbability), expected[i], 1e-15);
    }
    EXPECT_FALSE(e.longRun);

    constexpr int kRuns = 20000;
    std::array<int, 3> failedBy{};
    for (int r = 0; r < kRuns; ++r) {
        EngagementState st;
        PcgSource source(7, static_cast<std::uint64_t>(r));
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            try {
                runTrialSeries(s, st, source, sizes[i]);
            } catch (const FloatError&) {
                for (std::size_t j = i; j < 3; ++j) ++failedBy[j];
                break;
            }
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const double p = static_cast<double>(e.series[i].faultProbability);
        const double z = (failedBy[i] - kRuns * p) / std::sqrt(kRuns * p * (1 - p));
        EXPECT_LT(std::fabs(z), 5.0) << "series " << i << ": " << failedBy[i] << " of " << kRuns << " failed";
    }
}

}  // namespace

namespace {

// Any seven inputs: the expectation is computed or refused as a run would be, never a
// crash, a NaN or a count outside 0..trials, and the five counts add up to the trials.
TEST(Expectation, IsAProbabilityOnAnyInputs) {
    std::mt19937 rng(20261216);
    const auto pick = [&](std::int64_t lo, std::int64_t hi) {
        return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(lo, hi)(rng));
    };
    const std::int32_t edges[] = {0, 1, -1, 2, 1000, 1500, 2700, 22000, 2147483647, -2147483647 - 1};
    const std::vector<std::vector<std::int32_t>> sizes = {{400, 800, 1000}, {1, 2147483647, 2147483647}};
    int computed = 0;
    for (int n = 0; n < 3000; ++n) {
        Scenario s;
        for (int f = 0; f < Scenario::kFieldCount; ++f) {
            const bool count = f == 2 || f == 5;
            switch (pick(0, 3)) {
                case 0: s.field(f) = edges[pick(0, std::size(edges) - 1)]; break;
                case 1: s.field(f) = count ? pick(-2, 1000) : pick(-3000, 30000); break;
                case 2: s.field(f) = count ? pick(0, 5) : pick(-20, 20); break;
                default: s.field(f) = count ? pick(900, 1000) : pick(-2147483647 - 1, 2147483647); break;
            }
        }
        for (const auto& seriesSizes : sizes) {
            CommandExpectation e;
            try {
                e = expectCommand(s, EngagementState{}, seriesSizes);
            } catch (const ScenarioRefused&) {
                continue;
            } catch (const FloatError&) {
                continue;
            }
            ++computed;
            const auto v = s.values();
            SCOPED_TRACE(::testing::PrintToString(std::vector<std::int32_t>(v.begin(), v.end())));
            for (std::size_t i = 0; i < e.series.size(); ++i) {
                const SeriesExpectation& series = e.series[i];
                ASSERT_GE(series.faultProbability, 0);
                ASSERT_LE(series.faultProbability, 1);
                if (i > 0) {
                    ASSERT_GE(series.faultProbability, e.series[i - 1].faultProbability);
                }
                if (!series.counts) continue;
                const long double trials = series.trials;
                long double total = 0;
                for (long double c : inReportOrder(*series.counts)) {
                    ASSERT_TRUE(std::isfinite(static_cast<double>(c)));
                    ASSERT_GE(c, -1e-9L * trials);
                    ASSERT_LE(c, trials * (1 + 1e-12L));
                    total += c;
                }
                ASSERT_NEAR(static_cast<double>(total / trials), 1.0, 1e-9);
            }
        }
    }
    EXPECT_GT(computed, 1000) << "most random inputs should be computed, not refused";
}

}  // namespace
