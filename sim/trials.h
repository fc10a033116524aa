#pragma once
// One trial series: a battery phase, then an aircraft phase, per trial, on the shared
// state; each trial is sorted into at most one of four outcomes. The phases are worked out
// once per series (the launch plan); a trial draws against the plan and records what a
// launch-by-launch run would leave in the state, bit for bit.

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

    Outcome trial() {
        batteryPhase();
        aircraftPhase();
        const double a = st_.aircraftHitTime[st_.aircraftShot];
        const double b = st_.batteryHitTime[st_.batteryShot];
        const Outcome o = classifyTrial(st_.aircraftIntact, st_.batteryIntact, a, b);
        trace_.trial(o, a, b);
        return o;
    }

private:
    // The battery's hit time is a pure function of the missile's previous hit time within a
    // series, so each missile number remembers its last answer by the exact bits of H.
    struct BatteryHit {
        std::uint64_t previousBits = 0;
        bool known = false;
        std::optional<double> hitTime;  // empty: the entry keeps H
    };

    // Draws for launches 1, 2, ... until one hits; returns how many launched.
    template <Side side>
    std::size_t fire(const PhasePlan& phase, bool& hit, double& lastDraw) {
        const auto& launches = phase.launches;
        std::size_t m = 0;
        while (m < launches.size()) {
            const double draw = source_.draw();
            const PlannedLaunch& l = launches[m++];
            lastDraw = draw;
            if (draw <= l.figures.probability) {
                hit = true;
                break;
            }
            if constexpr (kTraced) {
                const auto k = static_cast<std::int32_t>(m);
                const double entry = side == Side::Battery ? st_.batteryHitTime[k] : st_.aircraftHitTime[k];
                trace_.launch(event(side, k, l, draw, false, entry));
            }
        }
        return m;
    }

    // What launches 1 to m leave in the state besides the hit: the launch times (the same
    // in every trial of the series, so each entry is written once), the last speed,
    // probability and draw.
    void record(Side side, std::size_t m, double lastDraw) {
        if (m == 0) return;
        const PhasePlan& phase = side == Side::Battery ? plan_.battery : plan_.aircraft;
        std::size_t& written = side == Side::Battery ? batteryTimesWritten_ : aircraftTimesWritten_;
        MissileTimes& times = side == Side::Battery ? st_.batteryLaunchTime : st_.aircraftLaunchTime;
        for (; written < m; ++written) times[written + 1] = phase.launches[written].figures.launchTime;
        const LaunchFigures& f = phase.launches[m - 1].figures;
        (side == Side::Battery ? st_.batteryMissileSpeed : st_.aircraftMissileSpeed) = f.speed;
        (side == Side::Battery ? st_.batteryKillProbability : st_.aircraftKillProbability) = f.probability;
        st_.lastDraw = lastDraw;
    }

    void batteryPhase() {
        st_.batteryShot = 0;
        st_.aircraftIntact = true;
        bool hit = false;
        double lastDraw = 0;
        const std::size_t m = fire<Side::Battery>(plan_.battery, hit, lastDraw);
        const auto k = static_cast<std::int32_t>(m);
        st_.batteryShot = k;
        record(Side::Battery, m, lastDraw);
        if (!hit) {
            if (plan_.battery.endsInFault) faultAtNextLaunch(Side::Battery);
            return;
        }
        const PlannedLaunch& l = plan_.battery.launches[m - 1];
        BatteryHit& cached = batteryHits_[m];
        const double H = st_.batteryHitTime[k];
        const auto bits = std::bit_cast<std::uint64_t>(H);
        if (!cached.known || cached.previousBits != bits) {
            cached.hitTime = batteryHitTime(s_, st_, l.figures, H);  // may raise a fault
            cached.previousBits = bits;
            cached.known = true;
        }
        if (cached.hitTime) st_.batteryHitTime[k] = *cached.hitTime;
        st_.aircraftIntact = false;
        if constexpr (kTraced) trace_.launch(event(Side::Battery, k, l, lastDraw, true, st_.batteryHitTime[k]));
    }

    void aircraftPhase() {
        st_.aircraftShot = 0;
        st_.batteryIntact = true;
        bool hit = false;
        double lastDraw = 0;
        const std::size_t m = fire<Side::Aircraft>(plan_.aircraft, hit, lastDraw);
        const auto k = static_cast<std::int32_t>(m);
        st_.aircraftShot = k;
        record(Side::Aircraft, m, lastDraw);
        if (!hit) {
            if (plan_.aircraft.endsInFault) faultAtNextLaunch(Side::Aircraft);
            return;
        }
        const PlannedLaunch& l = plan_.aircraft.launches[m - 1];
        std::optional<double>& cached = aircraftHits_[m];
        if (!cached) cached = aircraftHitTime(s_, l.figures);  // may raise a fault
        st_.aircraftHitTime[k] = *cached;
        st_.batteryIntact = false;
        if constexpr (kTraced) trace_.launch(event(Side::Aircraft, k, l, lastDraw, true, *cached));
    }

    // The launch the plan could not work out: the step itself raises its fault there.
    [[gnu::cold, gnu::noinline]] void faultAtNextLaunch(Side side) {
        if (side == Side::Battery) {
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
    std::vector<BatteryHit> batteryHits_;                // by missile number
    std::vector<std::optional<double>> aircraftHits_;    // by missile number
    std::size_t batteryTimesWritten_ = 0;
    std::size_t aircraftTimesWritten_ = 0;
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
    OutcomeTally tally;
    if (trials <= 0) return tally;
    detail::SeriesRun<Source, std::remove_reference_t<Trace>> run(s, st, source, trace, bounds);
    for (std::int32_t i = 0; i < trials; ++i) tally.add(run.trial());
    return tally;
}

// The series the programs run are compiled once, in series.cpp, where their speed is
// measured.
extern template OutcomeTally runTrialSeries<PcgSource, NoTrace>(const Scenario&, EngagementState&, PcgSource&,
                                                                std::int32_t, NoTrace&&, ClockBounds);
extern template OutcomeTally runTrialSeries<PcgSource, SeriesObserver&>(const Scenario&, EngagementState&,
                                                                        PcgSource&, std::int32_t, SeriesObserver&,
                                                                        ClockBounds);

}  // namespace airduel
