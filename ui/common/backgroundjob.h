// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a window works off its thread. A run's work gets a stop token and a progress
// to fill in; its result, or whatever it threw, comes back on the window's thread. Starting
// a run tells the one before it to stop and drops what it brings (the newest run wins), so
// a window never sees an older question's answer. Whatever a run throws ends in the error
// box, or in the window's own handler, never in std::terminate. The job's end stops its
// runs and waits for them.

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

class QTimer;

namespace airduel {

// How far a run has got: written by its work from any thread, read by the window's timer.
class JobProgress {
public:
    void set(std::size_t done, std::size_t total) {
        total_.store(total, std::memory_order_relaxed);
        done_.store(done, std::memory_order_relaxed);
    }
    void setDone(std::size_t done) { done_.store(done, std::memory_order_relaxed); }
    void add(std::size_t count = 1) { done_.fetch_add(count, std::memory_order_relaxed); }
    std::size_t done() const { return done_.load(std::memory_order_relaxed); }
    std::size_t total() const { return total_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::size_t> done_{0}, total_{0};
};

// The error box for whatever a run threw (a message of its own for what is no std::exception).
void showFailure(std::exception_ptr error);

class BackgroundJob : public QObject {
    Q_OBJECT

public:
    // What a run threw, on the window's thread; without one, the error box shows it.
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    ~BackgroundJob() override;  // stops every run and waits for it; nothing more is delivered

    // Runs `work(stop, progress)` on a thread of its own; its result goes to `onDone` on the
    // window's thread, unless a newer run has started or the run was dropped. The callables
    // are copied. A run still going is told to stop and dropped.
    template <class Work, class Done>
    void start(Work work, Done onDone, ErrorHandler onError = {});

    // Tells the newest run to stop; what it brings (a partial result, or its stop as an
    // error) is still delivered.
    void requestStop();
    bool stopRequested() const;
    // Tells the newest run to stop and drops it: nothing of it comes back.
    void drop();
    // Waits up to `most` for the newest run to end, and delivers it before returning true.
    bool waitFor(std::chrono::milliseconds most);
    // A run is going whose result has not been delivered.
    bool running() const { return current_ != nullptr; }
    // The newest run's number (the first is 1), and its progress.
    std::uint64_t runs() const { return runs_; }
    std::size_t done() const;
    std::size_t total() const;
    // How often `progressed` comes while a run is going (50 ms unless set).
    void setProgressInterval(std::chrono::milliseconds every);

    // For the tests: the next run's work throws std::runtime_error(`what`) instead of running,
    // as a failure outside the work's own catches would.
    static void failNextRun(const char* what);

signals:
    void progressed(std::size_t done, std::size_t total);
    void ended();  // a run's result or error has been delivered

private:
    struct Run {
        std::uint64_t number = 0;
        JobProgress progress;
        std::function<void(std::stop_token, JobProgress&)> work;
        std::function<void()> deliver;  // hands the result to the window
        ErrorHandler onError;
        std::exception_ptr error;
        std::stop_source stop;
        std::atomic<bool> finished{false};    // the work has returned or thrown
        std::atomic<bool> threadDone{false};  // its thread has nothing left to do
    };
    struct Thread {
        std::shared_ptr<Run> run;
        std::jthread thread;
    };

    void launch(std::shared_ptr<Run> run);
    void hand(const std::shared_ptr<Run>& run);

    std::shared_ptr<Run> current_;  // the newest run, until delivered or dropped
    std::vector<Thread> threads_;   // its thread and those of runs told to stop
    std::uint64_t runs_ = 0;
    std::size_t lastDone_ = 0, lastTotal_ = 0;  // of the last run delivered
    QTimer* timer_;
};

template <class Work, class Done>
void BackgroundJob::start(Work work, Done onDone, ErrorHandler onError) {
    using Result = std::invoke_result_t<Work&, std::stop_token, JobProgress&>;
    auto run = std::make_shared<Run>();
    run->onError = std::move(onError);
    if constexpr (std::is_void_v<Result>) {
        run->work = std::move(work);
        run->deliver = [onDone = std::move(onDone)]() mutable { onDone(); };
    } else {
        // Written by the run's thread before it ends, read on the window's after.
        auto result = std::make_shared<std::optional<Result>>();
        run->work = [work = std::move(work), result](std::stop_token stop, JobProgress& progress) mutable {
            result->emplace(work(stop, progress));
        };
        run->deliver = [onDone = std::move(onDone), result]() mutable { onDone(std::move(**result)); };
    }
    launch(std::move(run));
}

}  // namespace airduel
