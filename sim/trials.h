// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One trial series: a battery phase, then an aircraft phase, per trial, on the shared
// state; each trial is sorted into at most one of four outcomes. The phases are worked out
// once per series (the launch plan); a trial draws against the plan and records what a
// launch-by-launch run would leave in the state, bit for bit.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "clock.h"
#include "drawwindow.h"
#include "engagement.h"
#include "launch.h"
#include "launchevent.h"
#include "outcome.h"
#include "plan.h"
#include "random.h"

namespace airduel {

namespace detail {

template <class Source, class Trace>
class SeriesRun {
public:
    static constexpr bool kTraced = !std::is_same_v<std::remove_cvref_t<Trace>, NoTrace>;
    // Untraced series on pcg64 work on its state directly: they jump over sure misses and
    // may draw ahead. A traced one sees every launch, each with its own draw.
    static constexpr bool kLcg = !kTraced && std::is_same_v<Source, PcgSource>;

    SeriesRun(const Scenario& s, EngagementState& st, Source& source, Trace& trace, ClockBounds bounds)
        : s_(s), st_(st), source_(source), trace_(trace), plan_(planLaunches(s, st, bounds)),
          batteryHits_(plan_.battery.launches.size() + 1), aircraftHits_(plan_.aircraft.launches.size() + 1) {}

    OutcomeTally run(std::int32_t trials) {
        if constexpr (kLcg) return runLcg(trials);
        // A copy of the generator for the loop, so that its state can live in registers;
        // it goes back to the caller's at the end or at a fault.
        Generator gen = source_;
        Latest v{st_.batteryShot, st_.aircraftShot, st_.aircraftIntact, st_.batteryIntact, st_.lastDraw};
        OutcomeTally tally;
        try {
            for (std::int32_t i = 0; i < trials; ++i) {
                phase<Side::Battery>(gen, v);
                phase<Side::Aircraft>(gen, v);
                const double a = st_.aircraftHitTime[static_cast<std::size_t>(v.aircraftShot)];
                const double b = st_.batteryHitTime[static_cast<std::size_t>(v.batteryShot)];
                const Outcome o = classifyTrial(v.aircraftIntact, v.batteryIntact, a, b);
                trace_.trial(o, a, b);
                tally.add(o);
            }
        } catch (...) {
            if (!handedOver_) {
                flush(v);
                source_ = gen;
            }
            throw;
        }
        flush(v);
        source_ = gen;
        return tally;
    }

private:
    using Generator = std::conditional_t<std::is_trivially_copyable_v<Source>, Source, Source&>;

    // What the latest trial left in the state besides the hit-time entries. It is kept
    // here during the series and written to the state at its end or at a fault, which is
    // when anything outside the loop can see it.
    struct Latest {
        std::int32_t batteryShot, aircraftShot;
        bool aircraftIntact, batteryIntact;
        double lastDraw;
        std::size_t batteryLast = 0, aircraftLast = 0;  // the side's last launch in the series (0: none)
        std::size_t batteryMost = 0, aircraftMost = 0;  // the highest missile number launched in the series
    };

    // One side's phase of a trial: draws for launches 1, 2, ... of the plan until one hits.
    template <Side side>
    [[gnu::always_inline]] void phase(Generator& gen, Latest& v) {
        constexpr bool battery = side == Side::Battery;
        const PhasePlan& phase = battery ? plan_.battery : plan_.aircraft;
        const PlannedLaunch* const launches = phase.launches.data();
        const std::size_t planned = battery ? batteryPlanned_ : aircraftPlanned_;
        MissileTimes& hitTimes = battery ? st_.batteryHitTime : st_.aircraftHitTime;

        std::size_t m = 0;
        bool hit = false;
        double draw = 0;
        while (m < planned) {
            draw = gen.draw();
            const PlannedLaunch& l = launches[m++];
            if (draw <= l.figures.probability) {
                hit = true;
                break;
            }
            if constexpr (kTraced)
                trace_.launch(event(side, static_cast<std::int32_t>(m), l, draw, false, hitTimes[m]));
        }

        (battery ? v.batteryShot : v.aircraftShot) = static_cast<std::int32_t>(m);
        bool& targetIntact = battery ? v.aircraftIntact : v.batteryIntact;
        targetIntact = true;
        if (m > 0) {
            (battery ? v.batteryLast : v.aircraftLast) = m;
            std::size_t& most = battery ? v.batteryMost : v.aircraftMost;
            most = std::max(most, m);
            v.lastDraw = draw;
        }
        if (!hit) {
            if (phase.endsInFault) [[unlikely]]
                faultAtNextLaunch<side>(v, gen);
            return;
        }
        const PlannedLaunch& l = launches[m - 1];
        hitTimes[m] = battery ? batteryHitTime(m, l) : aircraftHitTime(m, l);  // may raise a fault
        targetIntact = false;
        if constexpr (kTraced) trace_.launch(event(side, static_cast<std::int32_t>(m), l, draw, true, hitTimes[m]));
    }

