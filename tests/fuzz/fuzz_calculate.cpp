// SPDX-License-Identifier: GPL-3.0-or-later
// A whole Calculate (series of 400, 800 and 1000 trials on one fresh engagement state) on
// any seven 32-bit inputs, then a few other series sizes, then a series of a second
// scenario on the same state, which then starts from hit times it did not leave itself.
// Floating-point faults and refused scenarios are ordinary outcomes; a crash, a sanitizer
// report, a broken invariant or an input slower than the fuzzer's timeout is a finding.
//
// Input bytes, missing ones read as zero:
//   0..27   the seven inputs, little-endian 32-bit, in field order
//   28..35  the seed of the random source
//   36      bit mask: further series sizes from kExtraTrials, in table order
//   37..64  a second scenario, seven inputs as above, run for kSecondTrials trials

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "sim/random.h"
#include "report/seriessizes.h"
#include "sim/trials.h"
#include "tests/fuzz/fuzzinput.h"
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

void calculate(const Scenario& s, EngagementState& st, CountingPcg& source) {
    for (std::int32_t trials : kSeriesSizes)
        if (!runSeries(s, st, source, trials)) return;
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
