// SPDX-License-Identifier: GPL-3.0-or-later
#include "expectation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <tuple>
#include <limits>
#include <mutex>

#include "binomialsums.h"
#include "orbit.h"
#include "orbitsums.h"
#include "sim/launch.h"
#include "sim/plan.h"
#include "sim/random.h"

namespace airduel {

using exact::Orbit;
using exact::OrbitSums;
using exact::OrbitValues;
using exact::StopCheck;

namespace {

// A draw n * 2^-53 (n uniform below 2^53) hits when n is below the launch's hit bound.
long double hitProbability(double p) { return static_cast<long double>(hitBound(p)) * 0x1p-53L; }

// One side's launches in a trial: which missile hits first, or none.
struct FirstHits {
    std::vector<long double> first{0};   // [k]: missile k is the first to hit (from 1)
    std::vector<bool> possible{false};   // [k]: that can happen at all
    long double none = 1;                // no launch hits
    bool nonePossible = true;
    bool noneFaults = false;             // a trial without a hit goes on to a launch that faults
};

FirstHits firstHits(const PhasePlan& plan) {
    FirstHits h;
    for (const PlannedLaunch& l : plan.launches) {
        const long double P = hitProbability(l.figures.probability);
        h.first.push_back(h.none * P);
        h.possible.push_back(h.nonePossible && P > 0);
        h.none *= 1 - P;
        if (P == 1) h.nonePossible = false;
    }
    h.noneFaults = plan.endsInFault;
    return h;
}

bool isBetween(double low, double x, double high) {  // low <= x < high, as the outcome rule compares
    return low <= x && x < high;
}

// A missile that is the first to hit less often than this adds less than 10^-30 of a trial
// to any count, far below what a double shows beside the rest: it is left out of the sums
// (not out of the question whether a fault is possible).
constexpr long double kNegligible = 1e-30L;

// sum over n < T of (1 - r)^n E[f(entry after J_n + shift hits)], J_n ~ Binomial(n, p): what a
// function of the entry is expected to add up to over T trials, the entry read after the
// current trial's hit (shift 1) or before it (shift 0). Summed over n this is E[H(X)] / p'
// with X ~ Binomial(T, p'), p' = p + r (1 - p) and H the running sum of f weighted by
// beta^j, beta = (1 - r) p / p' (`sums` is made with that beta).
std::optional<long double> orbitSum(OrbitValues& values, OrbitSums& sums, long double p, long double r, std::int64_t T,
                                    StopCheck& stop) {
    if (T <= 0) return 0.0L;
    if (values.explicitLength() == 0) return std::nullopt;
    if (!(p > 0)) return values[0] * exact::stillNotBefore(T, r);
    // The same entry in every trial.
    if (values.periodic() && values.cycleStart() == 0 && values.period() == 1) return values[0] * exact::stillNotBefore(T, r);
    if (r >= 1) return values[0];  // only the first trial, before which nothing has happened
    const long double pp = p + r * (1 - p);
    const auto e = sums.expectedSum(T, pp, stop);
    if (!e) return std::nullopt;
    return *e / pp;
}

long double sumsWeight(long double p, long double r) {
    if (!(p > 0) || r >= 1) return 0;
    return (1 - r) * p / (p + r * (1 - p));
}

template <class F>
long double cycleAverage(const Orbit& orbit, F f) {
    long double sum = 0;
    for (std::size_t j = orbit.cycleStart; j < orbit.values.size(); ++j) sum += f(orbit.values[j]);
    return sum / static_cast<long double>(orbit.cycleLength());
}

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The aircraft's side as the battery's counts read it: the chance that its first hit has a
// hit time of at least 0 and below b.
struct AircraftSide {
    std::vector<long double> first;
    std::vector<bool> possible;
    std::vector<std::optional<double>> hits;
    long double scoresBefore(double b) const {
        long double sum = 0;
        for (std::size_t a = 1; a < first.size(); ++a)
            if (possible[a] && isBetween(0, *hits[a], b)) sum += first[a];
        return sum;
    }
    // The same, looked up: which hits count depends on b only through how many of the
    // counting hit times lie below it, so each of those sets is summed once, in the order
    // above (the same bits), however many of a sequence's values fall into it.
    std::vector<double> scoringHits;  // sorted: the hit times 0 <= t
    std::mutex lock;                  // the table may be shared by the calls of other threads
    std::vector<std::optional<long double>> scoresBelow;  // [how many hit times lie below b]
    long double scoresBeforeLookedUp(double b) {
        if (!(b > 0)) return 0;  // no hit time is at least 0 and below b (NaN included)
        const auto below = static_cast<std::size_t>(std::lower_bound(scoringHits.begin(), scoringHits.end(), b) -
                                                    scoringHits.begin());
        const std::lock_guard guard(lock);
        auto& sum = scoresBelow[below];
        if (!sum) sum = scoresBefore(b);
        return *sum;
    }
};

// Running sums along one sequence, shared by the calls that ask for the same function of it.
struct SharedSums {
    std::mutex lock;  // held while the sums grow or are read
    std::shared_ptr<const Orbit> orbit;
    std::shared_ptr<AircraftSide> side;
    std::unique_ptr<OrbitValues> values;
    std::unique_ptr<OrbitSums> sums;  // beta 1; none where each missile weighs the values its own way
};

// Work shared between the calls of one thread: the points of a study that differ only in
// what a piece does not read (the battery's missile count, mostly) reuse it. Every piece is
// keyed by all that it reads, bit for bit, so a piece reused is the piece the call would
// have made, and the figures are those of a call on its own. The sums are the same whatever
// an earlier call grew them to: each value and each term is worked out one way only.
class SharedWork {
public:
    static SharedWork& ofThisThread() {
        thread_local SharedWork work;
        return work;
    }
    void forget() { *this = SharedWork{}; }