    // The battery's hit time is a pure function of the missile's previous hit time within a
    // series, so each missile number remembers its last answer by the exact bits of H.
    struct BatteryHit {
        std::uint64_t previousBits = 0;
        bool known = false;
        std::optional<double> hitTime;  // empty: the entry keeps H
    };

    double batteryHitTime(std::size_t k, const PlannedLaunch& l) {
        BatteryHit& cached = batteryHits_[k];
        const double H = st_.batteryHitTime[k];
        const auto bits = std::bit_cast<std::uint64_t>(H);
        if (!cached.known || cached.previousBits != bits) [[unlikely]] {
            cached.hitTime = airduel::batteryHitTime(s_, st_, l.figures, H);
            cached.previousBits = bits;
            cached.known = true;
        }
        return cached.hitTime ? *cached.hitTime : H;
    }

    double aircraftHitTime(std::size_t k, const PlannedLaunch& l) {
        std::optional<double>& cached = aircraftHits_[k];
        if (!cached) [[unlikely]]
            cached = airduel::aircraftHitTime(s_, l.figures);
        return *cached;
    }

    // Writes what the series has kept back: the shot counters, flags, the last speed,
    // probability and draw, the launch times (the same in every trial of the series), and
    // the generator.
    void flush(Latest v) {
        st_.batteryShot = v.batteryShot;
        st_.aircraftShot = v.aircraftShot;
        st_.aircraftIntact = v.aircraftIntact;
        st_.batteryIntact = v.batteryIntact;
        st_.lastDraw = v.lastDraw;
        for (std::size_t k = 1; k <= v.batteryMost; ++k)
            st_.batteryLaunchTime[k] = plan_.battery.launches[k - 1].figures.launchTime;
        for (std::size_t k = 1; k <= v.aircraftMost; ++k)
            st_.aircraftLaunchTime[k] = plan_.aircraft.launches[k - 1].figures.launchTime;
        if (v.batteryLast) {
            st_.batteryMissileSpeed = plan_.battery.launches[v.batteryLast - 1].figures.speed;
            st_.batteryKillProbability = plan_.battery.launches[v.batteryLast - 1].figures.probability;
        }
        if (v.aircraftLast) {
            st_.aircraftMissileSpeed = plan_.aircraft.launches[v.aircraftLast - 1].figures.speed;
            st_.aircraftKillProbability = plan_.aircraft.launches[v.aircraftLast - 1].figures.probability;
        }
    }

    // The launch the plan could not work out: the launch step itself raises its fault
    // there, on the state as the trial has left it.
    template <Side side>
    [[gnu::cold, gnu::noinline]] void faultAtNextLaunch(Latest v, Generator gen) {
        flush(v);
        source_ = gen;
        faultingLaunch<side>();
    }
    template <Side side>
    [[gnu::cold, gnu::noinline]] void faultAtNextLaunch(Latest v, LcgState g) {
        flushLcg(v, g);
        faultingLaunch<side>();
    }
    template <Side side>
    [[noreturn]] void faultingLaunch() {
        handedOver_ = true;
        if constexpr (side == Side::Battery) {
            ++st_.batteryShot;
            batteryLaunchStep(s_, st_, source_);
        } else {
            ++st_.aircraftShot;
            aircraftLaunchStep(s_, st_, source_);
        }
        throw std::logic_error("the launch plan expected a fault that the launch step did not raise");
    }

    // --- Untraced series on pcg64 ---

