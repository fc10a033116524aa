// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running a parameter study: its points in parallel (on as many threads as the system
// gives, at least the caller's), each point's series cut into
// slices so that a stop request is seen within milliseconds.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "sim/engagement.h"
#include "sim/random.h"
#include "sim/scenario.h"
#include "study.h"

namespace airduel {

// How a point's series is cut into consecutive calls, so that a stop request is seen
// between them. Cutting changes nothing in the result: each call derives the same times
// and continues on the same state and source.
struct SliceRule {
    std::int32_t first = 64;  // trials in the first call
    bool grow = true;         // then adapt so that a call takes a few milliseconds
};

// Runs series in slices that adapt so that each call takes a few milliseconds; the size
// reached carries over from one run() to the next, so a long series cut at checkpoints
// keeps its pace.
class SeriesSlicer {
public:
    explicit SeriesSlicer(SliceRule rule = {});
    // `trials` trials of one series, as runTrialSeries runs them on `state` and `source`, in
    // slices with a look at `stop` between them; nullopt if stopped before the end. `done`
    // sees the trials finished so far after each slice. A fault or a refusal throws as the
    // single call would, the slices before it counted nowhere. At least one trial.
    std::optional<OutcomeTally> run(const Scenario& s, EngagementState& state, PcgSource& source, std::int32_t trials,
                                    std::stop_token stop = {}, const std::function<void(std::int32_t)>& done = {});

private:
    std::int32_t slice_;
    bool grow_;
};

// One series through a SeriesSlicer of its own.
std::optional<OutcomeTally> runSeriesSliced(const Scenario& s, EngagementState& state, PcgSource& source,
                                            std::int32_t trials, std::stop_token stop = {}, SliceRule slices = {});

// A point's exact expectation: one series of `trials` on a fresh state, without a draw. A
// refused scenario or a fault before the first trial gives a failed point with its message;
// throws ExactStopped once `stop` is requested.
PointResult exactPoint(const Scenario& s, std::int32_t trials, std::size_t index = 0, std::stop_token stop = {});

// Runs point `index` on `state` (reset here to all zero); nullopt if stopped before its end.
std::optional<PointResult> runPoint(const Study& study, std::size_t index, EngagementState& state,
                                    std::stop_token stop = {}, SliceRule slices = {});

// Threads to use when the caller names none: OMP_NUM_THREADS (its first number) as the job
// schedulers set it, else one per core.
int defaultThreads();

struct StudyOptions {
    int threads = 0;  // 0: OMP_NUM_THREADS if set, else one per core
    // Only the points with index % shardCount == shardIndex run.
    std::size_t shardIndex = 0;
    std::size_t shardCount = 1;
    std::stop_token stop;
    // Called for every finished point, from the thread that ran it, one call at a time.
    std::function<void(const PointResult&)> pointDone;
    bool keepResults = true;  // false: results go only to pointDone
    SliceRule slices;
};

struct StudyRun {
    std::vector<PointResult> points;  // finished points in index order (if kept)
    std::size_t total = 0;            // points in the shard
    std::size_t done = 0;             // of them finished
    bool complete() const { return done == total; }
};

// Runs the study's points in parallel; a point whose scenario faults is reported as failed
// and the others go on. A stop request takes effect within one slice of each running point.
StudyRun runStudy(const Study& study, const StudyOptions& options = {});

}  // namespace airduel