    // The sequence of a battery missile's hit times from `start`. Its step reads the aircraft's
    // speed, the opening range, the turn time and the launch's time and speed, and on a turn
    // back while the missile flies out, the scenario's count behind D as well.
    struct Followed {
        std::shared_ptr<const Orbit> orbit;
        std::uint64_t id;  // no other sequence of any thread has it
        bool known;        // followed for an earlier call
    };
    template <class Step>
    Followed orbit(const Scenario& s, const EngagementState& st, const LaunchFigures& f,
                                       double start, Step step, StopCheck& stop) {
        const OrbitKey key{bits(f.launchTime), bits(f.speed), bits(start), bits(st.turnTime),
                           static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.aircraftSpeed)),
                           static_cast<std::uint64_t>(static_cast<std::uint32_t>(openingRange(s)))};
        const CountKey counts{s.aircraftMissileRange, s.batteryMissileCount, s.aircraftLaunchInterval};
        const FullOrbitKey anyCounts = fullKey(key, nullptr), theseCounts = fullKey(key, &counts);
        for (const FullOrbitKey& k : {anyCounts, theseCounts})
            if (const auto known = orbits_.find(k); known != orbits_.end())
                return {known->second.orbit, known->second.id, true};
        bool turnsBack = false;
        auto orbit = std::make_shared<const Orbit>(exact::followOrbit(
            start,
            [&](double H) {
                if (f.launchTime < st.turnTime && H > st.turnTime) turnsBack = true;
                return step(H);
            },
            TrialExpectation::kOrbitBound, stop));
        static std::atomic<std::uint64_t> serial{0};
        const std::uint64_t id = ++serial;
        // Many missiles of a plan may each follow their own: kept by the values they hold.
        const FullOrbitKey full = turnsBack ? theseCounts : anyCounts;
        orbits_.emplace(full, OrbitEntry{orbit, id});
        orderOfOrbits_.push_back(full);
        valuesKept_ += orbit->values.size() + 1;
        while (orderOfOrbits_.size() > 1 && (valuesKept_ > kOrbitValuesKept || orderOfOrbits_.size() > kOrbitsKept)) {
            const auto oldest = orbits_.find(orderOfOrbits_.front());
            valuesKept_ -= oldest->second.orbit->values.size() + 1;
            orbits_.erase(oldest);
            orderOfOrbits_.pop_front();
        }
        return {orbit, id, false};
    }