    // A phase's launches as steps of the generator: one launch with its hit bound, or a
    // run of sure misses taken as one jump.
    struct Step {
        LcgJump jump;
        std::int64_t bound;
        std::size_t launches;
    };

    static void stepsOf(const PhasePlan& phase, LcgJump one, std::vector<Step>& steps) {
        steps.clear();
        const auto& l = phase.launches;
        for (std::size_t m = 0; m < l.size();) {
            if (const std::int64_t bound = hitBound(l[m].figures.probability)) {
                steps.push_back({one, bound, 1});
                ++m;
                continue;
            }
            std::size_t end = m + 1;
            while (end < l.size() && sureMiss(l[end])) ++end;
            steps.push_back({repeated(one, end - m), 0, end - m});
            m = end;
        }
    }

    // The phases as steps; the windowed trials need them only once a trial leaves its windows.
    void buildSteps() {
        const LcgJump one = source_.step();
        Scratch& scratch = this->scratch();
        stepsOf(plan_.battery, one, scratch.battery);
        stepsOf(plan_.aircraft, one, scratch.aircraft);
        batterySteps_ = scratch.battery.data();
        aircraftSteps_ = scratch.aircraft.data();
        stepsBuilt_ = true;
    }

    OutcomeTally runLcg(std::int32_t trials) {
        if (plan_.path == DrawPath::Plain) buildSteps();
        LcgState g = source_.state();
        Latest v{st_.batteryShot, st_.aircraftShot, st_.aircraftIntact, st_.batteryIntact, st_.lastDraw};
        OutcomeTally tally;
        try {
            if (plan_.path == DrawPath::Windows)
                runWindows(trials, g, v, tally);
            else
                for (std::int32_t i = 0; i < trials; ++i) lcgTrial(g, v, tally);
        } catch (...) {
            if (!handedOver_) flushLcg(v, g);
            throw;
        }
        flushLcg(v, g);
        return tally;
    }

    // The draw a launch-by-launch run leaves behind is the output of the generator's
    // current state, when the series has drawn at all.
    void flushLcg(Latest v, LcgState g) {
        if (windows_) mostOf(*windows_, v);  // trials counted but not yet folded
        if (v.batteryLast || v.aircraftLast) v.lastDraw = drawOf(g);
        flush(v);
        source_.setState(g);
    }

    [[gnu::always_inline]] void lcgTrial(LcgState& g, Latest& v, OutcomeTally& tally) {
        lcgPhase<Side::Battery>(g, v);
        lcgPhase<Side::Aircraft>(g, v);
        const double a = st_.aircraftHitTime[static_cast<std::size_t>(v.aircraftShot)];
        const double b = st_.batteryHitTime[static_cast<std::size_t>(v.batteryShot)];
        tally.add(classifyTrial(v.aircraftIntact, v.batteryIntact, a, b));
    }

    template <Side side>
    [[gnu::always_inline]] void lcgPhase(LcgState& g, Latest& v) {
        constexpr bool battery = side == Side::Battery;
        const Step* const steps = battery ? batterySteps_ : aircraftSteps_;
        const std::size_t planned = battery ? batteryPlanned_ : aircraftPlanned_;
        std::size_t m = 0;
        bool hit = false;
        for (const Step* l = steps; m < planned; ++l) {
            g = l->jump(g);
            m += l->launches;
            if (drawBits(g) < l->bound) {
                hit = true;
                break;
            }
        }
        settle<side>(m, hit, v, [&] { faultAtNextLaunch<side>(v, g); });
    }

    // What a phase that ended at launch m leaves; a hit records its hit time.
    template <Side side, class Fault>
    [[gnu::always_inline]] void settle(std::size_t m, bool hit, Latest& v, Fault fault) {
        constexpr bool battery = side == Side::Battery;
        (battery ? v.batteryShot : v.aircraftShot) = static_cast<std::int32_t>(m);
        bool& targetIntact = battery ? v.aircraftIntact : v.batteryIntact;
        targetIntact = true;
        if (m > 0) {
            (battery ? v.batteryLast : v.aircraftLast) = m;
            std::size_t& most = battery ? v.batteryMost : v.aircraftMost;
            most = std::max(most, m);
        }
        if (!hit) {
            if ((battery ? plan_.battery : plan_.aircraft).endsInFault) [[unlikely]]
                fault();
            return;
        }
        const PlannedLaunch& l = (battery ? plan_.battery : plan_.aircraft).launches[m - 1];
        MissileTimes& hitTimes = battery ? st_.batteryHitTime : st_.aircraftHitTime;
        hitTimes[m] = battery ? batteryHitTime(m, l) : aircraftHitTime(m, l);  // may raise a fault
        targetIntact = false;
    }

