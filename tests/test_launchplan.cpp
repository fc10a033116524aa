// SPDX-License-Identifier: GPL-3.0-or-later
// The trial series works from a launch plan and jumps its clock over values out of reach.
// A plain loop that steps the clock one by one and calls the launch steps, written straight
// from the model's description, must give the same launches, draws, outcomes, faults and
// engagement state, bit for bit, on many random scenarios.

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>

#include "scripted.h"
#include "sim/random.h"
#include "sim/trials.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// The launch as the steps leave it in the state.
LaunchEvent afterStep(const Scenario& s, const EngagementState& st, Side side, std::int64_t clock) {
    const bool battery = side == Side::Battery;
    const std::int32_t k = battery ? st.batteryShot : st.aircraftShot;
    LaunchEvent e;
    e.side = side;
    e.number = k;
    e.clock = static_cast<std::int32_t>(clock);
    e.launchTime = battery ? st.batteryLaunchTime[k] : st.aircraftLaunchTime[k];
    e.rangeAtLaunch = rangeAt(s, st, e.launchTime);
    e.missileSpeed = battery ? st.batteryMissileSpeed : st.aircraftMissileSpeed;
    e.killProbability = battery ? st.batteryKillProbability : st.aircraftKillProbability;
    e.draw = st.lastDraw;
    e.hit = battery ? !st.aircraftIntact : !st.batteryIntact;
    e.hitTime = battery ? st.batteryHitTime[k] : st.aircraftHitTime[k];
    return e;
}

// One launch step at a time, the clock one step at a time; a clock that would leave
// [low, high] ends the phase.
template <class Source, class Trace>
OutcomeTally steppedSeries(const Scenario& s, EngagementState& st, Source& source, int trials, Trace& trace,
                           ClockBounds b) {
    checkCapacity(s);
    deriveTimes(s, st);
    trace.series(st);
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
                trace.launch(afterStep(s, st, Side::Battery, clock));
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
                trace.launch(afterStep(s, st, Side::Aircraft, clock));
                if (!step(clock, s.aircraftLaunchInterval)) break;
            } else if (!step(clock, 1)) {
                break;
            }
        }
        const double a = st.aircraftHitTime[st.aircraftShot];
        const double bHit = st.batteryHitTime[st.batteryShot];
        const Outcome o = classifyTrial(st.aircraftIntact, st.batteryIntact, a, bHit);
        tally.add(o);
        trace.trial(o, a, bHit);
    }
    return tally;
}

// Draws from a list, over and over; never runs out.
struct CyclingSource {
    std::vector<double> draws;
    std::size_t next = 0;
    std::uint64_t taken = 0;
    double draw() {
        ++taken;
        const double d = draws[next];
        next = (next + 1) % draws.size();
        return d;
    }
};

