// SPDX-License-Identifier: GPL-3.0-or-later
#include "slowexpectation.h"

#include <algorithm>

#include "sim/launch.h"
#include "sim/plan.h"
#include "sim/random.h"

namespace airduel::slow {

namespace {

// The chance that each launch of a phase is the first to hit (index 0: none does).
std::vector<long double> firstToHit(const PhasePlan& plan) {
    std::vector<long double> first{1};
    for (const PlannedLaunch& l : plan.launches) {
        const long double p = static_cast<long double>(hitBound(l.figures.probability)) * 0x1p-53L;
        first.push_back(first[0] * p);
        first[0] *= 1 - p;
    }
    return first;
}

bool isBetween(double low, double x, double high) { return low <= x && x < high; }

}  // namespace

std::vector<std::array<long double, 5>> slowExpectation(const Scenario& s, const EngagementState& start,
                                                        const std::vector<std::int32_t>& sizes) {
    EngagementState st = start;
    deriveTimes(s, st);
    const LaunchPlan plan = planLaunches(s, st);
    const std::vector<long double> battery = firstToHit(plan.battery), aircraft = firstToHit(plan.aircraft);
    const std::size_t B = plan.battery.launches.size(), A = plan.aircraft.launches.size();
    std::vector<double> aircraftHit(A + 1);
    for (std::size_t m = 1; m <= A; ++m) aircraftHit[m] = aircraftHitTime(s, plan.aircraft.launches[m - 1].figures);

    // hits[k][i]: the chance that missile k has hit low[k] + i times before the current trial
    // (chances below 10^-60 dropped at either end); entries[k][j]: its entry after j hits.
    std::vector<std::vector<long double>> hits(B + 1, std::vector<long double>{1});
    std::vector<std::size_t> low(B + 1, 0);
    std::vector<std::vector<double>> entries(B + 1);
    for (std::size_t k = 1; k <= B; ++k) entries[k].push_back(start.batteryHitTime[k]);
    const auto entry = [&](std::size_t k, std::size_t j) {
        while (entries[k].size() <= j) {
            const double H = entries[k].back();
            entries[k].push_back(batteryHitTime(s, st, plan.battery.launches[k - 1].figures, H).value_or(H));
        }
        return entries[k][j];
    };
    long double aircraftNotWritten = 1;  // the chance that aircraft missile A has not hit first yet
    std::vector<std::array<long double, 5>> out;
    for (const std::int32_t size : sizes) {
        std::array<long double, 5> c{};
        for (std::int32_t n = 0; n < size; ++n) {
            c[2] += (1 - battery[0]) * (1 - aircraft[0]);
            c[3] += battery[0] * aircraft[0];
            if (B >= 1) {  // battery misses, the aircraft's first hit m counts before entry B
                for (std::size_t i = 0; i < hits[B].size(); ++i) {
                    long double scores = 0;
                    for (std::size_t m = 1; m <= A; ++m)
                        if (isBetween(0, aircraftHit[m], entry(B, low[B] + i))) scores += aircraft[m];
                    c[0] += battery[0] * hits[B][i] * scores;
                }
            }
            if (A >= 1) {  // aircraft misses, battery missile k's new entry counts before entry A
                const double later = aircraft[A] > 0 ? aircraftHit[A] : start.aircraftHitTime[A];
                for (std::size_t k = 1; k <= B; ++k)
                    for (std::size_t i = 0; i < hits[k].size(); ++i) {
                        const double b = entry(k, low[k] + i + 1);
                        const long double counts = aircraftNotWritten * isBetween(0, b, start.aircraftHitTime[A]) +
                                                   (1 - aircraftNotWritten) * isBetween(0, b, later);
                        c[1] += aircraft[0] * battery[k] * hits[k][i] * counts;
                    }
            }
            // The trial's hits: missile k hits once more with its chance of being first.
            for (std::size_t k = 1; k <= B; ++k) {
                std::vector<long double>& h = hits[k];
                h.push_back(0);
                for (std::size_t j = h.size() - 1; j > 0; --j) h[j] = h[j] * (1 - battery[k]) + h[j - 1] * battery[k];
                h[0] *= 1 - battery[k];
                while (h.size() > 1 && h.back() < 1e-60L) h.pop_back();
                if (h.size() > 1 && h.front() < 1e-60L) {
                    const auto kept = std::find_if(h.begin(), h.end(), [](long double x) { return x >= 1e-60L; });
                    low[k] += static_cast<std::size_t>(kept - h.begin());
                    h.erase(h.begin(), kept);
                }
            }
            if (A >= 1) aircraftNotWritten *= 1 - aircraft[A];
        }
        c[4] = static_cast<long double>(size) - c[0] - c[1] - c[2] - c[3];
        out.push_back(c);
    }
    return out;
}

}  // namespace airduel::slow