    // The windowed trials. A trial is the pair of its two window masks (which of each
    // phase's first kDrawWindow draws would hit). As long as no trial changes a hit time,
    // a trial's outcome and the draws it takes are functions of that pair alone, so the
    // loop only counts pairs; a pair that needs more (it goes past a window, faults, or
    // writes a hit time that differs from the entry's) stops the loop and is run launch
    // by launch.
    static constexpr unsigned kMasks = 1u << kDrawWindow;
    static constexpr std::size_t kPairs = kMasks * kMasks;
    static constexpr std::size_t kStop = std::size_t{1} << 40;
    static constexpr std::size_t kAhead = 4096;
    static constexpr std::size_t kPair = 128;  // trials of each chain in a paired pass

    struct Windows {
        WindowBounds battery{}, aircraft{};
        std::array<std::uint8_t, kMasks> batteryTaken{}, aircraftTaken{};  // draws by mask
        std::array<bool, kDrawWindow + 1> batteryKept{}, aircraftKept{};   // by launch: see tabulate
        std::array<std::size_t, kPairs> taken{};  // draws of both phases, or kStop
        std::array<Outcome, kPairs> outcome{};
        std::array<std::int32_t, kPairs> count{};
        double drawsPerTrial = 0;
        std::array<std::uint32_t, kPair> trail{};      // where the second chain's trials start
        std::array<std::uint8_t, kPair> trailPairs{};  // and their pairs
    };

    static unsigned pair(unsigned mb, unsigned ma) { return mb * kMasks + ma; }

    // What an untraced series on pcg64 builds, kept per thread from series to series: freed
    // each time, memory this size can go back to the system and fault in again.
    struct Scratch {
        std::vector<Step> battery, aircraft;
        std::vector<std::int64_t> draws;
        Windows windows;
    };
    // Not inlined: the compiler would otherwise look the thread's copy up again inside the
    // trial loop rather than keep its address.
    [[gnu::noinline]] static Scratch& scratch() {
        thread_local Scratch s;
        return s;
    }


    // A side's window: bounds, and the draws each mask takes; returns the draws a trial
    // takes on average.
    static double windowOf(const PhasePlan& phase, WindowBounds& bound, std::array<std::uint8_t, kMasks>& taken) {
        const std::size_t n = phase.launches.size();
        double expected = 0, reach = 1;
        for (std::size_t j = 0; j < kDrawWindow; ++j) {
            bound[j] = j < n ? hitBound(phase.launches[j].figures.probability) : std::int64_t{1} << 53;
            if (j < n) {
                expected += reach;
                reach *= 1 - std::clamp(phase.launches[j].figures.probability, 0.0, 1.0);
            }
        }
        for (unsigned mask = 0; mask < kMasks; ++mask)
            taken[mask] = static_cast<std::uint8_t>(std::min<std::size_t>({firstHit(mask) + 1, n, kDrawWindow}));
        return expected;
    }

    // The hit time a hit at launch m writes is the entry already there.
    bool batteryHitKept(std::size_t m) const {
        const BatteryHit& c = batteryHits_[m];
        const auto bits = std::bit_cast<std::uint64_t>(st_.batteryHitTime[m]);
        return c.known && c.previousBits == bits && (!c.hitTime || std::bit_cast<std::uint64_t>(*c.hitTime) == bits);
    }
    bool aircraftHitKept(std::size_t m) const {
        const std::optional<double>& c = aircraftHits_[m];
        return c && std::bit_cast<std::uint64_t>(*c) == std::bit_cast<std::uint64_t>(st_.aircraftHitTime[m]);
    }