using CountingPcg = CountingSource<PcgSource>;

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The first field in which two states differ, bit for bit; empty when they are the same.
std::string stateDifference(const EngagementState& x, const EngagementState& y) {
    std::ostringstream out;
    auto real = [&](const char* name, double a, double b) {
        if (out.tellp() == 0 && !sameBits(a, b)) out << name << ": " << a << " vs " << b;
    };
    auto whole = [&](const char* name, auto a, auto b) {
        if (out.tellp() == 0 && a != b) out << name << ": " << a << " vs " << b;
    };
    auto array = [&](const char* name, const MissileTimes& a, const MissileTimes& b) {
        for (std::size_t k = 0; k < a.size() && out.tellp() == 0; ++k)
            if (!sameBits(a[k], b[k])) out << name << "[" << k << "]: " << a[k] << " vs " << b[k];
    };
    real("turnTime", x.turnTime, y.turnTime);
    real("horizon", x.horizon, y.horizon);
    whole("batteryMissileLimit", x.batteryMissileLimit, y.batteryMissileLimit);
    array("aircraftLaunchTime", x.aircraftLaunchTime, y.aircraftLaunchTime);
    array("aircraftHitTime", x.aircraftHitTime, y.aircraftHitTime);
    array("batteryLaunchTime", x.batteryLaunchTime, y.batteryLaunchTime);
    array("batteryHitTime", x.batteryHitTime, y.batteryHitTime);
    whole("aircraftShot", x.aircraftShot, y.aircraftShot);
    whole("batteryShot", x.batteryShot, y.batteryShot);
    whole("aircraftIntact", x.aircraftIntact, y.aircraftIntact);
    whole("batteryIntact", x.batteryIntact, y.batteryIntact);
    real("aircraftMissileSpeed", x.aircraftMissileSpeed, y.aircraftMissileSpeed);
    real("batteryMissileSpeed", x.batteryMissileSpeed, y.batteryMissileSpeed);
    real("aircraftKillProbability", x.aircraftKillProbability, y.aircraftKillProbability);
    real("batteryKillProbability", x.batteryKillProbability, y.batteryKillProbability);
    real("lastDraw", x.lastDraw, y.lastDraw);
    return out.str();
}

struct SeriesResult {
    OutcomeTally tally;
    std::string error;
    RecordingTrace trace;
};