    // The aircraft's side of a plan: its launches' figures and the aircraft's speed.
    std::shared_ptr<AircraftSide> aircraftSide(const Scenario& s, const PhasePlan& plan, const FirstHits& hits,
                                               const std::vector<std::optional<double>>& hitTimes) {
        std::vector<std::uint64_t> key{static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.aircraftSpeed))};
        key.reserve(1 + 4 * plan.launches.size());
        for (const PlannedLaunch& l : plan.launches)
            for (const double x : {l.figures.launchTime, l.figures.range, l.figures.speed, l.figures.probability})
                key.push_back(bits(x));
        for (const SideEntry& e : sides_)
            if (e.key == key) return e.side;
        auto side = std::make_shared<AircraftSide>();
        side->first = hits.first;
        side->possible = hits.possible;
        side->hits = hitTimes;
        for (std::size_t a = 1; a < hitTimes.size(); ++a)
            if (hits.possible[a] && hitTimes[a] && *hitTimes[a] >= 0) side->scoringHits.push_back(*hitTimes[a]);
        std::sort(side->scoringHits.begin(), side->scoringHits.end());
        side->scoresBelow.resize(side->scoringHits.size() + 1);
        remember(sides_, SideEntry{std::move(key), side});
        return side;
    }

    // What the aircraft scores before each value of a sequence (kind 0), whether a value lies
    // in [0, a1) a hit after (1), and [0, a0) less [0, a1) a hit after (2, values only).
    std::shared_ptr<SharedSums> sums(int kind, const std::shared_ptr<const Orbit>& orbit,
                                     const std::shared_ptr<AircraftSide>& side, double a0, double a1) {
        const SumsKey key{kind, orbit.get(), side.get(), bits(a0), bits(a1)};
        for (const SumsEntry& e : sums_)
            if (e.key == key) return e.sums;
        auto s = std::make_shared<SharedSums>();
        s->orbit = orbit;
        s->side = side;
        if (kind == 0) {
            AircraftSide* scores = side.get();
            s->values = std::make_unique<OrbitValues>(*orbit, 0,
                                                      [scores](double b) { return scores->scoresBeforeLookedUp(b); });
        } else if (kind == 1) {
            s->values = std::make_unique<OrbitValues>(*orbit, 1,
                                                      [a1](double b) -> long double { return isBetween(0, b, a1); });
        } else {
            s->values = std::make_unique<OrbitValues>(*orbit, 1, [a0, a1](double b) -> long double {
                return static_cast<long double>(isBetween(0, b, a0)) - isBetween(0, b, a1);
            });
        }
        if (kind != 2) s->sums = std::make_unique<OrbitSums>(*s->values, 1.0L);
        remember(sums_, SumsEntry{key, s});
        return s;
    }

    // What a missile's sum along sequence `id` came to: kind 1, [0, a1) a hit after; kind 2,
    // [0, a0) less [0, a1) a hit after, weighted by r. The sums give the same for the same
    // question whoever asked first, so the answer is kept rather than walked again: a study's
    // points along the battery's missile count ask it of the same missiles over and over.
    template <class Sum>
    std::optional<long double> result(int kind, std::uint64_t id, double a0, double a1, long double p, long double r,
                                      std::int64_t n, Sum sum) {
        const auto pBits = bits80(p), rBits = bits80(r);
        const ResultKey key{static_cast<std::uint64_t>(kind), id, bits(a0), bits(a1), pBits[0], pBits[1],
                            rBits[0], rBits[1], static_cast<std::uint64_t>(n)};
        // One place per key, the latest answer there: no allocation on the way of a command
        // whose answers never come back.
        if (results_.empty()) results_.resize(kResultsKept);
        std::uint64_t h = 0;
        for (const std::uint64_t word : key) h = (h ^ word) * 0x9e3779b97f4a7c15u, h ^= h >> 29;
        Result& slot = results_[h & (kResultsKept - 1)];
        if (slot.held && slot.key == key) return slot.value;
        const std::optional<long double> value = sum();
        slot = Result{key, value, true};
        return value;
    }

