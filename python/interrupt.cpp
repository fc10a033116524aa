// SPDX-License-Identifier: GPL-3.0-or-later
#include "interrupt.h"

#include <pybind11/pybind11.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace airduel::python {

namespace {

// Lives as long as the process: the watcher thread may still wait on it at exit.
struct Watch {
    std::mutex mutex;
    std::vector<std::stop_source*> calls;  // the main thread's running calls
    sem_t posted;
    struct sigaction previous {};  // the handler ours calls first (Python's)
    bool started = false;          // the watcher thread runs
    Watch() { ::sem_init(&posted, 0, 0); }
};
std::atomic<Watch*> gWatch{nullptr};

// A child of fork() has none of its parent's threads: it starts afresh, with our handler
// (inherited) still calling the same one first.
void afterFork() {
    Watch* fresh = new Watch;
    fresh->previous = gWatch.load()->previous;
    gWatch.store(fresh);
}

Watch& watch() {
    static const bool made = [] {
        gWatch.store(new Watch);
        ::pthread_atfork(nullptr, nullptr, afterFork);
        return true;
    }();
    (void)made;
    return *gWatch.load();
}

extern "C" void onInterrupt(int sig, siginfo_t* info, void* context) {
    const int saved = errno;
    Watch& w = *gWatch.load();  // made before the handler was installed
    if (w.previous.sa_flags & SA_SIGINFO) {
        if (w.previous.sa_sigaction != nullptr) w.previous.sa_sigaction(sig, info, context);
    } else if (w.previous.sa_handler != SIG_DFL && w.previous.sa_handler != SIG_IGN && w.previous.sa_handler != nullptr) {
        w.previous.sa_handler(sig);
    }
    ::sem_post(&w.posted);  // async-signal-safe; the watcher does the rest
    errno = saved;
}

void watcher() {
    Watch& w = watch();  // this thread's process's, even if a child of fork() makes its own
    for (;;) {
        while (::sem_wait(&w.posted) != 0 && errno == EINTR) {
        }
        const std::lock_guard lock(w.mutex);
        for (std::stop_source* call : w.calls) call->request_stop();
    }
}

// Puts our handler in front of the current one, unless it is there already or SIGINT is
// ignored or left to its default (which ends the process). Python installs its handler
// again whenever a script sets one, so this looks again on later calls: at most every
// 50 ms, as the look is a system call, which would cost short calls in a loop more than
// their own work. (A handler set just before a long call is then not followed until the
// next look; Python's own still raises KeyboardInterrupt when the call returns.) With the
// interpreter's lock held, so calls from several threads take turns.
bool chainHandler() {
    Watch& w = watch();
    static bool chained = false;
    static std::int64_t lookedAt = 0;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const std::int64_t ms = std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
    if (lookedAt != 0 && ms - lookedAt < 50) return chained;
    lookedAt = ms;
    chained = false;
    struct sigaction current {};
    if (::sigaction(SIGINT, nullptr, &current) != 0) return false;
    const bool ours = (current.sa_flags & SA_SIGINFO) && current.sa_sigaction == onInterrupt;
    if (ours) return chained = true;
    if (!(current.sa_flags & SA_SIGINFO) && (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN))
        return false;
    w.previous = current;
    struct sigaction mine = current;
    mine.sa_flags |= SA_SIGINFO;
    mine.sa_sigaction = onInterrupt;
    return chained = ::sigaction(SIGINT, &mine, nullptr) == 0;
}

// The thread that passes a signal on to the running calls, started with the first call
// that is watched (and again in a child of fork()).
bool startWatcher() {
    Watch& w = watch();
    if (w.started) return true;
    try {
        std::thread(watcher).detach();
    } catch (const std::system_error&) {
        return false;  // no thread to be had: the call runs to its end
    }
    return w.started = true;
}

}  // namespace

InterruptibleCall::InterruptibleCall() {
    if (PyErr_CheckSignals() != 0) throw pybind11::error_already_set();
    if (!_PyOS_IsMainThread() || !startWatcher() || !chainHandler()) return;
    Watch& w = watch();
    const std::lock_guard lock(w.mutex);
    w.calls.push_back(&stop_);
    watched_ = true;
}

InterruptibleCall::~InterruptibleCall() {
    if (!watched_) return;
    Watch& w = watch();
    const std::lock_guard lock(w.mutex);
    w.calls.erase(std::find(w.calls.begin(), w.calls.end(), &stop_));
}

void InterruptibleCall::raiseInterrupt() const {
    if (PyErr_CheckSignals() == 0) PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw pybind11::error_already_set();
}

}  // namespace airduel::python
