// SPDX-License-Identifier: GPL-3.0-or-later
#include "backgroundjob.h"

#include <QCoreApplication>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>

#include "qtshared/errorbox.h"

namespace airduel {

namespace {

// The failure the tests put into the next run.
std::mutex injectedMutex;
std::optional<std::string> injected;

// Empties the slot while reading it, both under the lock, so an injected failure strikes a single
// run and the next one works normally.
std::optional<std::string> takeInjected() {
    const std::lock_guard lock(injectedMutex);
    return std::exchange(injected, std::nullopt);
}

// The run's end, for waitFor.
std::mutex endMutex;
std::condition_variable endSignal;

}  // namespace

// Rethrowing is the way to get the stored exception's type back: a std::exception goes to the box
// itself, anything else gets a fixed text.
void showFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        showErrorBox(e);
    } catch (...) {
        showErrorBox(BackgroundJob::tr("Расчёт прерван непредвиденной ошибкой"));
    }
}

// Progress is polled, since a run only writes atomics and signals nothing; the check on current_
// keeps a tick quiet when no run is pending.
BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (current_) emit progressed(current_->progress.done(), current_->progress.total());
    });
}

BackgroundJob::~BackgroundJob() {
    current_.reset();
    // Every run is asked to stop before the first join, so they wind down side by side. The
    // thread's lambda takes no token from its jthread, so this explicit request is what reaches
    // the work.
    for (Thread& t : threads_) t.run->stop.request_stop();
    threads_.clear();  // joins: each run sees its stop within milliseconds
}

void BackgroundJob::failNextRun(const char* what) {
    const std::lock_guard lock(injectedMutex);
    injected = what;
}

void BackgroundJob::launch(std::shared_ptr<Run> run) {
    drop();
    // Threads whose runs have ended are joined now; the others are left to see their stop.
    std::erase_if(threads_, [](const Thread& t) { return t.run->threadDone.load(); });
    run->number = ++runs_;
    current_ = run;
    std::optional<std::string> failure = takeInjected();
    std::stop_token stop = run->stop.get_token();
    // The captured shared_ptr keeps the Run alive after drop() lets go of it, so late writes to
    // progress or error still have a target.
    threads_.push_back({run, std::jthread([this, run, stop, failure = std::move(failure)] {
                            try {
                                if (failure) throw std::runtime_error(*failure);
                                run->work(stop, run->progress);
                            } catch (...) {
                                run->error = std::current_exception();
                            }
                            {
                                // Setting the flag under endMutex closes the gap between waitFor's
                                // test and its sleep; otherwise the notification could fall in
                                // between and be missed.
                                const std::lock_guard lock(endMutex);
                                run->finished = true;
                            }
                            endSignal.notify_all();
                            // Queued, so hand() runs in this object's thread and not on the
                            // worker.
                            QMetaObject::invokeMethod(this, [this, run] { hand(run); }, Qt::QueuedConnection);
                            run->threadDone = true;
                        })});
    timer_->start();
}

void BackgroundJob::requestStop() {
    if (current_) current_->stop.request_stop();
}

bool BackgroundJob::stopRequested() const { return current_ && current_->stop.stop_requested(); }

void BackgroundJob::drop() {
    if (!current_) return;
    current_->stop.request_stop();
    // With current_ cleared, a hand() call already queued for this run no longer matches and
    // returns at once.
    current_.reset();
    timer_->stop();
}

bool BackgroundJob::waitFor(std::chrono::milliseconds most) {
    // A copy of its own, because hand() resets current_ and still needs the run afterwards. The
    // worker's queued hand() then finds nothing left to deliver.
    const std::shared_ptr<Run> run = current_;
    if (!run) return false;
    {
        std::unique_lock lock(endMutex);
        if (!endSignal.wait_for(lock, most, [&] { return run->finished.load(); })) return false;
    }
    hand(run);
    return true;
}

std::size_t BackgroundJob::done() const { return current_ ? current_->progress.done() : lastDone_; }

std::size_t BackgroundJob::total() const { return current_ ? current_->progress.total() : lastTotal_; }

void BackgroundJob::setProgressInterval(std::chrono::milliseconds every) { timer_->setInterval(every); }

void BackgroundJob::hand(const std::shared_ptr<Run>& run) {
    if (run != current_) return;  // dropped, or delivered already
    // Cleared before the callbacks, so running() is already false inside them and a callback may
    // start the next run without dropping this one.
    current_.reset();
    timer_->stop();
    lastDone_ = run->progress.done();
    lastTotal_ = run->progress.total();
    emit progressed(lastDone_, lastTotal_);
    if (run->error) {
        if (run->onError) run->onError(run->error);
        else showFailure(run->error);
    } else {
        // The window's handling of a result may fail as well: it is shown the same way.
        try {
            run->deliver();
        } catch (...) {
            showFailure(std::current_exception());
        }
    }
    emit ended();
}

}  // namespace airduel