private:
    using OrbitKey = std::array<std::uint64_t, 6>;
    using CountKey = std::array<std::int32_t, 3>;
    // The key, and the counts where the step read them (a turn back while flying out).
    using FullOrbitKey = std::array<std::uint64_t, 9>;
    static FullOrbitKey fullKey(const OrbitKey& key, const CountKey* counts) {
        FullOrbitKey full{};
        std::copy(key.begin(), key.end(), full.begin());
        if (counts) {
            full[6] = 1;
            full[7] = static_cast<std::uint64_t>(static_cast<std::uint32_t>((*counts)[0])) << 32 |
                      static_cast<std::uint32_t>((*counts)[1]);
            full[8] = static_cast<std::uint32_t>((*counts)[2]);
        }
        return full;
    }
    struct OrbitEntry {
        std::shared_ptr<const Orbit> orbit;
        std::uint64_t id;
    };
    struct SideEntry {
        std::vector<std::uint64_t> key;
        std::shared_ptr<AircraftSide> side;
    };
    using SumsKey = std::tuple<int, const Orbit*, const AircraftSide*, std::uint64_t, std::uint64_t>;
    struct SumsEntry {
        SumsKey key;  // the pointers stay valid: the entry holds what they point to
        std::shared_ptr<SharedSums> sums;
    };
    // Of the aircraft's sides and the sums, a few, the latest: enough for the points of a study
    // along one input; a sequence holds at most kOrbitBound values, and the sequences at most
    // kOrbitValuesKept in all, so a thread keeps some ten megabytes at most.
    static constexpr std::size_t kKept = 16;
    template <class Entry>
    static void remember(std::deque<Entry>& entries, Entry e) {
        if (entries.size() == kKept) entries.pop_front();
        entries.push_back(std::move(e));
    }
    using ResultKey = std::array<std::uint64_t, 9>;
    // The 64-bit mantissa and the sign and exponent of an x87 long double: its value, bit for bit.
    static std::array<std::uint64_t, 2> bits80(long double x) {
        static_assert(std::numeric_limits<long double>::digits == 64);
        std::uint64_t mantissa = 0;
        std::uint16_t exponent = 0;
        std::memcpy(&mantissa, &x, 8);
        std::memcpy(&exponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
        return {mantissa, exponent};
    }
    struct Result {
        ResultKey key{};
        std::optional<long double> value;
        bool held = false;
    };
    static constexpr std::size_t kResultsKept = 1 << 14;  // a power of two
    std::vector<Result> results_;
    static constexpr std::size_t kOrbitValuesKept = std::size_t{1} << 20, kOrbitsKept = 4096;
    std::map<FullOrbitKey, OrbitEntry> orbits_;
    std::deque<FullOrbitKey> orderOfOrbits_;
    std::size_t valuesKept_ = 0;
    std::deque<SideEntry> sides_;
    std::deque<SumsEntry> sums_;
};

}  // namespace

struct TrialExpectation::Model {
    FirstHits battery, aircraft;
    std::vector<std::shared_ptr<const Orbit>> orbits;  // the distinct sequences followed
    std::vector<std::uint64_t> orbitIds;       // [orbit]: as SharedWork knows it
    // A sequence came from an earlier call: this call is likely one of a study's points, whose
    // missiles' answers come back, so they are kept (a command alone does not pay for that).
    bool repeated = false;
    std::vector<std::size_t> orbitOf;          // [k]: battery missile k's sequence in orbits
    const Orbit& batteryOrbit(std::size_t k) const { return *orbits[orbitOf[k]]; }
    std::vector<std::optional<double>> aircraftHits;  // [m]; empty where the hit time faults
    double aircraftEntryAtStart = 0;           // entry M of aircraftHitTime before the command
    std::shared_ptr<AircraftSide> side;

    std::size_t batteryLaunches() const { return battery.first.size() - 1; }
    std::size_t aircraftLaunches() const { return aircraft.first.size() - 1; }

    // The aircraft's entry M as trials read it when the aircraft misses throughout: its value
    // at the start until missile M first hits (r a trial), its hit time after.
    bool written = false;
    long double r = 0;
    double atStart = 0, later = 0;

