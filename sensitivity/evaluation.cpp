// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <bit>
#include <vector>

#include "exact/exactstopped.h"
#include "measures/goal.h"
#include "report/expectedtext.h"
#include "report/studytable.h"
#include "language/language.h"
#include "study/studyrun.h"

namespace airduel {

namespace {

// Scenarios compared between two looks at the stop token: well under a millisecond's work.
constexpr std::size_t kScenariosBetweenChecks = 1024;

using Key = std::array<std::int32_t, Scenario::kFieldCount>;

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::size_t h = 0;
        for (std::int32_t v : k) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ULL;
        // Mixed down to the low bits, which pick the slot.
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        return h ^ (h >> 33);
    }
};

}  // namespace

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

Evaluations evaluateAll(std::size_t count, const std::function<Scenario(std::size_t)>& scenario, std::int32_t trials,
                        Measure m, const EvaluationOptions& options) {
    // Our own stop source follows the caller's, and also stops the workers when one of
    // them fails outside an evaluation (out of memory, a throwing callback).
    std::stop_source stopAll;
    const std::stop_callback follow(options.stop, [&stopAll] { stopAll.request_stop(); });
    const std::stop_token stop = stopAll.get_token();

    // Whole-number ranges repeat scenarios often; each is worked out once.
    Evaluations result;
    result.of.resize(count);
    std::vector<Scenario> scenarios;  // the distinct ones
    {
        // Open addressing in one block rather than a node per scenario: a stop among a
        // million scenarios frees it at once, not node by node for a third of a second.
        const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(16, 2 * count));
        const std::size_t mask = slotCount - 1;
        constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);
        std::vector<std::size_t> slots(slotCount, kEmpty);
        for (std::size_t i = 0; i < count; ++i) {
            // A million scenarios take seconds to sort out: a stop is seen on the way.
            if (i % kScenariosBetweenChecks == 0) {
                if (stop.stop_requested()) throw ExactStopped();
                if (options.preparing) options.preparing(i, count);
            }
            const Scenario s = scenario(i);
            const Key key = s.values();
            for (std::size_t h = KeyHash{}(key) & mask;; h = (h + 1) & mask) {
                std::size_t& slot = slots[h];
                if (slot == kEmpty) {
                    slot = scenarios.size();
                    scenarios.push_back(s);
                } else if (scenarios[slot].values() != key) {
                    continue;
                }
                result.of[i] = slot;
                break;
            }
        }
    }
    const std::size_t distinct = scenarios.size();
    std::vector<std::optional<Evaluation>> done(distinct);

    std::mutex mutex;
    std::exception_ptr failure;
    std::size_t finished = 0;
    // Scenarios are handed out in order of first appearance; once one has no share, none
    // after it is started and every one before it finishes, so the first is found.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> limit{distinct};
    auto work = [&] {
        for (std::size_t j = next++; j < distinct && j < limit && !stop.stop_requested(); j = next++) {
            try {
                Evaluation e = evaluate(scenarios[j], trials, m, stop);
                const std::lock_guard lock(mutex);
                if (options.stopAtNoShare && !e.hasShare()) {
                    std::size_t was = limit.load();
                    while (j < was && !limit.compare_exchange_weak(was, j)) {
                    }
                }
                done[j] = std::move(e);
                ++finished;
                if (options.progress) options.progress(finished, distinct);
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
    const int threads = static_cast<int>(std::clamp<std::size_t>(distinct, 1, static_cast<std::size_t>(wanted)));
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

    // Those after the first without a share are left out, even if a thread finished them.
    const std::size_t kept = options.stopAtNoShare ? std::min(distinct, limit.load() + 1) : distinct;
    result.distinct.reserve(kept);
    for (std::size_t j = 0; j < kept; ++j) result.distinct.push_back(std::move(*done[j]));
    for (std::size_t& j : result.of) {
        if (j >= kept) j = Evaluations::kNone;
    }
    if (options.evaluated) {
        for (std::size_t i = 0; i < count; ++i)
            if (const Evaluation* e = result.at(i)) options.evaluated(i, *e);
    }
    return result;
}

}  // namespace airduel