    void tabulate(Windows& w) const {
        const std::size_t nb = batteryPlanned_, na = aircraftPlanned_;
        const std::size_t hitsB = std::min(nb, kDrawWindow), hitsA = std::min(na, kDrawWindow);
        for (std::size_t m = 1; m <= hitsB; ++m) w.batteryKept[m] = batteryHitKept(m);
        for (std::size_t m = 1; m <= hitsA; ++m) w.aircraftKept[m] = aircraftHitKept(m);
        // By window index first, then spread over the masks.
        std::array<std::array<std::size_t, kDrawWindow + 1>, kDrawWindow + 1> taken{};
        std::array<std::array<Outcome, kDrawWindow + 1>, kDrawWindow + 1> outcome{};
        for (std::size_t ib = 0; ib <= kDrawWindow; ++ib) {
            const std::size_t mb = std::min({ib + 1, nb, kDrawWindow});
            const bool hitB = ib < hitsB;
            const bool stopB = (ib == kDrawWindow && nb > kDrawWindow) || (!hitB && plan_.battery.endsInFault) ||
                               (hitB && !w.batteryKept[mb]);
            for (std::size_t ia = 0; ia <= kDrawWindow; ++ia) {
                const std::size_t ma = std::min({ia + 1, na, kDrawWindow});
                const bool hitA = ia < hitsA;
                const bool stopA = (ia == kDrawWindow && na > kDrawWindow) || (!hitA && plan_.aircraft.endsInFault) ||
                                   (hitA && !w.aircraftKept[ma]);
                taken[ib][ia] = stopB || stopA ? kStop : mb + ma;
                outcome[ib][ia] = classifyTrial(!hitB, !hitA, st_.aircraftHitTime[ma], st_.batteryHitTime[mb]);
            }
        }
        for (unsigned mb = 0; mb < kMasks; ++mb)
            for (unsigned ma = 0; ma < kMasks; ++ma) {
                w.taken[pair(mb, ma)] = taken[firstHit(mb)][firstHit(ma)];
                w.outcome[pair(mb, ma)] = outcome[firstHit(mb)][firstHit(ma)];
            }
    }

    // The state a windowed trial leaves, as the plain path would.
    void latestOf(const Windows& w, unsigned p, Latest& v) const {
        const unsigned mb = p / kMasks, ma = p % kMasks;
        const std::size_t tb = w.batteryTaken[mb], ta = w.aircraftTaken[ma];
        v.batteryShot = static_cast<std::int32_t>(tb);
        v.aircraftShot = static_cast<std::int32_t>(ta);
        v.aircraftIntact = !(firstHit(mb) < std::min(batteryPlanned_, kDrawWindow));
        v.batteryIntact = !(firstHit(ma) < std::min(aircraftPlanned_, kDrawWindow));
        if (tb) v.batteryLast = tb;
        if (ta) v.aircraftLast = ta;
    }

    // The highest launches of the counted trials.
    static void mostOf(const Windows& w, Latest& v) {
        for (unsigned p = 0; p < kPairs; ++p)
            if (w.count[p] && w.taken[p] != kStop) {
                v.batteryMost = std::max<std::size_t>(v.batteryMost, w.batteryTaken[p / kMasks]);
                v.aircraftMost = std::max<std::size_t>(v.aircraftMost, w.aircraftTaken[p % kMasks]);
            }
    }

    // Adds the counted pairs to the tally, while the table they were counted with holds.
    void fold(Windows& w, Latest& v, OutcomeTally& tally) const {
        for (unsigned p = 0; p < kPairs; ++p) {
            const std::int32_t n = w.count[p];
            if (!n) continue;
            w.count[p] = 0;
            if (w.taken[p] == kStop) continue;
            switch (w.outcome[p]) {
                case Outcome::BatteryDestroyedOnly: tally.batteryDestroyedOnly += n; break;
                case Outcome::AircraftDestroyedOnly: tally.aircraftDestroyedOnly += n; break;
                case Outcome::BothDestroyed: tally.bothDestroyed += n; break;
                case Outcome::BothIntact: tally.bothIntact += n; break;
                case Outcome::None: break;
            }
            v.batteryMost = std::max<std::size_t>(v.batteryMost, w.batteryTaken[p / kMasks]);
            v.aircraftMost = std::max<std::size_t>(v.aircraftMost, w.aircraftTaken[p % kMasks]);
        }
    }

