/*
 * Turns the varied inputs of a study into a grid of scenarios and runs one trial series per grid
 * point on several OpenMP threads. Texts become value lists through parseVary, and runStudy
 * validates the study before it works out its shard and hands the points to runPoint. The point
 * index alone selects both the scenario and the random stream. Threads keep their engagement
 * states apart and share the result slots, the count of finished points and the first failure
 * under one mutex, while a common stop token ends the work early.
 */
#include "study.h"

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>

#include "floaterror.h"
#include "intconv.h"
#include "random.h"
#include "trials.h"

namespace airduel {

std::size_t Study::pointCount() const {
    // Without this, the empty product would report one point for a study that varies nothing.
    if (vary.empty()) return 0;
    std::size_t n = 1;
    for (const VariedInput& v : vary) n *= v.values.size();
    return n;
}

std::vector<std::int32_t> Study::pointValues(std::size_t index) const {
    std::vector<std::int32_t> values(vary.size());
    // Reads the index as a mixed-radix number, last input first. With 3 and 4 values, index 6
    // gives 6 % 4 = 2 for the second input and then 6 / 4 = 1 for the first. No value list may be
    // empty, or n would be a zero divisor; validate checks that.
    for (std::size_t k = vary.size(); k-- > 0;) {
        const std::size_t n = vary[k].values.size();
        values[k] = vary[k].values[index % n];
        index /= n;
    }
    return values;
}

Scenario Study::pointScenario(std::size_t index) const {
    Scenario s = base;
    const std::vector<std::int32_t> values = pointValues(index);
    for (std::size_t k = 0; k < vary.size(); ++k) s.field(vary[k].field) = values[k];
    return s;
}

std::optional<int> fieldIndex(std::string_view text) {
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        if (text == kFieldNames[static_cast<std::size_t>(i)]) return i;
    }
    // Numbers are 1-based and the result is 0-based: "1" gives 0 and "7" gives 6, while "07" gives
    // nothing.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '7') return text[0] - '1';
    return std::nullopt;
}

std::int64_t rangeCount(std::int32_t from, std::int32_t to, std::int32_t step) {
    if (step == 0) throw StudyError("the step is zero");
    if (from > to && step > 0) throw StudyError("FROM is greater than TO with a positive step");
    if (from < to && step < 0) throw StudyError("FROM is less than TO with a negative step");
    // The 64-bit difference cannot overflow, and the division drops an incomplete last step: 1 to
    // 10 by 4 gives 9 / 4 + 1 = 3 values, 1, 5 and 9. Equal ends give one value for either sign of
    // the step.
    return (std::int64_t{to} - from) / step + 1;
}

std::vector<std::int32_t> rangeValues(std::int32_t from, std::int32_t to, std::int32_t step) {
    const std::int64_t n = rangeCount(from, to, step);
    // Checked before anything is reserved, since the full 32-bit range with step 1 would have 2^32
    // values.
    if (n > static_cast<std::int64_t>(kMaxStudyPoints))
        throw StudyError("more than " + std::to_string(kMaxStudyPoints) + " points (" + std::to_string(n) + ")");
    std::vector<std::int32_t> values;
    values.reserve(static_cast<std::size_t>(n));
    // The sum is formed in 64 bits and, as k stays below n, never passes TO, so the cast loses
    // nothing.
    for (std::int64_t k = 0; k < n; ++k) values.push_back(static_cast<std::int32_t>(from + k * step));
    return values;
}

namespace {

// Always gives one part more than there are separators, so "1,,2" has an empty middle part. The
// parts are views into the caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(sep);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

std::int32_t number(std::string_view text) {
    const std::optional<std::int32_t> v = parseInteger(text);
    if (!v) throw StudyError("'" + std::string(text) + "' is not a valid integer value");
    return *v;
}

}  // namespace

