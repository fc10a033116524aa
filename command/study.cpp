// SPDX-License-Identifier: GPL-3.0-or-later
#include "study.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace airduel {

// Runs a study on a background thread and passes its points to the caller's callback on the
// calling thread. The worker puts finished points in a shared map under the mutex; the calling
// loop takes out the unbroken run that starts at the next expected index and hands it on with the
// mutex released. The same loop polls keepGoing. The worker uses this function's locals by
// reference, so it is joined before they go.
StudyRun studyCommand(const StudyRequest& request, const Control& control, const StudyCallbacks& callbacks) {
    validate(request.study);
    StudyOptions options;
    options.threads = control.threads;
    options.shardIndex = request.shardIndex;
    options.shardCount = request.shardCount;
    options.keepResults = false;
    std::stop_source stop;
    // A local source lets keepGoing or a throwing callback stop the run, as well as the caller's
    // own token.
    const std::stop_callback follow(control.stop, [&stop] { stop.request_stop(); });
    options.stop = stop.get_token();
    const std::size_t total = shardSize(request.study.pointCount(), request.shardIndex, request.shardCount);

    // Finished points wait here until every point before them in the shard has been handed on.
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::size_t, PointResult> ready;
    std::size_t finishedCount = 0;
    bool finished = false;
    std::exception_ptr failure;
    StudyRun run;
    options.pointDone = [&](const PointResult& p) {
        std::size_t done = 0;
        {
            const std::lock_guard lock(mutex);
            ready.emplace(p.index, p);
            done = ++finishedCount;
        }
        changed.notify_one();
        // Called outside the lock, so a slow callback does not hold up the calling loop.
        if (control.progress) control.progress(done, total);
    };
    auto runAll = [&] {
        try {
            StudyRun r = runStudy(request.study, options);
            const std::lock_guard lock(mutex);
            run = r;
        } catch (...) {
            const std::lock_guard lock(mutex);
            failure = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex);
            finished = true;
        }
        changed.notify_one();
    };

    std::size_t next = request.shardIndex;  // the next point to hand on
    auto handOn = [&](std::vector<PointResult>& batch) {
        for (const PointResult& p : batch)
            if (callbacks.point) callbacks.point(p);
        batch.clear();
    };
    std::jthread worker;
    try {
        worker = std::jthread(runAll);
    } catch (const std::system_error&) {
        // No thread to be had (a process limit): the study runs here, and the caller is
        // asked whether to go on as each point finishes.
        options.pointDone = [&](const PointResult& p) {
            ready.emplace(p.index, p);
            ++finishedCount;
            if (control.progress) control.progress(finishedCount, total);
            if (callbacks.keepGoing && !callbacks.keepGoing()) stop.request_stop();
        };
        // Returns with finished set, so the loop below makes a single pass over the stored points.
        runAll();
    }

    std::vector<PointResult> batch;
    std::unique_lock lock(mutex);
    for (;;) {
        // A notification sent while callbacks run is missed; the timeout bounds that delay and
        // keeps keepGoing polled.
        changed.wait_for(lock, std::chrono::milliseconds(20));
        while (!ready.empty() && ready.begin()->first == next) {
            batch.push_back(std::move(ready.begin()->second));
            ready.erase(ready.begin());
            // Shard index 1 of 4 expects 1, 5, 9 and so on.
            next += request.shardCount;
        }
        // Read under the same lock as the draining above: once true, no further point can arrive.
        const bool last = finished;
        lock.unlock();
        try {
            handOn(batch);
            if (callbacks.keepGoing && !callbacks.keepGoing()) stop.request_stop();
        } catch (...) {
            stop.request_stop();
            if (worker.joinable()) worker.join();
            throw;
        }
        lock.lock();
        if (last) break;
    }
    lock.unlock();
    if (worker.joinable()) worker.join();
    // Comes before the leftovers, so after a failure the points beyond a gap are not handed on.
    if (failure) std::rethrow_exception(failure);
    for (auto& [index, p] : ready) batch.push_back(std::move(p));
    handOn(batch);
    return run;
}

}  // namespace airduel
