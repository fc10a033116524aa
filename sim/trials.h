// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One trial series: a battery phase, then an aircraft phase, per trial, on the shared
// state; each trial is sorted into at most one of four outcomes. The phases are worked out
// once per series (the launch plan); a trial draws against the plan and records what a
// launch-by-launch run would leave in the state, bit for bit.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "clock.h"
#include "engagement.h"
#include "launch.h"
#include "outcome.h"
#include "plan.h"
#include "random.h"

namespace airduel {

// One launch as the trace sees it. hitTime is the side's hit-time entry of missile k after
// the launch: the new hit time after a hit, whatever was left there after a miss.
struct LaunchEvent {
    Side side = Side::Battery;
    std::int32_t number = 0;  // missile number k, from 1
    std::int32_t clock = 0;   // whole clock of the phase at which it fired
    double launchTime = 0;
    double rangeAtLaunch = 0;
    double missileSpeed = 0;
    double killProbability = 0;
    double draw = 0;
    bool hit = false;
    double hitTime = 0;

    friend bool operator==(const LaunchEvent&, const LaunchEvent&) = default;
};

// Hooks for a caller that wants to see every launch. The default does nothing and costs
// nothing: the untraced loop never builds an event.
struct NoTrace {
    void series(const EngagementState&) {}
    void launch(const LaunchEvent&) {}
    void trial(Outcome, double /*aircraftHit*/, double /*batteryHit*/) {}
};

// The same hooks chosen at run time (the batch program's trace file).
class SeriesObserver {
public:
    virtual ~SeriesObserver() = default;
    virtual void series(const EngagementState&) {}
    virtual void launch(const LaunchEvent&) {}
    virtual void trial(Outcome, double /*aircraftHit*/, double /*batteryHit*/) {}
};

namespace detail {

template <class Source, class Trace>
class SeriesRun {
public:
    static constexpr bool kTraced = !std::is_same_v<std::remove_cvref_t<Trace>, NoTrace>;

    SeriesRun(const Scenario& s, EngagementState& st, Source& source, Trace& trace, ClockBounds bounds)
        : s_(s), st_(st), source_(source), trace_(trace), plan_(planLaunches(s, st, bounds)),
          batteryHits_(plan_.battery.launches.size() + 1), aircraftHits_(plan_.aircraft.launches.size() + 1) {}

    OutcomeTally run(std::int32_t trials) {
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
