#pragma once
// A parameter study: one trial series per point of a grid over one or two inputs, each
// point on a fresh engagement state and its own random stream, so a point's result depends
// only on the study and its index, never on threads or the order the points run in.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "engagement.h"
#include "outcome.h"
#include "scenario.h"

namespace airduel {

// The inputs' names in field order, as the batch program and its JSON spell them.
inline constexpr std::array<const char*, Scenario::kFieldCount> kFieldNames = {
    "aircraftSpeed",         "aircraftLaunchInterval", "aircraftMissileCount", "aircraftMissileRange",
    "batteryLaunchInterval", "batteryMissileCount",    "batteryMissileRange"};

inline constexpr std::int32_t kDefaultStudyTrials = 10000;
inline constexpr std::size_t kMaxStudyPoints = 1'000'000;

// A study that cannot be run as given (its message names the fault for a usage error).
class StudyError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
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

    // Points are numbered row-major: the first varied input changes slowest.
    std::size_t pointCount() const;
    Scenario pointScenario(std::size_t index) const;
    // The varied inputs' values at a point, in `vary` order.
    std::vector<std::int32_t> pointValues(std::size_t index) const;
};

// Field index from a name in kFieldNames or a number 1-7.
std::optional<int> fieldIndex(std::string_view text);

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

struct PointResult {
    std::size_t index = 0;
    OutcomeTally tally;
    bool failed = false;
    std::string error;  // the fault's message when failed
};

// How a point's series is cut into consecutive calls, so that a stop request is seen
// between them. Cutting changes nothing in the result: each call derives the same times
// and continues on the same state and source.
struct SliceRule {
    std::int32_t first = 64;  // trials in the first call
    bool grow = true;         // then adapt so that a call takes a few milliseconds
};

// Runs point `index` on `state` (reset here to all zero); nullopt if stopped before its end.
std::optional<PointResult> runPoint(const Study& study, std::size_t index, EngagementState& state,
                                    std::stop_token stop = {}, SliceRule slices = {});

struct StudyOptions {
    int threads = 0;  // 0: as many as OpenMP offers (all cores, or OMP_NUM_THREADS)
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
