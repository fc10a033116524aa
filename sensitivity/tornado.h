// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One input at a time: the measure's exact share with each of the seven inputs moved down
// and up by d, the others at the base, sorted by how far the share swings. d is a share r
// of the input (d = max(1, ⌊|x|·r/100 + 1/2⌋)) or one fixed step for every input.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "evaluation.h"
#include "measures/measures.h"
#include "sim/scenario.h"
#include "study/study.h"

namespace airduel {

inline constexpr double kDefaultTornadoPercent = 50;

struct TornadoSettings {
    Scenario base;
    std::int32_t trials = kDefaultStudyTrials;
    Measure measure = Measure::AircraftDestroyed;
    double percent = kDefaultTornadoPercent;  // r, used unless step is given
    std::optional<std::int64_t> step;         // a fixed d for every input
};

// d for an input of value x: from r, or the fixed step; at least 1, at most 2^33.
std::int64_t tornadoChange(const TornadoSettings& settings, std::int32_t x);

struct TornadoSide {
    std::int64_t value = 0;
    // Empty where x ± d leaves the 32-bit range of an input (outOfRange) or the run stopped.
    std::optional<Evaluation> evaluation;
    bool outOfRange = false;
    std::optional<double> percent() const { return evaluation ? evaluation->percent : std::nullopt; }
};

struct TornadoBar {
    int field = 0;
    std::int32_t base = 0;
    TornadoSide low, high;  // at x − d and x + d
    std::optional<double> swing() const;  // |high − low|; empty unless both sides have a share
};

struct Tornado {
    TornadoSettings settings;
    Evaluation base;
    // Sorted by swing, largest first; bars without a swing last, in field order.
    std::vector<TornadoBar> bars;
};

// The 15 evaluations in parallel (options.evaluated: 0 the base, 2i + 1 and 2i + 2 input i's
// low and high sides, those outside the 32-bit range left out). Throws ExactStopped once
// options.stop is requested.
Tornado runTornado(const TornadoSettings& settings, const EvaluationOptions& options = {});

}  // namespace airduel
