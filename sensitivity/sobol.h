// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Global sensitivity of the duel: one to seven inputs given whole-number ranges, uniform over
// each range's values, the others at the base; Saltelli's design (saltelli.h) mapped onto
// the ranges, the measure's exact share at every point, and the first-order and total
// Sobol indices with their bootstrap intervals.
//
// The indices need a share at every point: a point whose scenario is refused or faults, or
// whose series can fault, ends the run with SobolNoShare naming the first such point.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "evaluation.h"
#include "saltelli.h"
#include "measures/measures.h"
#include "sim/scenario.h"
#include "study/study.h"
#include "tornado.h"

namespace airduel {

inline constexpr std::size_t kDefaultSobolSamples = 1024;

struct SobolRange {
    int field = 0;  // 0-based, in Scenario::field order
    std::int32_t from = 0, to = 0;
    std::int64_t count() const { return (from < to ? std::int64_t{to} - from : std::int64_t{from} - to) + 1; }
    // The value at u in [0, 1): each of the range's whole numbers on an equal share of [0, 1).
    std::int32_t valueAt(double u) const;
};

// From x − d to x + d, d as the tornado's with r percent, kept within the 32-bit range:
// the range a window offers for an input at first.
SobolRange rangeAround(int field, std::int32_t x, double percent = kDefaultTornadoPercent);

// "FIELD=FROM:TO" (FIELD a name or 1-7, numbers converted as the input fields are); throws
// std::invalid_argument naming what is wrong.
SobolRange parseSobolRange(std::string_view text);

struct SobolSettings {
    Scenario base;
    std::vector<SobolRange> ranges;  // 1 to 7 distinct inputs
    std::size_t samples = kDefaultSobolSamples;  // N
    std::int32_t trials = kDefaultStudyTrials;
    Measure measure = Measure::AircraftDestroyed;
    int bootstrap = kDefaultBootstrap;
    std::uint64_t seed = 0;  // of the bootstrap's resamples
    std::size_t evaluations() const { return samples * (ranges.size() + 2); }
};

// Throws std::invalid_argument unless there are 1 to 7 distinct inputs, N >= 2, at most
// kMaxStudyPoints evaluations and a bootstrap count of 0 to 100,000.
void validate(const SobolSettings& settings);

// The design point's scenario: the base with the ranged inputs at their values.
Scenario sobolScenario(const SobolSettings& settings, std::span<const double> unitPoint);

struct Sobol {
    SobolSettings settings;
    SobolIndices indices;         // in settings.ranges order
    std::vector<double> percent;  // the share at every design point (saltelli.h's layout)
    std::size_t distinct = 0;     // scenarios among them, each evaluated once
};

class SobolNoShare : public std::runtime_error {
public:
    SobolNoShare(std::size_t index, Evaluation evaluation)
        : std::runtime_error("no exact share at a design point"), index_(index), evaluation_(std::move(evaluation)) {}
    std::size_t index() const { return index_; }
    const Evaluation& evaluation() const { return evaluation_; }

private:
    std::size_t index_;
    Evaluation evaluation_;
};

// Validates, evaluates in parallel, estimates. Progress counts the distinct scenarios.
// Throws ExactStopped once options.stop is requested, SobolNoShare as above.
Sobol runSobol(const SobolSettings& settings, const EvaluationOptions& options = {});

}  // namespace airduel