    // What the series of a command have summed so far, kept for the next (countsWithin is
    // const to its callers; the mutex keeps two threads from growing the sums at once). The
    // sums that do not depend on a missile's weight are shared with other calls of the thread
    // that made this object (SharedWork), each under its own lock.
    mutable std::mutex grow;
    mutable std::shared_ptr<SharedSums> scores;                 // aircraftScoresBefore along missile B's sequence
    mutable std::vector<std::shared_ptr<SharedSums>> once;        // [orbit]: [0 <= b < later] after a hit
    mutable std::vector<std::shared_ptr<SharedSums>> sinceStart;  // [orbit]: [0 <= b < atStart] - [0 <= b < later]
    mutable std::vector<std::unique_ptr<OrbitSums>> untilWritten;  // [k]: sinceStart's sums with missile k's weight
    std::vector<std::int32_t> firstMissile;                // [orbit]: the first battery missile that follows it

    SharedSums& scoresSums() const {
        if (!scores) scores = SharedWork::ofThisThread().sums(0, orbits[orbitOf[batteryLaunches()]], side, 0, 0);
        return *scores;
    }
    SharedSums& onceSums(std::size_t k) const {
        auto& s = once[orbitOf[k]];
        if (!s) s = SharedWork::ofThisThread().sums(1, orbits[orbitOf[k]], nullptr, 0, later);
        return *s;
    }
    SharedSums& sinceStartValues(std::size_t k) const {
        auto& s = sinceStart[orbitOf[k]];
        if (!s) s = SharedWork::ofThisThread().sums(2, orbits[orbitOf[k]], nullptr, atStart, later);
        return *s;
    }
    OrbitSums& untilWrittenSums(std::size_t k) const {
        auto& s = untilWritten[k];
        if (!s) s = std::make_unique<OrbitSums>(*sinceStartValues(k).values, sumsWeight(battery.first[k], r));
        return *s;
    }
};

TrialExpectation::TrialExpectation(const Scenario& s, const EngagementState& start, std::stop_token stopToken)
    : m_(std::make_unique<Model>()) {
    StopCheck stop(std::move(stopToken));
    stop.now();
    checkCapacity(s);
    EngagementState st = start;
    deriveTimes(s, st);
    const LaunchPlan plan = planLaunches(s, st);
    m_->battery = firstHits(plan.battery);
    m_->aircraft = firstHits(plan.aircraft);

    // Missiles with the same launch time and speed from the same entry follow the same
    // sequence (a launch interval of 0 gives many).
    SharedWork& shared = SharedWork::ofThisThread();
    m_->orbits.push_back(std::make_shared<const Orbit>());  // for missiles no trial can hit
    m_->orbitIds.push_back(0);
    m_->firstMissile.push_back(0);
    m_->orbitOf.assign(plan.battery.launches.size() + 1, 0);
    std::map<std::array<std::uint64_t, 3>, std::size_t> followed;
    for (std::size_t k = 1; k <= plan.battery.launches.size(); ++k) {
        if (!m_->battery.possible[k] && k != plan.battery.launches.size()) continue;
        const LaunchFigures& f = plan.battery.launches[k - 1].figures;
        const std::array<std::uint64_t, 3> key = {std::bit_cast<std::uint64_t>(f.launchTime),
                                                  std::bit_cast<std::uint64_t>(f.speed),
                                                  std::bit_cast<std::uint64_t>(start.batteryHitTime[k])};
        const auto [same, fresh] = followed.emplace(key, m_->orbits.size());
        if (fresh) {
            const auto followedOrbit = shared.orbit(
                s, st, f, start.batteryHitTime[k], [&](double H) { return batteryHitTime(s, st, f, H).value_or(H); },
                stop);
            m_->orbits.push_back(followedOrbit.orbit);
            m_->orbitIds.push_back(followedOrbit.id);
            m_->repeated = m_->repeated || followedOrbit.known;
            m_->firstMissile.push_back(static_cast<std::int32_t>(k));
        }
        m_->orbitOf[k] = same->second;
    }
    m_->aircraftHits.resize(plan.aircraft.launches.size() + 1);
    for (std::size_t m = 1; m <= plan.aircraft.launches.size(); ++m) {
        try {
            m_->aircraftHits[m] = aircraftHitTime(s, plan.aircraft.launches[m - 1].figures);
        } catch (const FloatError&) {
        }
    }
    m_->side = shared.aircraftSide(s, plan.aircraft, m_->aircraft, m_->aircraftHits);
    m_->aircraftEntryAtStart = start.aircraftHitTime[plan.aircraft.launches.size()];
    const std::size_t A = m_->aircraftLaunches();
    if (A >= 1) {
        m_->atStart = m_->aircraftEntryAtStart;
        m_->written = m_->aircraft.possible[A];
        m_->r = m_->written ? m_->aircraft.first[A] : 0;
        // A possible hit whose time faults makes every count empty (canFailWithin), so the
        // value standing in for it is never read.
        m_->later = m_->written ? m_->aircraftHits[A].value_or(0.0) : m_->atStart;
    }
    m_->once.resize(m_->orbits.size());
    m_->sinceStart.resize(m_->orbits.size());
    m_->untilWritten.resize(m_->batteryLaunches() + 1);
    stop.now();
}