    static constexpr unsigned kNone = ~0u;
    static constexpr std::size_t kLead = 64;   // draws made ahead of a pass, at least
    static constexpr std::size_t kPass = 256;  // trials of a pass, at most

    struct Pass {
        std::size_t at;       // where the next trial's draws start, plus kStop after a stop
        unsigned p, previous;  // the last two trials' pairs
        std::size_t passed;    // trials counted, the stopping one included
    };

    // Up to n windowed trials, making K draws for later ones with each; ends early where
    // the draws made run out or a pair stops.
    template <unsigned K>
    static Pass windowPass(Windows& w, DrawsAhead& ahead, const WindowLanes& battery, const WindowLanes& aircraft,
                           std::size_t n) {
        std::int64_t* const bits = ahead.bits();
        LcgSteps gen = ahead.generator();
        // end: where the draws made stop, less a trial's most.
        std::size_t end = ahead.ready() - DrawsAhead::kSlack, at = ahead.taken(), left = n;
        unsigned p = kNone, previous = kNone;
        do {
            for (unsigned k = 0; k < K; ++k) bits[end + DrawsAhead::kSlack + k] = gen.next();
            end += K;
            previous = p;
            p = windowTrial(w, bits, at, battery, aircraft);
        } while (--left && at <= end);
        ahead.made(end + DrawsAhead::kSlack, gen);
        const std::size_t passed = n - left;
        return {at, p, previous, passed};
    }

    // One windowed trial from `at`: counts its pair, moves `at` on by the draws it takes
    // (plus kStop for a pair that stops) and returns the pair.
    [[gnu::always_inline]] static unsigned windowTrial(Windows& w, const std::int64_t* bits, std::size_t& at,
                                                       const WindowLanes& battery, const WindowLanes& aircraft) {
        const unsigned mb = windowMask(bits + at, battery);
        const unsigned ma = windowMask(bits + at + w.batteryTaken[mb], aircraft);
        const unsigned p = pair(mb, ma);
        ++w.count[p];
        at += w.taken[p];
        return p;
    }

    // Two chains of trials at once, so that their loads overlap: the second starts about
    // kPair trials' draws ahead of the first. Once the first lands where one of the
    // second's trials starts, both take the same trials from there on; the second's
    // trials before that were never run, and are taken back out of the counts.
    template <unsigned K>
    static Pass pairedPass(Windows& w, DrawsAhead& ahead, const WindowLanes& battery, const WindowLanes& aircraft,
                           std::size_t ahead2) {
        std::int64_t* const bits = ahead.bits();
        LcgSteps gen = ahead.generator();
        std::size_t end = ahead.ready() - DrawsAhead::kSlack, a = ahead.taken(), b = a + ahead2;
        auto& trail = w.trail;
        auto& pairs = w.trailPairs;
        unsigned pa = kNone, previous = kNone;
        std::size_t i = 0;
        do {
            for (unsigned k = 0; k < K; ++k) bits[end + DrawsAhead::kSlack + k] = gen.next();
            end += K;
            previous = pa;
            pa = windowTrial(w, bits, a, battery, aircraft);
            trail[i] = static_cast<std::uint32_t>(b);
            pairs[i] = static_cast<std::uint8_t>(windowTrial(w, bits, b, battery, aircraft));
        } while (++i < kPair && a <= end && b <= end);
        ahead.made(end + DrawsAhead::kSlack, gen);
        std::size_t passed = i;
        auto unrun = [&](std::size_t upTo) {
            for (std::size_t k = 0; k < upTo; ++k) --w.count[pairs[k]];
        };
        // The first chain on alone, until it meets the second's trail or passes it.
        for (std::size_t j = 0; a < kStop;) {
            while (j < i && trail[j] < a) ++j;
            if (j == i) break;
            if (trail[j] == a) {
                unrun(j);
                passed += i - j;
                return {b, pairs[i - 1], i - 1 > j ? pairs[i - 2] : pa, passed};
            }
            previous = pa;
            pa = windowTrial(w, bits, a, battery, aircraft);
            ++passed;
        }
        unrun(i);
        return {a, pa, previous, passed};
    }

