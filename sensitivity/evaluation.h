// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One evaluation of a measure for a sensitivity question: the measure's exact expected share
// at a scenario, as a study point has it (one series of N trials from the fresh state), and
// many of them in parallel on threads that see a stop request within milliseconds.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "measures/measures.h"
#include "sim/scenario.h"
#include "study/study.h"

namespace airduel {

struct Evaluation {
    Scenario scenario;
    PointResult point;              // the expectation, or the failure with its message
    std::optional<double> percent;  // the measure's exact share; empty: see whyNoShare
    bool hasShare() const { return percent.has_value(); }
};

// Throws ExactStopped once `stop` is requested.
Evaluation evaluate(const Scenario& s, std::int32_t trials, Measure m, std::stop_token stop = {});

// Why an evaluation has no share, as the error box words it: the refusal or the fault, the
// probability that the series ends in a fault, or the hit-time sequence that did not close.
std::string whyNoShare(const Evaluation& e, const std::string& decimal);

struct EvaluationOptions {
    int threads = 0;  // 0: OMP_NUM_THREADS if set, else one per core
    std::stop_token stop;
    // The distinct scenarios evaluated so far and their number, from a worker thread, one
    // call at a time.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Before any evaluation: the scenarios looked at so far in the search for repeated ones
    // and their number, from the calling thread.
    std::function<void(std::size_t done, std::size_t total)> preparing;
    // Each evaluation by its index once all are done, in index order, from the calling thread.
    std::function<void(std::size_t index, const Evaluation&)> evaluated;
    // Leave every evaluation after the first without a share undone: a question that needs
    // all of them stops early, and which one is first does not depend on the threads.
    bool stopAtNoShare = false;
};

// Many evaluations, each distinct scenario once.
struct Evaluations {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<Evaluation> distinct;  // in order of first appearance
    std::vector<std::size_t> of;       // index -> its evaluation in `distinct`; kNone: left undone
    const Evaluation* at(std::size_t index) const { return of[index] == kNone ? nullptr : &distinct[of[index]]; }
};

// Evaluates scenario(0) ... scenario(count - 1), the same scenario once. Throws ExactStopped
// once options.stop is requested: never a partial result. With stopAtNoShare the evaluations
// after the first without a share are left undone.
Evaluations evaluateAll(std::size_t count, const std::function<Scenario(std::size_t)>& scenario, std::int32_t trials,
                        Measure m, const EvaluationOptions& options = {});

}  // namespace airduel