TrialExpectation::~TrialExpectation() = default;
TrialExpectation::TrialExpectation(TrialExpectation&&) noexcept = default;
TrialExpectation& TrialExpectation::operator=(TrialExpectation&&) noexcept = default;

bool TrialExpectation::canFailWithin(std::int64_t n) const {
    if (n <= 0) return false;
    const Model& m = *m_;
    if (m.battery.noneFaults && m.battery.nonePossible) return true;
    if (m.aircraft.noneFaults && m.aircraft.nonePossible) return true;
    for (std::size_t a = 1; a <= m.aircraftLaunches(); ++a)
        if (m.aircraft.possible[a] && !m.aircraftHits[a]) return true;
    for (std::size_t k = 1; k <= m.batteryLaunches(); ++k) {
        const auto& fault = m.batteryOrbit(k).faultAfter;
        if (m.battery.possible[k] && fault && static_cast<std::int64_t>(*fault) < n) return true;
    }
    return false;
}

// 1 - P(no fault in n trials). Per trial the aircraft's fault has a fixed probability; the
// battery's hits fault at a missile's (f+1)-th hit, so the battery's side is a multinomial
// over first-hit missiles with some counts capped: n! [z^n] e^(free z) prod_k sum_{c<=f_k}
// (p_k z)^c / c!.
long double TrialExpectation::failureProbability(std::int64_t n, std::stop_token stopToken) const {
    if (!canFailWithin(n)) return 0;
    StopCheck stop(std::move(stopToken));
    const Model& m = *m_;
    long double aircraftFault = m.aircraft.noneFaults && m.aircraft.nonePossible ? m.aircraft.none : 0;
    for (std::size_t a = 1; a <= m.aircraftLaunches(); ++a)
        if (m.aircraft.possible[a] && !m.aircraftHits[a]) aircraftFault += m.aircraft.first[a];

    long double free = m.battery.noneFaults ? 0 : m.battery.none;
    std::vector<long double> capped{1};  // coefficients of the capped factors' product
    for (std::size_t k = 1; k <= m.batteryLaunches(); ++k) {
        if (!m.battery.possible[k]) continue;
        const auto& fault = m.batteryOrbit(k).faultAfter;
        if (!fault || static_cast<std::int64_t>(*fault) >= n) {
            free += m.battery.first[k];
            continue;
        }
        if (capped.size() + *fault > 4096) return std::numeric_limits<long double>::quiet_NaN();
        std::vector<long double> factor(*fault + 1);
        long double term = 1;
        for (std::size_t c = 0; c <= *fault; ++c) {
            factor[c] = term;
            term *= m.battery.first[k] / static_cast<long double>(c + 1);
        }
        std::vector<long double> product(capped.size() + *fault, 0.0L);
        for (std::size_t i = 0; i < capped.size(); ++i) {
            for (std::size_t c = 0; c < factor.size(); ++c) product[i + c] += capped[i] * factor[c];
            stop();
        }
        capped = std::move(product);
    }
    const auto N = static_cast<long double>(n);
    long double batteryClean = 0;
    for (std::size_t sIndex = 0; sIndex < capped.size() && static_cast<std::int64_t>(sIndex) <= n; ++sIndex) {
        if (capped[sIndex] <= 0) continue;
        const auto sHits = static_cast<long double>(sIndex);
        const long double rest = N - sHits;
        if (rest > 0 && !(free > 0)) continue;
        const long double logTerm = std::log(capped[sIndex]) + std::lgamma(N + 1) - std::lgamma(rest + 1) +
                                    (rest > 0 ? rest * std::log(free) : 0.0L);
        batteryClean += std::exp(logTerm);
    }
    const long double clean = batteryClean * std::exp(N * std::log1p(-aircraftFault));
    return std::clamp(1 - clean, 0.0L, 1.0L);
}

