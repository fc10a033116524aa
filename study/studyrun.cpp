// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyrun.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "scenariotext/refusal.h"
#include "sim/floaterror.h"
#include "sim/random.h"
#include "sim/trials.h"

namespace airduel {

namespace {

// A fault or a refusal ends the point as the same single series would end; anything else
// (out of memory) is no result of the scenario and goes to the caller.
PointResult failedPoint(std::size_t index, std::string error) {
    PointResult r;
    r.index = index;
    r.failed = true;
    r.error = std::move(error);
    return r;
}

}  // namespace

int defaultThreads() {
    if (const char* env = std::getenv("OMP_NUM_THREADS")) {
        const std::string_view text(env);
        const std::string_view first = text.substr(0, text.find(','));
        int n = 0;
        const auto r = std::from_chars(first.data(), first.data() + first.size(), n);
        if (r.ec == std::errc() && r.ptr == first.data() + first.size() && n > 0) return n;
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

PointResult exactPoint(const Scenario& s, std::int32_t trials, std::size_t index, std::stop_token stop) {
    PointResult r;
    r.index = index;
    try {
        const std::array<std::int32_t, 1> size{trials};
        r.expected = expectCommand(s, EngagementState{}, size, stop).series.front();
    } catch (const FloatError& e) {
        return failedPoint(index, e.what());
    } catch (const ScenarioRefused& e) {
        return failedPoint(index, refusalText(e));
    }
    return r;
}

SeriesSlicer::SeriesSlicer(SliceRule rule) : slice_(std::max<std::int32_t>(1, rule.first)), grow_(rule.grow) {}

std::optional<OutcomeTally> SeriesSlicer::run(const Scenario& s, EngagementState& state, PcgSource& source,
                                              std::int32_t trials, std::stop_token stop,
                                              const std::function<void(std::int32_t)>& done) {
    using Clock = std::chrono::steady_clock;
    // A slice this long keeps a stop request waiting a few milliseconds at most, and is
    // long enough that the per-call work does not show.
    constexpr auto kSliceTarget = std::chrono::milliseconds(4);
    constexpr std::int32_t kLargestSlice = 1 << 24;

    OutcomeTally tally;
    std::int32_t finished = 0;
    for (std::int32_t left = trials; left > 0;) {
        if (stop.stop_requested()) return std::nullopt;
        const std::int32_t n = std::min(slice_, left);
        const auto start = Clock::now();
        const OutcomeTally t = runTrialSeries(s, state, source, n);
        tally.batteryDestroyedOnly += t.batteryDestroyedOnly;
        tally.aircraftDestroyedOnly += t.aircraftDestroyedOnly;
        tally.bothDestroyed += t.bothDestroyed;
        tally.bothIntact += t.bothIntact;
        left -= n;
        finished += n;
        if (done) done(finished);
        if (grow_) {
            const auto took = Clock::now() - start;
            if (took < kSliceTarget / 2 && slice_ <= kLargestSlice / 2) slice_ *= 2;
            else if (took > kSliceTarget * 2 && slice_ > 1) slice_ /= 2;
        }
    }
    return tally;
}

std::optional<OutcomeTally> runSeriesSliced(const Scenario& s, EngagementState& state, PcgSource& source,
                                            std::int32_t trials, std::stop_token stop, SliceRule slices) {
    return SeriesSlicer(slices).run(s, state, source, trials, stop);
}

std::optional<PointResult> runPoint(const Study& study, std::size_t index, EngagementState& state,
                                    std::stop_token stop, SliceRule slices) {
    PointResult r;
    r.index = index;
    const Scenario s = study.pointScenario(index);
    state = EngagementState{};
    if (study.method != ShareMethod::Trials) {
        try {
            r = exactPoint(s, study.trials, index, stop);
        } catch (const ExactStopped&) {
            return std::nullopt;
        }
        if (r.failed || study.method == ShareMethod::Exact) return r;
    }
    PcgSource source(study.seed, index);
    try {
        std::optional<OutcomeTally> tally = runSeriesSliced(s, state, source, study.trials, stop, slices);
        if (!tally) return std::nullopt;
        r.tally = *tally;
    } catch (const FloatError& e) {
        return failedPoint(index, e.what());
    } catch (const ScenarioRefused& e) {
        return failedPoint(index, refusalText(e));
    }
    return r;
}

StudyRun runStudy(const Study& study, const StudyOptions& options) {
    validate(study);
    if (options.shardCount == 0 || options.shardIndex >= options.shardCount)
        throw StudyError("the shard K/M needs 0 <= K < M", StudyFault::BadShard);
    const std::size_t count = study.pointCount();
    StudyRun run;
    run.total = shardSize(count, options.shardIndex, options.shardCount);

    // Our own stop source follows the caller's and also stops the workers when one of them
    // fails outside a point (out of memory, a throwing callback).
    std::stop_source stopAll;
    const std::stop_callback follow(options.stop, [&stopAll] { stopAll.request_stop(); });
    const std::stop_token stop = stopAll.get_token();

    std::vector<std::optional<PointResult>> slots;
    if (options.keepResults) slots.resize(run.total);
    std::mutex mutex;
    std::exception_ptr failure;

    const long long total = static_cast<long long>(run.total);
    int threads = options.threads > 0 ? options.threads : defaultThreads();
    threads = static_cast<int>(std::clamp<long long>(total, 1, threads));

    // Each thread's state on cache lines of its own: one thread's shot counters written next
    // to another's derived times read every trial would halve the speed of two threads.
    struct alignas(128) OwnState {
        EngagementState state;
    };
    std::vector<OwnState> states(static_cast<std::size_t>(threads));
    std::atomic<long long> nextPoint{0};
    auto work = [&](EngagementState* state) {
        for (long long j = nextPoint++; j < total && !stop.stop_requested(); j = nextPoint++) {
            try {
                const std::size_t index = options.shardIndex + static_cast<std::size_t>(j) * options.shardCount;
                std::optional<PointResult> r = runPoint(study, index, *state, stop, options.slices);
                if (!r) continue;
                const std::lock_guard lock(mutex);
                ++run.done;
                if (options.pointDone) options.pointDone(*r);
                if (options.keepResults) slots[static_cast<std::size_t>(j)] = std::move(r);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                stopAll.request_stop();
            }
        }
    };
    // The calling thread works too; helpers that the system refuses (a process limit) are
    // simply not there, and the points are shared by the threads that are.
    std::vector<std::jthread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work, &states[static_cast<std::size_t>(t)].state);
        } catch (const std::system_error&) {
            break;
        }
    }
    work(&states[0].state);
    for (std::jthread& helper : helpers) helper.join();
    if (failure) std::rethrow_exception(failure);
    for (std::optional<PointResult>& r : slots) {
        if (r) run.points.push_back(std::move(*r));
    }
    return run;
}

}  // namespace airduel
