// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "exact/exactstopped.h"
#include "report/expectedtext.h"
#include "report/goal.h"
#include "report/studytable.h"
#include "language/language.h"
#include "study/studyrun.h"

namespace airduel {

Evaluation evaluate(const Scenario& s, std::int32_t trials, Measure m, std::stop_token stop) {
    Evaluation e;
    e.scenario = s;
    e.point = exactPoint(s, trials, 0, stop);
    e.percent = exactMeasurePercent(trials, e.point, m);
    return e;
}

std::string whyNoShare(const Evaluation& e, const std::string& decimal) {
    if (e.point.failed) return pointError(e.point);
    if (!e.point.expected) return translated("не определено");
    const SeriesExpectation& x = *e.point.expected;
    if (!x.counts && !x.canFail && x.openSequence > 0) return openSequenceText(x.openSequence);
    return exactSharesText(x, decimal);
}

std::vector<std::optional<Evaluation>> evaluateAll(std::size_t count, const std::function<Scenario(std::size_t)>& scenario,
                                                   std::int32_t trials, Measure m, const EvaluationOptions& options) {
    std::vector<std::optional<Evaluation>> results(count);
    // Our own stop source follows the caller's, and also stops the workers when one of
    // them fails outside an evaluation (out of memory, a throwing callback).
    std::stop_source stopAll;
    const std::stop_callback follow(options.stop, [&stopAll] { stopAll.request_stop(); });
    const std::stop_token stop = stopAll.get_token();

    // Whole-number ranges repeat scenarios often; each is worked out once.
    using Key = std::array<std::int32_t, Scenario::kFieldCount>;
    std::map<Key, std::size_t> firstOf;  // scenario -> the index that evaluates it
    std::vector<std::size_t> sameAs(count);
    std::vector<Scenario> scenarios(count);
    std::vector<std::size_t> own;  // the indices that evaluate
    for (std::size_t i = 0; i < count; ++i) {
        scenarios[i] = scenario(i);
        const auto [at, added] = firstOf.emplace(scenarios[i].values(), i);
        sameAs[i] = at->second;
        if (added) own.push_back(i);
    }

    std::mutex mutex;
    std::exception_ptr failure;
    std::size_t done = 0;
    // Indices are handed out in increasing order; once one has no share, none beyond it is
    // started, and every one before it finishes, so the first without a share is found.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> limit{own.size()};
    auto work = [&] {
        for (std::size_t j = next++; j < own.size() && j < limit && !stop.stop_requested(); j = next++) {
            try {
                Evaluation e = evaluate(scenarios[own[j]], trials, m, stop);
                const std::lock_guard lock(mutex);
                if (options.stopAtNoShare && !e.hasShare()) {
                    std::size_t was = limit.load();
                    while (j < was && !limit.compare_exchange_weak(was, j)) {
                    }
                }
                results[own[j]] = std::move(e);
                ++done;
                if (options.progress) options.progress(done, own.size());
            } catch (const ExactStopped&) {
                return;
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure) failure = std::current_exception();
                stopAll.request_stop();
            }
        }
    };
    const int wanted = options.threads > 0 ? options.threads : defaultThreads();
    const int threads = static_cast<int>(std::clamp<std::size_t>(own.size(), 1, static_cast<std::size_t>(wanted)));
    {
        std::vector<std::jthread> helpers;
        for (int t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // fewer threads
            }
        }
        work();
    }
    if (failure) std::rethrow_exception(failure);
    if (options.stop.stop_requested()) throw ExactStopped();

    // Copies of the repeated scenarios, and the evaluations by index for the caller.
    const std::size_t firstWithout = limit < own.size() ? own[limit] : count;
    for (std::size_t i = 0; i < count; ++i) {
        if (sameAs[i] != i && sameAs[i] <= firstWithout && results[sameAs[i]]) results[i] = results[sameAs[i]];
        if (options.stopAtNoShare && i > firstWithout) results[i].reset();
    }
    if (options.evaluated) {
        for (std::size_t i = 0; i < count; ++i)
            if (results[i]) options.evaluated(i, *results[i]);
    }
    return results;
}

}  // namespace airduel
