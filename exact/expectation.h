// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the trials of a command expect, without drawing: the expected count of each outcome,
// the chance that a fault has ended the command, and the shares a very long run settles on.
//
// Within a command the scenario is fixed, so every trial fires the same planned launches
// and only the draws differ. Missile k of a side is the first to hit with the same
// probability in every trial, independently of everything else. A trial compares the
// hit-time entry of one missile per side; battery entry k moves along a fixed sequence of
// values, one step per hit of missile k, and aircraft entry m takes its one hit time at
// missile m's first hit. So the outcome of trial n depends on the state only through how
// often those missiles have hit before it, which is binomial, and the expected counts are
// sums of binomial probabilities in closed form.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "exact/exactstopped.h"

#include "sim/engagement.h"
#include "sim/scenario.h"

namespace airduel {

// How a run's shares are found: by trials, exactly without a draw, or both side by side.
enum class ShareMethod { Trials, Exact, Both };

// Expected counts of the four outcomes and of trials that fall into none of them, or
// shares of a trial, in report order.
struct ExpectedCounts {
    long double batteryDestroyedOnly = 0;
    long double aircraftDestroyedOnly = 0;
    long double bothDestroyed = 0;
    long double bothIntact = 0;
    long double none = 0;
};

// Stopping: every call below that takes a std::stop_token looks at it at least every few
// milliseconds of work, however long a series or a hit-time sequence, and throws
// ExactStopped (exact/exactstopped.h) once a stop is requested: never a partial result. A
// worker thread passes its own token (std::jthread's, or a std::stop_source's) and catches
// ExactStopped as "cancelled".
class TrialExpectation {
public:
    // Plans the launches as a series on this scenario and state would; throws what such a
    // series throws before its first trial (a refused scenario, a fault of its derived times).
    TrialExpectation(const Scenario& s, const EngagementState& start, std::stop_token stop = {});
    ~TrialExpectation();
    TrialExpectation(TrialExpectation&&) noexcept;
    TrialExpectation& operator=(TrialExpectation&&) noexcept;

    // Expected counts over the first n trials of a command; empty when a fault may end the
    // command within them (the other outcomes' odds are then not those of a finished run)
    // or a hit-time sequence has not closed within the bound and is needed beyond it.
    // Work done for one n is kept, so asking for growing n (the series of a command) goes on
    // where the previous call ended. Calls on one object are serialised.
    std::optional<ExpectedCounts> countsWithin(std::int64_t n, std::stop_token stop = {}) const;
    struct Counts {
        std::optional<ExpectedCounts> counts;
        // Where counts are empty without a possible fault: the battery missile (from 1) whose
        // hit times did not come back to a value within kOrbitBound hits and are needed beyond.
        std::int32_t openSequence = 0;
    };
    Counts countsOrOpenSequence(std::int64_t n, std::stop_token stop = {}) const;
    // Whether the first n trials can raise a fault at all: from the hit counts a fault
    // needs, not from how small its probability is.
    bool canFailWithin(std::int64_t n) const;
    // The probability that a fault has ended the command within its first n trials.
    long double failureProbability(std::int64_t n, std::stop_token stop = {}) const;
    // The shares per trial as n grows without bound; empty when a fault is possible or a
    // hit-time sequence has not closed within the bound.
    std::optional<ExpectedCounts> longRunShares() const;
    // Where the long-run shares are empty without a possible fault: the first battery missile
    // (from 1) whose sequence did not close within the bound; 0 otherwise.
    std::int32_t longRunOpenSequence() const;

    // How many hit times of one missile are followed before its sequence counts as open.
    static constexpr std::size_t kOrbitBound = 16384;

private:
    struct Model;
    std::unique_ptr<Model> m_;
};

struct SeriesExpectation {
    std::int32_t trials = 0;
    std::optional<ExpectedCounts> counts;  // empty: see TrialExpectation::countsWithin
    long double faultProbability = 0;      // that the command has failed by the end of this series
    bool canFail = false;
    // Empty counts without a possible fault: the battery missile whose hit-time sequence
    // did not close within TrialExpectation::kOrbitBound hits.
    std::int32_t openSequence = 0;
};

struct CommandExpectation {
    std::vector<SeriesExpectation> series;
    std::optional<ExpectedCounts> longRun;  // shares of a trial
    std::int32_t longRunOpenSequence = 0;   // as SeriesExpectation::openSequence, for longRun
};

// The most series one command of the batch program or the Python module takes: each series
// costs about what one series alone costs, so a command costs at most this many times that.
inline constexpr std::size_t kMaxSeries = 1000;

// The series of one command, run in order on one state starting as `start`. Each series
// goes on from where the previous one ended, and costs about what a single series costs
// however many trials came before it, so k series cost about k times one.
// Throws ExactStopped once `stop` is requested (see above).
CommandExpectation expectCommand(const Scenario& s, const EngagementState& start,
                                 std::span<const std::int32_t> seriesSizes, std::stop_token stop = {});

// A thread's calls share the work that does not change between them (the sequences, the
// aircraft's scoring chances, the sums, each missile's answer), keyed by all it reads, so
// that a study's points along one input reuse it; the figures are those of a call alone.
// This drops what the calling thread keeps: for timing a call alone, or to give back its
// memory (some ten megabytes at most) in a thread that lives long.
void forgetSharedWork();

// The expected share in percent of `count` in a series of `trials`.
inline long double expectedPercent(long double count, std::int32_t trials) {
    return count * 100 / trials;
}

}  // namespace airduel