std::optional<ExpectedCounts> TrialExpectation::countsWithin(std::int64_t n, std::stop_token stop) const {
    return countsOrOpenSequence(n, std::move(stop)).counts;
}

TrialExpectation::Counts TrialExpectation::countsOrOpenSequence(std::int64_t n, std::stop_token stopToken) const {
    Counts result;
    ExpectedCounts c;
    if (n <= 0) {
        result.counts = c;
        return result;
    }
    StopCheck stop(std::move(stopToken));
    stop.now();
    if (canFailWithin(n)) return result;
    const Model& m = *m_;
    const std::lock_guard lock(m.grow);
    const auto N = static_cast<long double>(n);
    const long double batteryScores = 1 - m.battery.none, aircraftScores = 1 - m.aircraft.none;
    c.bothDestroyed = N * batteryScores * aircraftScores;
    c.bothIntact = N * m.battery.none * m.aircraft.none;

    // The battery misses throughout, so b is entry N of batteryHitTime as earlier hits of
    // missile N left it; the aircraft's first hit m gives a = its hit time.
    const std::size_t B = m.batteryLaunches(), A = m.aircraftLaunches();
    if (B >= 1 && m.battery.none > 0) {
        SharedSums& scores = m.scoresSums();
        const std::lock_guard shared(scores.lock);
        const auto sum = orbitSum(*scores.values, *scores.sums, m.battery.first[B], 0, n, stop);
        if (!sum) {
            result.openSequence = static_cast<std::int32_t>(B);
            return result;
        }
        c.batteryDestroyedOnly = std::max(m.battery.none * *sum, 0.0L);
    }

    // The aircraft misses throughout, so a is entry M of aircraftHitTime: its value at the
    // start until missile M first hits, its hit time after; b is the battery's new entry.
    if (A >= 1 && m.aircraft.none > 0) {
        long double sum = 0;
        for (std::size_t k = 1; k <= B; ++k) {
            if (!m.battery.possible[k] || m.battery.first[k] < kNegligible) continue;
            const long double p = m.battery.first[k];
            SharedWork& shared = SharedWork::ofThisThread();
            const std::uint64_t id = m.orbitIds[m.orbitOf[k]];
            const auto firstSum = [&] {
                SharedSums& once = m.onceSums(k);
                const std::lock_guard onceLock(once.lock);
                return orbitSum(*once.values, *once.sums, p, 0, n, stop);
            };
            const auto untilWrittenSum = [&] {
                SharedSums& since = m.sinceStartValues(k);
                const std::lock_guard sinceLock(since.lock);
                return orbitSum(*since.values, m.untilWrittenSums(k), p, m.r, n, stop);
            };
            const auto first = m.repeated ? shared.result(1, id, 0, m.later, p, 0, n, firstSum) : firstSum();
            std::optional<long double> untilWritten = 0.0L;
            if (m.written)
                untilWritten = m.repeated ? shared.result(2, id, m.atStart, m.later, p, m.r, n, untilWrittenSum)
                                          : untilWrittenSum();
            if (!first || !untilWritten) {
                result.openSequence = static_cast<std::int32_t>(k);
                return result;
            }
            sum += p * (*first + *untilWritten);
            stop();
        }
        c.aircraftDestroyedOnly = std::max(m.aircraft.none * sum, 0.0L);  // no crumb below zero
    }
    c.none = std::max(N - c.bothDestroyed - c.bothIntact - c.batteryDestroyedOnly - c.aircraftDestroyedOnly, 0.0L);
    result.counts = c;
    return result;
}