    void runWindows(std::int32_t trials, LcgState& g, Latest& v, OutcomeTally& tally) {
        // Kept beyond this call: a fault leaves trials counted that its hand-over must see.
        Scratch& scratch = this->scratch();
        windows_ = &scratch.windows;
        Windows& w = *windows_;
        w = Windows{};
        w.drawsPerTrial = windowOf(plan_.battery, w.battery, w.batteryTaken) +
                          windowOf(plan_.aircraft, w.aircraft, w.aircraftTaken);
        // The hit times the windows' launches would record, worked out now where they can
        // be: a first hit that writes what the entry already holds (as after an earlier
        // series) then need not stop the loop. One that faults is left to its trial.
        for (std::size_t m = 1; m <= std::min(batteryPlanned_, kDrawWindow); ++m) try {
                batteryHitTime(m, plan_.battery.launches[m - 1]);
            } catch (const FloatError&) {
            }
        for (std::size_t m = 1; m <= std::min(aircraftPlanned_, kDrawWindow); ++m) try {
                aircraftHitTime(m, plan_.aircraft.launches[m - 1]);
            } catch (const FloatError&) {
            }
        tabulate(w);
        const WindowLanes battery(w.battery), aircraft(w.aircraft);
        DrawsAhead ahead(g, source_.step(), kAhead, scratch.draws);
        // Draws made inside the trial loop, about as many as a trial takes: the generator's
        // multiplies then overlap the trials' chain of loads. One fewer while far ahead.
        const auto perTrial = static_cast<unsigned>(std::clamp(std::ceil(w.drawsPerTrial), 1.0, 4.0));
        // Long series run two chains at once while no pair stops; the second starts
        // ahead2 draws ahead of the first.
        const auto perPair = static_cast<unsigned>(std::clamp(std::ceil(2 * w.drawsPerTrial), 1.0, 8.0));
        const auto ahead2 = static_cast<std::size_t>(static_cast<double>(kPair) * w.drawsPerTrial * 0.95);
        std::int32_t done = 0, changes = 0;
        std::int64_t pairedFrom = 0;
        while (done < trials) {
            const auto left = static_cast<std::size_t>(trials - done);
            const std::size_t lead = ahead.ready() - ahead.taken();
            Pass r;
            // A paired pass counts fewer than 32 * kPair trials, however long its trials.
            if (left >= 32 * kPair && done >= pairedFrom) {
                const std::size_t need = ahead2 + kLead;
                if (lead < need || ahead.room() < kPair * perPair) ahead.refill(need);
                unsigned k = perPair - (lead > need + 4 * kLead);
                if (ahead.room() < kPair * k) k = 0;
                switch (k) {
                    case 0: r = pairedPass<0>(w, ahead, battery, aircraft, ahead2); break;
                    case 1: r = pairedPass<1>(w, ahead, battery, aircraft, ahead2); break;
                    case 2: r = pairedPass<2>(w, ahead, battery, aircraft, ahead2); break;
                    case 3: r = pairedPass<3>(w, ahead, battery, aircraft, ahead2); break;
                    case 4: r = pairedPass<4>(w, ahead, battery, aircraft, ahead2); break;
                    case 5: r = pairedPass<5>(w, ahead, battery, aircraft, ahead2); break;
                    case 6: r = pairedPass<6>(w, ahead, battery, aircraft, ahead2); break;
                    case 7: r = pairedPass<7>(w, ahead, battery, aircraft, ahead2); break;
                    default: r = pairedPass<8>(w, ahead, battery, aircraft, ahead2); break;
                }
                // A pair that stops costs the second chain's work: go on with one for a while.
                if (r.at >= kStop) pairedFrom = std::int64_t{done} + 16 * kPass;
            } else {
                if (lead < kLead || ahead.room() < kPass * perTrial)
                    ahead.refill(std::min(kLead, static_cast<std::size_t>(static_cast<double>(left) * w.drawsPerTrial) + 16));
                const std::size_t n = std::min(left, kPass);
                unsigned k = perTrial - (lead > 4 * kLead);
                if (ahead.room() < n * k) k = 0;
                switch (k) {
                    case 0: r = windowPass<0>(w, ahead, battery, aircraft, n); break;
                    case 1: r = windowPass<1>(w, ahead, battery, aircraft, n); break;
                    case 2: r = windowPass<2>(w, ahead, battery, aircraft, n); break;
                    case 3: r = windowPass<3>(w, ahead, battery, aircraft, n); break;
                    default: r = windowPass<4>(w, ahead, battery, aircraft, n); break;
                }
            }
            std::size_t at = r.at;
            const unsigned p = r.p, previous = r.previous;
            const auto passed = static_cast<std::int32_t>(r.passed);
            const bool stop = at >= kStop;
            if (stop) at -= kStop;  // the stopping pair's count is dropped when folded
            done += passed - stop;
            ahead.take(at - ahead.taken());
            if (!stop) {
                latestOf(w, p, v);
                continue;
            }
            if (previous != kNone) latestOf(w, previous, v);
            // The pair that needs more: the whole trial launch by launch, from the
            // generator's state at its start.
            if (!stepsBuilt_) [[unlikely]]
                buildSteps();
            g = ahead.state();
            lcgTrial(g, v, tally);
            ++done;
            ahead.took(static_cast<std::size_t>(v.batteryShot) + static_cast<std::size_t>(v.aircraftShot), g);
            const auto mb = static_cast<std::size_t>(v.batteryShot), ma = static_cast<std::size_t>(v.aircraftShot);
            if ((!v.aircraftIntact && mb <= kDrawWindow && !w.batteryKept[mb]) ||
                (!v.batteryIntact && ma <= kDrawWindow && !w.aircraftKept[ma])) {
                // A hit time changed. One that keeps changing (hit times that never settle)
                // would cost a table each time: such a series goes on the plain way.
                fold(w, v, tally);
                if (++changes > 64 + done / 64) {
                    buildSteps();
                    g = ahead.state();
                    for (; done < trials; ++done) lcgTrial(g, v, tally);
                    return;
                }
                tabulate(w);
            }
        }
        fold(w, v, tally);
        g = ahead.state();
    }