VariedInput parseVary(std::string_view text) {
    const std::string quoted = "'" + std::string(text) + "'";
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        throw StudyError(quoted + ": FIELD=FROM:TO[:STEP] or FIELD=V1,V2,... expected");
    const std::string_view name = text.substr(0, eq);
    const std::string_view spec = text.substr(eq + 1);
    VariedInput v;
    const std::optional<int> field = fieldIndex(name);
    if (!field) {
        throw StudyError(quoted + ": '" + std::string(name) +
                         "' is not an input (aircraftSpeed, aircraftLaunchInterval, aircraftMissileCount, "
                         "aircraftMissileRange, batteryLaunchInterval, batteryMissileCount, batteryMissileRange "
                         "or 1-7)");
    }
    v.field = *field;
    try {
        // A colon selects the range form and guarantees that parts[0] and parts[1] exist.
        // "10:30:10" gives 10, 20, 30; with the step left out it is 1, so a falling range such as
        // "30:10" is refused.
        if (spec.find(':') != std::string_view::npos) {
            const std::vector<std::string_view> parts = split(spec, ':');
            if (parts.size() > 3) throw StudyError("FROM:TO[:STEP] expected");
            v.values = rangeValues(number(parts[0]), number(parts[1]), parts.size() == 3 ? number(parts[2]) : 1);
        } else {
            const std::vector<std::string_view> parts = split(spec, ',');
            if (parts.size() > kMaxStudyPoints)
                throw StudyError("more than " + std::to_string(kMaxStudyPoints) + " points");
            for (std::string_view p : parts) v.values.push_back(number(p));
        }
    } catch (const StudyError& e) {
        // The helpers know only their piece of the text, so the whole argument is put in front
        // here.
        throw StudyError(quoted + ": " + e.what());
    }
    return v;
}

void validate(const Study& study) {
    if (study.vary.empty()) throw StudyError("no input is varied");
    if (study.vary.size() > 2) throw StudyError("at most two inputs can be varied");
    if (study.vary.size() == 2 && study.vary[0].field == study.vary[1].field)
        throw StudyError(std::string(kFieldNames[static_cast<std::size_t>(study.vary[0].field)]) + " is varied twice");
    if (study.trials < 1) throw StudyError("at least one trial per point is needed");
    std::uint64_t n = 1;
    for (const VariedInput& v : study.vary) {
        if (v.field < 0 || v.field >= Scenario::kFieldCount) throw StudyError("no such input");
        if (v.values.empty()) throw StudyError("an input has no values");
        n *= v.values.size();  // each factor is at most kMaxStudyPoints: no overflow
        if (n > kMaxStudyPoints)
            throw StudyError("more than " + std::to_string(kMaxStudyPoints) + " points (" +
                             std::to_string(study.vary[0].values.size()) + " x " +
                             std::to_string(study.vary.back().values.size()) + ")");
    }
}

namespace {

// A fault or a refusal ends the point as the same single series would end; anything else
// (out of memory) is no result of the scenario and goes to the caller.
PointResult failedPoint(std::size_t index, const std::exception& e) {
    // The tally stays zero: trials counted before the fault are not reported.
    PointResult r;
    r.index = index;
    r.failed = true;
    r.error = e.what();
    return r;
}

}  // namespace

std::optional<PointResult> runPoint(const Study& study, std::size_t index, EngagementState& state,
                                    std::stop_token stop, SliceRule slices) {
    using Clock = std::chrono::steady_clock;
    // A slice this long keeps a stop request waiting a few milliseconds at most, and is
    // long enough that the per-call work does not show.
    constexpr auto kSliceTarget = std::chrono::milliseconds(4);
    constexpr std::int32_t kLargestSlice = 1 << 24;

    PointResult r;
    r.index = index;
    const Scenario s = study.pointScenario(index);
    // A thread reuses its state for many points. Hit times left by an earlier point would
    // otherwise carry over and make the result depend on which points the thread had run.
    state = EngagementState{};
    PcgSource source(study.seed, index);
    // A slice of zero would never reduce `left`, and the loop would not end.
    std::int32_t slice = std::max<std::int32_t>(1, slices.first);
    try {
        for (std::int32_t left = study.trials; left > 0;) {
            // A stopped point gives no partial tally, so callers see finished points only.
            if (stop.stop_requested()) return std::nullopt;
            const std::int32_t n = std::min(slice, left);
            const auto start = Clock::now();
            const OutcomeTally t = runTrialSeries(s, state, source, n);
            r.tally.batteryDestroyedOnly += t.batteryDestroyedOnly;
            r.tally.aircraftDestroyedOnly += t.aircraftDestroyedOnly;
            r.tally.bothDestroyed += t.bothDestroyed;
            r.tally.bothIntact += t.bothIntact;
            left -= n;
            if (slices.grow) {
                const auto took = Clock::now() - start;
                // The slice stays as it is between 2 and 8 ms. Doubling a call of just under 2 ms
                // lands near 4 ms, inside that band, so the size does not swing back and forth.
                // Doubling also never takes it above kLargestSlice.
                if (took < kSliceTarget / 2 && slice <= kLargestSlice / 2) slice *= 2;
                else if (took > kSliceTarget * 2 && slice > 1) slice /= 2;
            }
        }
    } catch (const FloatError& e) {
        return failedPoint(index, e);
    } catch (const ScenarioRefused& e) {
        return failedPoint(index, e);
    }
    return r;
}

