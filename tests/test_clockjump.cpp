// The trial loop jumps its clock over values out of reach. A plain loop that steps the
// clock one by one, written straight from the model's description, must give the same
// launches, draws and outcomes on many random small scenarios.

#include <gtest/gtest.h>

#include <random>

#include "scripted.h"
#include "sim/random.h"
#include "sim/trials.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// One step at a time over the clock; a clock that would leave [low, high] ends the phase.
template <class Source, class Trace>
OutcomeTally plainSeries(const Scenario& s, EngagementState& st, Source& source, int trials, Trace& trace,
                         ClockBounds b) {
    deriveTimes(s, st);
    OutcomeTally tally;
    auto step = [&](std::int64_t& clock, std::int64_t by) {
        clock += by;
        return clock >= b.low && clock <= b.high;
    };
    for (int i = 0; i < trials; ++i) {
        std::int64_t clock = 0;
        st.batteryShot = 0;
        st.aircraftIntact = true;
        while (static_cast<double>(clock) <= st.horizon && st.aircraftIntact && st.batteryShot < st.batteryMissileLimit) {
            if (rangeAt(s, st, static_cast<double>(clock)) <= s.batteryMissileRange) {
                ++st.batteryShot;
                batteryLaunchStep(s, st, source);
                trace.launch(Side::Battery, static_cast<std::int32_t>(clock), st);
                if (!step(clock, s.batteryLaunchInterval)) break;
            } else if (!step(clock, 1)) {
                break;
            }
        }
        clock = 0;
        st.aircraftShot = 0;
        st.batteryIntact = true;
        while (st.batteryIntact && st.aircraftShot < s.aircraftMissileCount) {
            if (rangeAt(s, st, static_cast<double>(clock)) <= s.aircraftMissileRange) {
                ++st.aircraftShot;
                aircraftLaunchStep(s, st, source);
                trace.launch(Side::Aircraft, static_cast<std::int32_t>(clock), st);
                if (!step(clock, s.aircraftLaunchInterval)) break;
            } else if (!step(clock, 1)) {
                break;
            }
        }
        const double a = st.aircraftHitTime[st.aircraftShot];
        const double b2 = st.batteryHitTime[st.batteryShot];
        const Outcome o = sortTrial(st, a, b2);
        count(tally, o);
        trace.trial(o, a, b2);
    }
    return tally;
}

struct Outcome2 {
    OutcomeTally tally;
    std::string error;
    RecordingTrace trace;
    std::size_t draws = 0;
};

template <class Run>
Outcome2 capture(Run run) {
    Outcome2 out;
    try {
        out.tally = run(out.trace);
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

TEST(ClockJump, MatchesPlainSteppingOnRandomScenarios) {
    std::mt19937 rng(20261216);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Tight bounds keep the plain loop short, and make the end-of-clock rule matter too.
    const ClockBounds bounds{-3000, 3000};
    int compared = 0;
    for (int n = 0; n < 4000; ++n) {
        int v = pick(-400, 400);
        if (v == 0) v = 1;
        const Scenario s = scenario(v, pick(-4, 6), pick(-1, 6), pick(-500, 3000), pick(-4, 12), pick(-1, 6),
                                    pick(-500, 3000));
        EngagementState jumped, plain;
        // The same carried-over state on both sides: a few earlier hits in the arrays.
        for (int k = 1; k <= 6; ++k) {
            jumped.batteryHitTime[k] = plain.batteryHitTime[k] = pick(-2, 30) / 2.0;
            jumped.aircraftHitTime[k] = plain.aircraftHitTime[k] = pick(-2, 30) / 2.0;
        }
        PcgSource a(n), b(n);
        const auto fast = capture([&](RecordingTrace& t) { return runTrialSeries(s, jumped, a, 5, t, bounds); });
        const auto slow = capture([&](RecordingTrace& t) { return plainSeries(s, plain, b, 5, t, bounds); });
        SCOPED_TRACE(::testing::Message() << "scenario " << s.aircraftSpeed << "," << s.aircraftLaunchInterval << ","
                                          << s.aircraftMissileCount << "," << s.aircraftMissileRange << ","
                                          << s.batteryLaunchInterval << "," << s.batteryMissileCount << ","
                                          << s.batteryMissileRange);
        ASSERT_EQ(fast.error, slow.error);
        ASSERT_EQ(fast.tally, slow.tally);
        ASSERT_EQ(fast.trace.launches, slow.trace.launches);
        ASSERT_EQ(fast.trace.outcomes, slow.trace.outcomes);
        ASSERT_EQ(a.draw(), b.draw()) << "both took the same number of draws";
        compared += static_cast<int>(fast.trace.launches.size());
    }
    EXPECT_GT(compared, 20000) << "the random scenarios should launch often";
}

TEST(ClockJump, FarOutOfReachEndsWithTheLaunchesThatCanHappen) {
    // Ranges 2^32 - 2 apart wrap to a difference of -2: turnTime 2, horizon 4. The battery
    // fires once at clock 0; the aircraft's reach is below -2^31 and never met.
    {
        EngagementState st;
        ConstantSource misses{0.999};
        RecordingTrace trace;
        runTrialSeries(scenario(1, 2, 3, -2147483647, 10, 3, 2147483647), st, misses, 3, trace);
        EXPECT_EQ(trace.clocks(Side::Battery), (std::vector<std::int32_t>{0, 0, 0}));
        EXPECT_TRUE(trace.clocks(Side::Aircraft).empty());
    }
    // Battery interval -(2^31 - 1): each launch throws the clock back to -2147483647, from
    // where the range is in reach again only at clock 0, 2^31 - 1 steps later.
    {
        EngagementState st;
        ConstantSource misses{0.999};
        RecordingTrace trace;
        runTrialSeries(scenario(1, 2147483647, 1, 0, -2147483647, 1000, 2147483647), st, misses, 1, trace);
        EXPECT_EQ(trace.clocks(Side::Battery), std::vector<std::int32_t>(1000, 0));
    }
    // Speed 1 from a range of 2^31 - 1 down to a reach of 1000: the aircraft first fires at
    // clock 2147482647, and its next launch would take the clock past 2^31 - 1.
    {
        EngagementState st;
        ConstantSource misses{0.999};
        RecordingTrace trace;
        runTrialSeries(scenario(1, 2000, 5, 1000, 10, 0, 2147483647), st, misses, 2, trace);
        EXPECT_EQ(trace.clocks(Side::Aircraft), (std::vector<std::int32_t>{2147482647, 2147482647}));
    }
}

}  // namespace
