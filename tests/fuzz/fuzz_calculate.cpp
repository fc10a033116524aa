// SPDX-License-Identifier: GPL-3.0-or-later
// A whole Calculate (series of 400, 800 and 1000 trials on one fresh engagement state) on
// any seven 32-bit inputs, then a few other series sizes, then a series of a second
// scenario on the same state, which then starts from hit times it did not leave itself.
// Floating-point faults and refused scenarios are ordinary outcomes; a crash, a sanitizer
// report, a broken invariant or an input slower than the fuzzer's timeout is a finding. The
// exact expectation of the Calculate is computed first: it must refuse what the run refuses,
// give counts that are probabilities, and never rule out a fault that the run then meets.
//
// Input bytes, missing ones read as zero:
//   0..27   the seven inputs, little-endian 32-bit, in field order
//   28..35  the seed of the random source
//   36      bit mask: further series sizes from kExtraTrials, in table order
//   37..64  a second scenario, seven inputs as above, run for kSecondTrials trials

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "exact/expectation.h"
#include "fuzzinput.h"
#include "report/seriessizes.h"
#include "sim/random.h"
#include "sim/trials.h"
#include "tests/scripted.h"

using namespace airduel;

namespace {

// The extra series and the second scenario stay short: the one-second limit is meant for a
// Calculate, and under the sanitizers the slowest Calculate already takes about half of it.
constexpr std::int32_t kExtraTrials[] = {0, 1, 2, 3, -1, std::numeric_limits<std::int32_t>::min(), 5, 17};
constexpr std::int32_t kSecondTrials = 100;

using fuzz::Input;

[[noreturn]] void fail(const Scenario& s, std::int32_t trials, const char* what) {
    const auto v = s.values();
    std::fprintf(stderr, "calculate: %s; inputs %d,%d,%d,%d,%d,%d,%d, %d trials\n", what, v[0], v[1], v[2], v[3],
                 v[4], v[5], v[6], trials);
    std::abort();
}

using CountingPcg = testing::CountingSource<PcgSource>;

struct LaunchCount {
    std::uint64_t launches = 0;
    void series(const EngagementState&) {}
    void launch(const LaunchEvent&) { ++launches; }
    void trial(Outcome, double, double) {}
};

// One series; false when it ended with an error, which would end a Calculate command.
bool runSeries(const Scenario& s, EngagementState& st, CountingPcg& source, std::int32_t trials) {
    const bool overCapacity = s.aircraftMissileCount > kMaxMissiles || s.batteryMissileCount > kMaxMissiles;
    const std::uint64_t drawsBefore = source.taken;
    LaunchCount trace;
    OutcomeTally t;
    try {
        t = runTrialSeries(s, st, source, trials, trace);
    } catch (const ScenarioRefused&) {
        if (!overCapacity) fail(s, trials, "refused within capacity");
        if (source.taken != drawsBefore) fail(s, trials, "refused after drawing");
        return false;
    } catch (const FloatError& e) {
        if (overCapacity) fail(s, trials, "ran over capacity");
        const std::string_view m = e.what();
        if (m != kDivisionByZero && m != kInvalidOperation && m != kOverflow) fail(s, trials, "unknown fault");
        return false;
    }
    if (overCapacity) fail(s, trials, "ran over capacity");
    if (source.taken - drawsBefore != trace.launches) fail(s, trials, "not one draw per launch");
    const std::int64_t counted = std::int64_t{t.batteryDestroyedOnly} + t.aircraftDestroyedOnly +
                                 t.bothDestroyed + t.bothIntact;
    if (t.batteryDestroyedOnly < 0 || t.aircraftDestroyedOnly < 0 || t.bothDestroyed < 0 || t.bothIntact < 0 ||
        counted > std::max(trials, 0))
        fail(s, trials, "tally out of range");
    if (trials > 0 && (st.batteryShot < 0 || st.batteryShot > std::max(s.batteryMissileCount, 0) ||
                       st.aircraftShot < 0 || st.aircraftShot > std::max(s.aircraftMissileCount, 0)))
        fail(s, trials, "shot counter out of range");
    return true;
}

// The expectation from the state the Calculate starts on; empty when it refuses the scenario
// or faults before the first trial, as the first series must then do too.
std::optional<CommandExpectation> expectation(const Scenario& s, const EngagementState& st) {
    CommandExpectation e;
    try {
        e = expectCommand(s, st, kSeriesSizes);
    } catch (const ScenarioRefused&) {
        return std::nullopt;
    } catch (const FloatError&) {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < e.series.size(); ++k) {
        const SeriesExpectation& series = e.series[k];
        if (!(series.faultProbability >= 0 && series.faultProbability <= 1))
            fail(s, series.trials, "fault probability out of range");
        if (k > 0 && e.series[k - 1].canFail && !series.canFail)
            fail(s, series.trials, "a command that could fail earlier cannot fail now");
        if (!series.counts) continue;
        const ExpectedCounts& c = *series.counts;
        long double total = 0;
        for (long double v : {c.batteryDestroyedOnly, c.aircraftDestroyedOnly, c.bothDestroyed, c.bothIntact, c.none}) {
            if (!(v >= 0 && v <= series.trials * (1 + 1e-12L))) fail(s, series.trials, "expected count out of range");
            total += v;
        }
        if (!(std::fabs(static_cast<double>(total - series.trials)) <= 1e-9 * series.trials))
            fail(s, series.trials, "expected counts do not add up to the trials");
    }
    return e;
}

void calculate(const Scenario& s, EngagementState& st, CountingPcg& source) {
    const std::optional<CommandExpectation> expected = expectation(s, st);
    for (std::size_t k = 0; k < kSeriesSizes.size(); ++k) {
        if (runSeries(s, st, source, kSeriesSizes[k])) {
            if (!expected) fail(s, kSeriesSizes[k], "ran what the exact expectation refused");
            continue;
        }
        // A refusal or a fault of the derived times comes before the first trial of the
        // first series; any other fault must be one the expectation allows for.
        if (expected && !expected->series[k].canFail) fail(s, kSeriesSizes[k], "a fault the exact expectation ruled out");
        return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input in{data, size};
    const Scenario first = in.scenario(0);
    EngagementState st;
    CountingPcg source{PcgSource(in.read(28, 8))};

    calculate(first, st, source);
    const std::uint64_t mask = in.read(36, 1);
    for (std::size_t i = 0; i < std::size(kExtraTrials); ++i)
        if (mask & (1u << i)) runSeries(first, st, source, kExtraTrials[i]);
    if (size > 37) runSeries(in.scenario(37), st, source, kSecondTrials);
    return 0;
}