StudyRun runStudy(const Study& study, const StudyOptions& options) {
    validate(study);
    if (options.shardCount == 0 || options.shardIndex >= options.shardCount)
        throw StudyError("the shard K/M needs 0 <= K < M");
    const std::size_t count = study.pointCount();
    StudyRun run;
    // Counts the indices shardIndex, shardIndex + shardCount, ... below count. For 10 points and
    // shard 1 of 4 this is (10 - 1 - 1) / 4 + 1 = 3: points 1, 5 and 9. The comparison keeps the
    // unsigned subtraction from wrapping when the shard is empty.
    run.total = count > options.shardIndex ? (count - options.shardIndex - 1) / options.shardCount + 1 : 0;

    // Our own stop source follows the caller's and also stops the workers when one of them
    // fails outside a point (out of memory, a throwing callback).
    std::stop_source stopAll;
    // If the caller has already requested a stop, the callback runs right here and the loop below
    // starts no point.
    const std::stop_callback follow(options.stop, [&stopAll] { stopAll.request_stop(); });
    const std::stop_token stop = stopAll.get_token();

    std::vector<std::optional<PointResult>> slots;
    if (options.keepResults) slots.resize(run.total);
    std::mutex mutex;
    std::exception_ptr failure;

    const long long total = static_cast<long long>(run.total);
    int threads = options.threads > 0 ? options.threads : omp_get_max_threads();
    // No more threads than points, but one even for an empty shard, because num_threads needs a
    // positive number.
    threads = static_cast<int>(std::clamp<long long>(total, 1, threads));

    // Each thread's state on cache lines of its own: one thread's shot counters written next
    // to another's derived times read every trial would halve the speed of two threads.
    struct alignas(128) OwnState {
        EngagementState state;
    };
    // The team may turn out smaller than requested but not larger, so each thread number has its
    // entry.
    std::vector<OwnState> states(static_cast<std::size_t>(threads));
#pragma omp parallel num_threads(threads)
    {
        EngagementState* const state = &states[static_cast<std::size_t>(omp_get_thread_num())].state;
#pragma omp for schedule(dynamic, 1)
        for (long long j = 0; j < total; ++j) {
            // An OpenMP loop cannot be left with break, so after a stop the remaining iterations
            // pass through empty.
            if (stop.stop_requested()) continue;
            try {
                const std::size_t index = options.shardIndex + static_cast<std::size_t>(j) * options.shardCount;
                std::optional<PointResult> r = runPoint(study, index, *state, stop, options.slices);
                if (!r) continue;
                const std::lock_guard lock(mutex);
                ++run.done;
                if (options.pointDone) options.pointDone(*r);
                // Comes after pointDone because it moves the result away. The slot is j, not
                // index, as the slots cover only this shard.
                if (options.keepResults) slots[static_cast<std::size_t>(j)] = std::move(r);
            } catch (...) {
                // An exception must not leave the parallel region, or the program would terminate.
                // The first one is kept and the other threads are told to stop.
                const std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                stopAll.request_stop();
            }
        }
    }
    // All threads have finished here, so the failure can reach the caller; the results gathered so
    // far are dropped.
    if (failure) std::rethrow_exception(failure);
    // Slots follow j and thus the point index, whatever order the points finished in; those of
    // stopped points are empty and are skipped.
    for (std::optional<PointResult>& r : slots) {
        if (r) run.points.push_back(std::move(*r));
    }
    return run;
}

}  // namespace airduel