template <class Run>
SeriesResult capture(Run run) {
    SeriesResult out;
    try {
        out.tally = run(out.trace);
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

std::string describe(const Scenario& s) {
    std::ostringstream out;
    out << "scenario";
    for (std::int32_t v : s.values()) out << ' ' << v;
    return out.str();
}

// The untraced series on pcg64 itself, which jumps over sure misses and may draw ahead in
// windows: its own state and generator, which must end where the stepped run's do.
struct Untraced {
    EngagementState state;
    PcgSource source;
};

// Runs one series both ways on two copies of a state (and untraced on a third), and checks
// that everything agrees.
template <class Source>
void expectSameSeries(const Scenario& s, EngagementState& planned, EngagementState& stepped, Source& a, Source& b,
                      int trials, ClockBounds bounds, int* faults = nullptr, Untraced* untraced = nullptr) {
    const auto fast = capture([&](RecordingTrace& t) { return runTrialSeries(s, planned, a, trials, t, bounds); });
    const auto slow = capture([&](RecordingTrace& t) { return steppedSeries(s, stepped, b, trials, t, bounds); });
    SCOPED_TRACE(describe(s));
    ASSERT_EQ(fast.error, slow.error);
    ASSERT_EQ(fast.tally, slow.tally);
    ASSERT_EQ(fast.trace.launches.size(), slow.trace.launches.size());
    for (std::size_t i = 0; i < fast.trace.launches.size(); ++i) {
        const LaunchEvent& x = fast.trace.launches[i];
        const LaunchEvent& y = slow.trace.launches[i];
        ASSERT_TRUE(x == y && sameBits(x.hitTime, y.hitTime) && sameBits(x.launchTime, y.launchTime))
            << "launch " << i << ": side " << int(x.side) << "/" << int(y.side) << " k " << x.number << "/"
            << y.number << " clock " << x.clock << "/" << y.clock << " hitTime " << x.hitTime << "/" << y.hitTime;
    }
    ASSERT_EQ(fast.trace.outcomes, slow.trace.outcomes);
    ASSERT_EQ(stateDifference(planned, stepped), "");
    ASSERT_EQ(a.taken, b.taken) << "both took the same number of draws";
    if (faults && !fast.error.empty()) ++*faults;
    if (!untraced) return;
    std::string error;
    OutcomeTally tally;
    try {
        tally = runTrialSeries(s, untraced->state, untraced->source, trials, NoTrace{}, bounds);
    } catch (const std::exception& e) {
        error = e.what();
    }
    ASSERT_EQ(error, slow.error) << "untraced";
    ASSERT_EQ(tally, slow.tally) << "untraced";
    ASSERT_EQ(stateDifference(untraced->state, stepped), "") << "untraced";
    if constexpr (std::is_same_v<Source, CountingPcg>) {
        ASSERT_TRUE(untraced->source == b.source) << "the untraced run took another number of draws";
    }
}

// Small random inputs of every sign; now and then a thousand missiles, and now and then a
// battery whose first hit divides by zero (range 5j, speed 750 + j, V = -(5j)(750 + j)).
Scenario randomScenario(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int v = pick(-400, 400);
    if (v == 0) v = 1;
    Scenario s{v, pick(-4, 6), pick(-1, 6), pick(-500, 3000), pick(-4, 12), pick(-1, 6), pick(-500, 3000)};
    switch (pick(0, 19)) {
        case 0: s.aircraftMissileCount = pick(900, 1000); s.aircraftLaunchInterval = pick(0, 2); break;
        case 1: s.batteryMissileCount = pick(900, 1000); s.batteryLaunchInterval = pick(0, 2); break;
        case 2: case 3: {
            const int j = pick(1, 40);
            s.aircraftSpeed = -(5 * j) * (750 + j);
            s.batteryMissileRange = 5 * j;
            s.aircraftMissileRange = pick(-100, 5 * j - 1);
            s.aircraftLaunchInterval = pick(5, 20);
            s.aircraftMissileCount = pick(2, 4);
            break;
        }
        case 4: s.aircraftMissileRange = s.batteryMissileRange; break;  // equal ranges
        default: break;
    }
    return s;
}

TEST(LaunchPlan, MatchesPlainSteppingOnRandomScenarios) {
    std::mt19937 rng(20261216);
    // Tight bounds keep the plain loop short, and make the end-of-clock rule matter too.
    const ClockBounds bounds{-3000, 3000};
    int faults = 0;
    for (int n = 0; n < 4000; ++n) {
        const Scenario s = randomScenario(rng);
        EngagementState planned, stepped;
        // The same carried-over state on both sides: a few earlier hits in the arrays, or
        // a fresh state.
        for (int k = 1; k <= 6 && n % 3 != 0; ++k) {
            planned.batteryHitTime[k] = stepped.batteryHitTime[k] = std::uniform_int_distribution<int>(-2, 30)(rng) / 2.0;
            planned.aircraftHitTime[k] = stepped.aircraftHitTime[k] = std::uniform_int_distribution<int>(-2, 30)(rng) / 2.0;
        }
        Untraced untraced{planned, PcgSource(n)};
        CountingPcg a{PcgSource(n)}, b{PcgSource(n)};
        expectSameSeries(s, planned, stepped, a, b, 5, bounds, &faults, &untraced);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(faults, 50) << "the random scenarios should fault now and then";
}

TEST(LaunchPlan, MatchesPlainSteppingOverSeveralSeriesAndCommandsOnOneState) {
    // A Calculate is three series on one state; a session is several Calculates, each on
    // other inputs. Hit times left by one series change the next one's outcomes.
    std::mt19937 rng(7);
    const ClockBounds bounds{-3000, 3000};
    for (int session = 0; session < 150; ++session) {
        EngagementState planned, stepped;
        CountingPcg a{PcgSource(1000 + session)}, b{PcgSource(1000 + session)};
        Untraced untraced{{}, PcgSource(1000 + session)};
        for (int command = 0; command < 4; ++command) {
            const Scenario s = command == 0 ? kInitial : randomScenario(rng);
            for (int trials : {40, 80, 100}) {
                expectSameSeries(s, planned, stepped, a, b, trials, bounds, nullptr, &untraced);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

// The plan's choice and its sure-miss runs, e.g. "windows b3[start] a1[]": the path, each
// phase's length and where its runs of sure misses lie.
std::string shape(const LaunchPlan& plan) {
    auto runs = [](const PhasePlan& phase) {
        std::string out;
        const auto& l = phase.launches;
        for (std::size_t k = 0; k < l.size(); ++k) {
            if (!sureMiss(l[k]) || (k > 0 && sureMiss(l[k - 1]))) continue;
            std::size_t end = k;
            while (end < l.size() && sureMiss(l[end])) ++end;
            out += out.empty() ? "" : ",";
            out += k == 0 ? (end == l.size() ? "all" : "start") : (end == l.size() ? "end" : "middle");
        }
        return out;
    };
    return std::string(plan.path == DrawPath::Windows ? "windows" : "plain") + " b" +
           std::to_string(plan.battery.launches.size()) + "[" + runs(plan.battery) + "] a" +
           std::to_string(plan.aircraft.launches.size()) + "[" + runs(plan.aircraft) + "]";
}

TEST(LaunchPlan, UntracedPathsMatchPlainStepping) {
    // Each of the untraced series' ways to draw: windows over short phases of each length,
    // windows over long phases (trials past a window run launch by launch), the plain path,
    // and runs of sure misses at the start, middle and end of a phase or all of it, on both
    // paths. Their shapes are checked first, so that the table keeps covering what it says.
    const ClockBounds bounds{-3000, 3000};
    struct Case {
        Scenario s;
        const char* shape;
        bool faults = false;
    };
    const Case cases[] = {
        {scenario(-108, 24, 2, 39839, 31, 1, 13760), "windows b1[] a2[]"},
        {scenario(203, -321736897, 8, 141570, 10, 2, 17872), "windows b2[] a1[]"},
        {kInitial, "windows b2[] a3[]"},
        {scenario(335, 29, 4, 18793, 29, 6, 9992), "windows b4[] a4[]"},
        {scenario(37, 741000465, 7, 46688, -2, 7, 7141), "windows b7[] a1[]"},
        {scenario(250, 9, 8, 58137, 37, 6, 32905), "windows b0[] a8[]"},
        {scenario(200, 2, 1000, 1000, 10, 1000, 1400), "windows b301[] a1000[]"},
        {scenario(-79, 28, 8, 192488, 27, 5, 12721), "plain b5[] a8[]"},
        {scenario(1, 1, 1000, 21000, 1, 1000, 21900), "plain b1000[] a1000[]"},
        {scenario(264, 25767572, 4, 112450, 31, 3, 29434), "windows b3[start] a1[]"},
        {scenario(347, -330652030, 0, 33063, 32, 7, 39775), "plain b7[start] a0[]"},
        {scenario(-353, 15, 0, 29559, 14, 3, 17243), "windows b3[middle] a0[]"},
        {scenario(-374, 17, 0, 33186, 14, 7, 6314), "plain b6[middle] a0[]"},
        {scenario(-329, 23, 3, 229656, 11, 4, 19209), "windows b4[end] a3[end]"},
        {scenario(-207, 29, 0, 115046, 20, 8, 14271), "plain b8[end] a0[]"},
        {scenario(-372, 25, 1, 292095, 4, 1, 33516), "windows b1[all] a1[all]"},
        {scenario(-163, 40, 1, 242389, -1, 5, 29407), "plain b5[all] a1[all]"},
        {scenario(1, 1, 1000, 2147483646, 1, 1000, 2147483647), "plain b1000[all] a1000[all]"},
        // A hit on the battery's only launch divides by zero; the aircraft's launches after
        // its first are sure misses, jumped over in the trials before the fault.
        {scenario(-38000, 10, 3, 20, 10, 4, 50), "windows b1[] a3[end]", true},
        {scenario(-38000, 10, 60, 20, 10, 1, 50), "plain b1[] a60[end]", true},
    };
    for (const Case& c : cases) {
        {
            EngagementState st;
            deriveTimes(c.s, st);
            ASSERT_EQ(shape(planLaunches(c.s, st, bounds)), c.shape) << describe(c.s);
        }
        bool faulted = false;
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            EngagementState planned, stepped;
            CountingPcg a{PcgSource(seed)}, b{PcgSource(seed)};
            Untraced untraced{{}, PcgSource(seed)};
            int faults = 0;
            for (int trials : {1, 7, 60, 300}) {
                expectSameSeries(c.s, planned, stepped, a, b, trials, bounds, &faults, &untraced);
                if (::testing::Test::HasFatalFailure()) return;
            }
            faulted = faulted || faults > 0;
        }
        EXPECT_EQ(faulted, c.faults) << describe(c.s);
    }
}

TEST(LaunchPlan, LongUntracedSeriesMatchPlainStepping) {
    // Series long enough for the windowed trials to run two chains at once: phases of
    // each length, pairs that stop in either chain (past a window, a hit time that
    // changes, a fault), on a fresh state and on one carried over from the series before.
    const ClockBounds bounds{-3000, 3000};
    struct Case {
        Scenario s;
        const char* shape;
    };
    const Case cases[] = {
        {kInitial, "windows b2[] a3[]"},
        {scenario(-108, 24, 2, 39839, 31, 1, 13760), "windows b1[] a2[]"},
        {scenario(335, 29, 4, 18793, 29, 6, 9992), "windows b4[] a4[]"},
        {scenario(37, 741000465, 7, 46688, -2, 7, 7141), "windows b7[] a1[]"},
        {scenario(250, 9, 8, 58137, 37, 6, 32905), "windows b0[] a8[]"},
        {scenario(200, 2, 1000, 1000, 10, 1000, 1400), "windows b301[] a1000[]"},
        {scenario(264, 25767572, 4, 112450, 31, 3, 29434), "windows b3[start] a1[]"},
        {scenario(-38000, 10, 3, 20, 10, 4, 50), "windows b1[] a3[end]"},
    };
    for (const Case& c : cases) {
        {
            EngagementState st;
            deriveTimes(c.s, st);
            ASSERT_EQ(shape(planLaunches(c.s, st, bounds)), c.shape) << describe(c.s);
        }
        for (std::uint64_t seed : {1u, 2u}) {
            EngagementState planned, stepped;
            CountingPcg a{PcgSource(seed)}, b{PcgSource(seed)};
            Untraced untraced{{}, PcgSource(seed)};
            for (int trials : {6000, 12000}) {
                expectSameSeries(c.s, planned, stepped, a, b, trials, bounds, nullptr, &untraced);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

TEST(LaunchPlan, MatchesPlainSteppingOnScriptedDraws) {
    // Draws equal to the fixed probabilities hit; draws next to them miss; 0 always hits
    // unless the probability is negative.
    const std::vector<std::vector<double>> scripts = {
        {0.7, 0.99, 0.6, 0.99, 0.99},
        {0.7000001, 0.6000001, 0.5, 0.99},
        {0.0, 0.0, 0.99, 0.99, 0.99, 0.99, 0.5},
        {0.99},
    };
    const Scenario scenarios[] = {
        kInitial,
        scenario(300, 4, 3, 3000, 4, 3, 2700),
        scenario(200, 2, 3, 1400, 10, 3, 1000),
        scenario(200, 2, 3, 2000, 10, 3, 1000),
        scenario(1000, 10, 2, 30000, 1, 1, 29000),
        scenario(-200, 2, 3, 1000, 10, 3, 1400),
        scenario(-3755, 10, 2, 0, 10, 3, 5),
        scenario(200, 2, 3, 1000, 10, 3, 1000),
    };
    for (const auto& script : scripts) {
        EngagementState planned, stepped;
        for (const Scenario& s : scenarios) {
            CyclingSource a{script}, b{script};
            expectSameSeries(s, planned, stepped, a, b, 50, ClockBounds{-3000, 3000});
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(LaunchPlan, FarOutOfReachEndsWithTheLaunchesThatCanHappen) {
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
