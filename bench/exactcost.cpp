// SPDX-License-Identifier: GPL-3.0-or-later
// The CPU time of one exact expectation of a command, for a profiler or by hand:
//   airduel_exact_cost INPUTS [SIZES] [REPEATS]
// INPUTS the seven numbers (comma-separated), SIZES the series (default 400,800,1000);
// prints the fastest of REPEATS runs (default 1) and what the first series gave.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <time.h>
#include <vector>

#include "exact/expectation.h"

using namespace airduel;

namespace {

// CPU time of the calling thread, so waiting while other processes run does not count. Only the
// difference of two readings means anything: 2 s and 500,000,000 ns give 2.5.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Splits at commas, so "400,800,1000" gives three numbers and an empty text none; std::stoll
// throws on a part that does not start with a number.
std::vector<long long> numbers(const std::string& text) {
    std::vector<long long> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) out.push_back(std::stoll(part));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: airduel_exact_cost INPUTS [SIZES] [REPEATS]\n");
        return 2;
    }
    const auto in = numbers(argv[1]);
    if (in.size() != 7) return 2;
    Scenario s;
    // The cast keeps the low 32 bits: 2147483648 becomes -2147483648.
    for (int f = 0; f < 7; ++f) s.field(f) = static_cast<std::int32_t>(in[static_cast<std::size_t>(f)]);
    std::vector<std::int32_t> sizes = {400, 800, 1000};
    if (argc > 2) {
        sizes.clear();
        for (long long n : numbers(argv[2])) sizes.push_back(static_cast<std::int32_t>(n));
    }
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 1;
    double best = 1e300;
    // Declared outside the loop because it is printed after it; a repeat that throws assigns
    // nothing, so the last successful result stays.
    CommandExpectation e;
    for (int i = 0; i < repeats; ++i) {
        // Done before the clock starts, so the clearing is not timed. Without it a later repeat
        // could reuse an earlier one's work, and the minimum would show that cheaper run.
        forgetSharedWork();  // each repeat as if alone
        const double start = threadSeconds();
        try {
            e = expectCommand(s, EngagementState{}, sizes);
        } catch (const std::exception& x) {
            std::printf("threw: %s\n", x.what());
        }
        // Reached after a throw as well, so a failed run also competes for the fastest time.
        best = std::min(best, threadSeconds() - start);
    }
    std::printf("%.3f ms\n", best * 1e3);
    for (const SeriesExpectation& series : e.series) {
        // A series without counts prints why instead. The 21 significant digits are enough to tell
        // any two x87 80-bit long double values apart.
        if (series.counts)
            std::printf("%d: %.21Lg %.21Lg %.21Lg %.21Lg %.21Lg\n", series.trials, series.counts->batteryDestroyedOnly,
                        series.counts->aircraftDestroyedOnly, series.counts->bothDestroyed, series.counts->bothIntact,
                        series.counts->none);
        else
            std::printf("%d: none (open %d, can fail %d, fault %.6Lg)\n", series.trials, series.openSequence,
                        static_cast<int>(series.canFail), series.faultProbability);
    }
    if (e.longRun)
        std::printf("long run: %.21Lg %.21Lg\n", e.longRun->batteryDestroyedOnly, e.longRun->aircraftDestroyedOnly);
    else
        std::printf("long run: none (open %d)\n", e.longRunOpenSequence);
}
