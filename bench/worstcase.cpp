// SPDX-License-Identifier: GPL-3.0-or-later
// Searches for the slowest whole Calculate (400 + 800 + 1000 trials on one fresh state):
// random inputs drawn from values that stress the loops (speed ±1, ranges near the 32-bit
// limits, intervals 0 and negative, counts up to 1000), and then a local search around the
// slowest found. Prints the slowest inputs with their CPU time. With --exact it searches
// for the slowest exact expectation of a Calculate instead, starting from the shapes that
// once took the exact core seconds: a launch interval of 0 (every missile on one hit-time
// sequence), 1000 missiles, long cycles; a third of its random inputs get a battery launch
// interval of 0 and 1000 battery missiles.
//   airduel_worstcase [seconds] [--exact]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <time.h>
#include <vector>

#include "exact/expectation.h"
#include "sim/random.h"
#include "report/seriessizes.h"
#include "sim/trials.h"

using namespace airduel;

namespace {

// This thread's CPU time: a busy machine slows a run down but does not make it look slower.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double calculateSeconds(const Scenario& s) {
    EngagementState st;
    PcgSource source(1);
    const double start = threadSeconds();
    try {
        for (std::int32_t n : kSeriesSizes) runTrialSeries(s, st, source, n);
    } catch (const std::exception&) {
    }
    return threadSeconds() - start;
}

double expectationSeconds(const Scenario& s) {
    const double start = threadSeconds();
    try {
        expectCommand(s, EngagementState{}, kSeriesSizes);
    } catch (const std::exception&) {
    }
    return threadSeconds() - start;
}

std::int32_t special(std::mt19937_64& rng, bool count) {
    static const std::int32_t values[] = {0, 1, -1, 2, -2, 3, 10, 1000, -1000, 30000, 231516, 2147483647,
                                          -2147483647 - 1, 2147483646, -2147483647, 1073741824, 65536, 46341};
    std::uniform_int_distribution<int> kind(0, 3);
    switch (kind(rng)) {
        case 0: return values[std::uniform_int_distribution<std::size_t>(0, std::size(values) - 1)(rng)];
        case 1: return std::uniform_int_distribution<std::int32_t>(count ? -5 : -100, count ? 1000 : 100)(rng);
        case 2: return count ? 1000 : static_cast<std::int32_t>(rng());
        default: return static_cast<std::int32_t>(rng());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const double budget = argc > 1 ? std::atof(argv[1]) : 30;
    const bool exact = argc > 2 && std::string(argv[2]) == "--exact";
    std::mt19937_64 rng(20261216);
    struct Found {
        double seconds;
        Scenario s;
    };
    std::vector<Found> best;
    auto consider = [&](const Scenario& s) {
        const double t = exact ? expectationSeconds(s) : calculateSeconds(s);
        best.push_back({t, s});
        std::sort(best.begin(), best.end(), [](const Found& a, const Found& b) { return a.seconds > b.seconds; });
        if (best.size() > 5) best.pop_back();
    };
    if (exact) {
        const Scenario known[] = {
            {-2147483647 - 1, 13246, 4, 999, 0, 1000, 21039},   // 1000 missiles on one sequence
            {-355101441, -1708700561, 11, 0, 0, 1000, 21627},  // both intervals extreme
            {-1765, -989893631, 14, 2031663721, 22080, 14, 1}, // a cycle of 4163
            {466084611, 1000, 1000, 2, -2147483647 - 1, 877, -79},  // sequences that never close
            {1, 1, 1000, 1000, 1, 1000, 21990},                // 1000 slow hits a side
        };
        for (const Scenario& s : known) consider(s);
    }
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    long tried = 0;
    while (elapsed() < budget) {
        Scenario s;
        if (!best.empty() && tried % 2 == 1) {
            // Mutate one field of one of the slowest so far.
            s = best[std::uniform_int_distribution<std::size_t>(0, best.size() - 1)(rng)].s;
            const int f = std::uniform_int_distribution<int>(0, 6)(rng);
            s.field(f) = special(rng, f == 2 || f == 5);
        } else {
            for (int f = 0; f < 7; ++f) s.field(f) = special(rng, f == 2 || f == 5);
            if (exact && tried % 3 == 0) {
                s.batteryLaunchInterval = 0;
                s.batteryMissileCount = 1000;
            }
        }
        if (s.aircraftMissileCount > kMaxMissiles || s.batteryMissileCount > kMaxMissiles) continue;
        consider(s);
        ++tried;
    }
    std::printf("tried %ld inputs in %.0f s; slowest %s:\n", tried, elapsed(),
                exact ? "exact expectations of a Calculate" : "whole Calculates");
    for (const Found& f : best) {
        const auto v = f.s.values();
        std::printf("%8.1f ms  %d,%d,%d,%d,%d,%d,%d\n", f.seconds * 1e3, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    }
}
