// SPDX-License-Identifier: GPL-3.0-or-later
// Searches for the slowest whole Calculate (400 + 800 + 1000 trials on one fresh state):
// random inputs drawn from values that stress the loops (speed ±1, ranges near the 32-bit
// limits, intervals 0 and negative, counts up to 1000), and then a local search around the
// slowest found. Prints the slowest inputs with their cost. With --exact it searches
// for the slowest exact expectation instead, of a Calculate or of the series --trials
// gives, starting from the shapes that once took the exact core longest: a launch interval
// of 0 (every missile on one hit-time sequence), 1000 missiles, long cycles, sequences that
// do not close; a third of its random inputs get a battery launch interval of 0 and 1000
// battery missiles. With --instructions it ranks by the instructions the thread retires
// (perf events; repeatable where CPU time is not), else by CPU time.
//   airduel_worstcase [seconds] [--exact] [--trials N[,N...]] [--instructions]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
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

// Instructions this thread retires in user space, where the kernel lets a process count them.
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr a{};
        a.type = PERF_TYPE_HARDWARE;
        a.size = sizeof a;
        a.config = PERF_COUNT_HW_INSTRUCTIONS;
        a.exclude_kernel = 1;
        a.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
        if (fd_ >= 0) ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    }
    ~InstructionCounter() {
        if (fd_ >= 0) close(fd_);
    }
    bool works() const { return fd_ >= 0; }
    double read() const {
        long long n = 0;
        if (fd_ < 0 || ::read(fd_, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return 0;
        return static_cast<double>(n);
    }

private:
    int fd_ = -1;
};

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

// The cost of the exact expectation of these series: instructions where counted, else seconds.
double expectationCost(const Scenario& s, const std::vector<std::int32_t>& sizes, const InstructionCounter* counter) {
    forgetSharedWork();  // each input as if alone: a mutation shares much with the input before it
    const double start = counter ? counter->read() : threadSeconds();
    try {
        expectCommand(s, EngagementState{}, sizes);
    } catch (const std::exception&) {
    }
    return (counter ? counter->read() : threadSeconds()) - start;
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
    bool exact = false, instructions = false;
    std::vector<std::int32_t> sizes(kSeriesSizes.begin(), kSeriesSizes.end());
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--exact") exact = true;
        else if (arg == "--instructions") instructions = true;
        else if (arg == "--trials" && i + 1 < argc) {
            sizes.clear();
            std::stringstream list(argv[++i]);
            for (std::string n; std::getline(list, n, ',');) sizes.push_back(static_cast<std::int32_t>(std::stoll(n)));
        } else {
            std::fprintf(stderr, "usage: airduel_worstcase [seconds] [--exact] [--trials N[,N...]] [--instructions]\n");
            return 2;
        }
    }
    InstructionCounter counter;
    if (instructions && !counter.works()) {
        std::fprintf(stderr, "no instruction counter here (perf_event_paranoid); ranking by CPU time\n");
        instructions = false;
    }
    const InstructionCounter* const count = instructions ? &counter : nullptr;
    std::mt19937_64 rng(20261216);
    struct Found {
        double seconds;
        Scenario s;
    };
    std::vector<Found> best;
    auto consider = [&](const Scenario& s) {
        const double t = exact ? expectationCost(s, sizes, count) : calculateSeconds(s);
        for (Found& f : best)
            if (f.s.values() == s.values()) {  // a mutation back to one already found: keep its worst
                f.seconds = std::max(f.seconds, t);
                return;
            }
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
            {7514, 359793, 1000, 780079, 0, 999, 21946},       // the slowest default Calculates found
            {3780, 524945, 1000, 536801, 0, 1000, 21945},
            {1564538004, 975234, 998, -2365, 2147481450, 1000, -1504},  // open: 998 aircraft hits on each value
            {1733555266, 42556, 999, 149276, 2147475589, 344, -367},
            {4, 1153076, 31, -84757904, 1, 1000, 25073},       // 1000 walks of 2^31 - 1 trials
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
    std::string series;
    for (const std::int32_t n : sizes) series += (series.empty() ? "" : ",") + std::to_string(n);
    std::printf("tried %ld inputs in %.0f s; slowest %s:\n", tried, elapsed(),
                exact ? ("exact expectations of series " + series).c_str() : "whole Calculates");
    for (const Found& f : best) {
        const auto v = f.s.values();
        if (count)
            std::printf("%10.2f M instructions  %d,%d,%d,%d,%d,%d,%d\n", f.seconds * 1e-6, v[0], v[1], v[2], v[3], v[4],
                        v[5], v[6]);
        else
            std::printf("%8.1f ms  %d,%d,%d,%d,%d,%d,%d\n", f.seconds * 1e3, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    }
}