std::optional<ExpectedCounts> TrialExpectation::longRunShares() const {
    const Model& m = *m_;
    if (canFailWithin(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    if (longRunOpenSequence() != 0) return std::nullopt;
    ExpectedCounts c;
    c.bothDestroyed = (1 - m.battery.none) * (1 - m.aircraft.none);
    c.bothIntact = m.battery.none * m.aircraft.none;
    const std::size_t B = m.batteryLaunches(), A = m.aircraftLaunches();
    if (B >= 1 && m.battery.none > 0) {
        const std::lock_guard lock(m.grow);
        const auto h = [&](double b) { return m.side->scoresBeforeLookedUp(b); };
        const Orbit& orbit = m.batteryOrbit(B);
        if (!m.battery.possible[B]) {
            c.batteryDestroyedOnly = m.battery.none * h(orbit.values[0]);
        } else {
            c.batteryDestroyedOnly = m.battery.none * cycleAverage(orbit, h);
        }
    }
    if (A >= 1 && m.aircraft.none > 0) {
        const double a = m.aircraft.possible[A] ? *m.aircraftHits[A] : m.aircraftEntryAtStart;
        // Missiles that follow one sequence share its cycle's average.
        std::vector<std::optional<long double>> average(m.orbits.size());
        long double sum = 0;
        for (std::size_t k = 1; k <= B; ++k) {
            if (!m.battery.possible[k]) continue;
            auto& avg = average[m.orbitOf[k]];
            if (!avg)
                avg = cycleAverage(m.batteryOrbit(k), [&](double b) -> long double { return isBetween(0, b, a); });
            sum += m.battery.first[k] * *avg;
        }
        c.aircraftDestroyedOnly = m.aircraft.none * sum;
    }
    c.none = 1 - c.bothDestroyed - c.bothIntact - c.batteryDestroyedOnly - c.aircraftDestroyedOnly;
    return c;
}

std::int32_t TrialExpectation::longRunOpenSequence() const {
    const Model& m = *m_;
    const std::size_t B = m.batteryLaunches(), A = m.aircraftLaunches();
    for (std::size_t k = 1; k <= B; ++k) {
        const bool needed = m.battery.possible[k] && ((k == B && m.battery.none > 0) || (A >= 1 && m.aircraft.none > 0));
        const Orbit& orbit = m.batteryOrbit(k);
        if (needed && !orbit.closed && !orbit.faultAfter) return static_cast<std::int32_t>(k);
    }
    return 0;
}

void forgetSharedWork() { SharedWork::ofThisThread().forget(); }

CommandExpectation expectCommand(const Scenario& s, const EngagementState& start,
                                 std::span<const std::int32_t> seriesSizes, std::stop_token stop) {
    const TrialExpectation e(s, start, stop);
    CommandExpectation result;
    std::int64_t before = 0;
    std::optional<ExpectedCounts> earlier = ExpectedCounts{};
    for (const std::int32_t size : seriesSizes) {
        SeriesExpectation series;
        series.trials = size;
        const std::int64_t after = before + std::max(size, 0);
        series.canFail = e.canFailWithin(after);
        series.faultProbability = e.failureProbability(after, stop);
        const TrialExpectation::Counts within = e.countsOrOpenSequence(after, stop);
        const std::optional<ExpectedCounts>& total = within.counts;
        if (total && earlier) {
            // A series' counts are differences of running totals; a crumb below zero is zero.
            const auto since = [](long double now, long double before) { return std::max(now - before, 0.0L); };
            series.counts = ExpectedCounts{since(total->batteryDestroyedOnly, earlier->batteryDestroyedOnly),
                                           since(total->aircraftDestroyedOnly, earlier->aircraftDestroyedOnly),
                                           since(total->bothDestroyed, earlier->bothDestroyed),
                                           since(total->bothIntact, earlier->bothIntact),
                                           since(total->none, earlier->none)};
        } else if (!series.canFail) {
            series.openSequence = within.openSequence ? within.openSequence
                                : result.series.empty() ? 0 : result.series.back().openSequence;
        }
        earlier = total;
        before = after;
        result.series.push_back(series);
    }
    result.longRun = e.longRunShares();
    if (!result.longRun) result.longRunOpenSequence = e.longRunOpenSequence();
    return result;
}

}  // namespace airduel
