// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A parameter study: one trial series per point of a grid over one or two inputs, each
// point on a fresh engagement state and its own random stream, so a point's result depends
// only on the study and its index, never on threads or the order the points run in. This
// file holds the grid and its results; studyrun.h runs it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "exact/expectation.h"
#include "sim/outcome.h"
#include "sim/scenario.h"

namespace airduel {

inline constexpr std::int32_t kDefaultStudyTrials = 10000;
inline constexpr std::size_t kMaxStudyPoints = 1'000'000;

// What keeps a study from running. The window words its own message from it; the batch
// program's usage error shows StudyError's.
enum class StudyFault {
    Syntax,          // a --vary text that does not parse
    ZeroStep,
    StepAway,        // a step that leads away from TO
    NoInput,
    TooManyInputs,
    SameInputTwice,
    NoTrials,
    NoSuchInput,
    NoValues,
    TooManyPoints,   // see StudyError::points
    BadShard,
};

// A study that cannot be run as given (its message names the fault for a usage error).
class StudyError : public std::invalid_argument {
public:
    explicit StudyError(const std::string& message, StudyFault fault = StudyFault::Syntax, std::uint64_t points = 0)
        : std::invalid_argument(message), fault_(fault), points_(points) {}
    StudyFault fault() const { return fault_; }
    // For TooManyPoints: the points the grid would have.
    std::uint64_t points() const { return points_; }

private:
    StudyFault fault_;
    std::uint64_t points_;
};

struct VariedInput {
    int field = 0;  // 0-based, in Scenario::field order
    std::vector<std::int32_t> values;
};

struct Study {
    Scenario base;
    std::vector<VariedInput> vary;  // one or two
    std::int32_t trials = kDefaultStudyTrials;
    std::uint64_t seed = 0;
    // Exact: each point's expectation instead of its trials (no draw, no seed); both: beside them.
    ShareMethod method = ShareMethod::Trials;

    // Points are numbered row-major: the first varied input changes slowest.
    std::size_t pointCount() const;
    Scenario pointScenario(std::size_t index) const;
    // The varied inputs' values at a point, in `vary` order.
    std::vector<std::int32_t> pointValues(std::size_t index) const;
};

// Number of values of FROM:TO:STEP (inclusive); throws StudyError for a zero step or a
// step that leads away from TO.
std::int64_t rangeCount(std::int32_t from, std::int32_t to, std::int32_t step);
// The values themselves; throws StudyError beyond kMaxStudyPoints values.
std::vector<std::int32_t> rangeValues(std::int32_t from, std::int32_t to, std::int32_t step);

// "FIELD=FROM:TO[:STEP]" or "FIELD=V1,V2,..." with integers converted as the input fields are.
VariedInput parseVary(std::string_view text);

// Throws StudyError unless the study has one or two distinct inputs with values, at least
// one trial per point and at most kMaxStudyPoints points.
void validate(const Study& study);

// Points of a study of `points` points in shard K of M (those with index % M == K).
std::size_t shardSize(std::size_t points, std::size_t shardIndex, std::size_t shardCount);

struct PointResult {
    std::size_t index = 0;
    OutcomeTally tally;
    bool failed = false;
    std::string error;  // the fault's message when failed
    std::optional<SeriesExpectation> expected;  // with the exact or both method
};

}  // namespace airduel