    static LaunchEvent event(Side side, std::int32_t k, const PlannedLaunch& l, double draw, bool hit, double hitTime) {
        return {side, k, l.clock, l.figures.launchTime, l.figures.range, l.figures.speed, l.figures.probability,
                draw, hit, hitTime};
    }

    const Scenario& s_;
    EngagementState& st_;
    Source& source_;
    Trace& trace_;
    const LaunchPlan plan_;
    const std::size_t batteryPlanned_ = plan_.battery.launches.size();
    const std::size_t aircraftPlanned_ = plan_.aircraft.launches.size();
    std::vector<BatteryHit> batteryHits_;              // by missile number
    std::vector<std::optional<double>> aircraftHits_;  // by missile number
    bool handedOver_ = false;                          // a launch step has taken over the state
    const Step* batterySteps_ = nullptr;               // untraced series on pcg64: see Scratch
    const Step* aircraftSteps_ = nullptr;
    bool stepsBuilt_ = false;
    Windows* windows_ = nullptr;                       // the windowed trials' counts, once they run
};

}  // namespace detail

// Runs `trials` trials on the current scenario and the shared state; the per-missile
// arrays carry over from earlier trials, series and commands, as the model intends.
template <DrawSource Source, class Trace = NoTrace>
OutcomeTally runTrialSeries(const Scenario& s, EngagementState& st, Source& source, std::int32_t trials,
                            Trace&& trace = Trace{}, ClockBounds bounds = {}) {
    checkCapacity(s);
    deriveTimes(s, st);
    trace.series(st);
    if (trials <= 0) return {};
    return detail::SeriesRun<Source, std::remove_reference_t<Trace>>(s, st, source, trace, bounds).run(trials);
}

// The series the programs run are compiled once, in series.cpp, where their speed is
// measured.
extern template OutcomeTally runTrialSeries<PcgSource, NoTrace>(const Scenario&, EngagementState&, PcgSource&,
                                                                std::int32_t, NoTrace&&, ClockBounds);
extern template OutcomeTally runTrialSeries<PcgSource, SeriesObserver&>(const Scenario&, EngagementState&,
                                                                        PcgSource&, std::int32_t, SeriesObserver&,
                                                                        ClockBounds);

}  // namespace airduel
