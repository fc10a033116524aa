// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ctrl+C during a long call. The work runs with the interpreter's lock released, so Python
// cannot raise KeyboardInterrupt until it returns; instead the SIGINT handler (Python's own,
// which still runs first) is followed by a post to a watcher thread that asks the call's
// stop token to stop. The core sees the token within milliseconds, the call's threads end,
// and the interrupt is raised once the lock is held again.

#include <stop_token>

namespace airduel::python {

class InterruptibleCall {
public:
    // With the interpreter's lock held. Raises at once if a SIGINT is already pending.
    InterruptibleCall();
    ~InterruptibleCall();
    InterruptibleCall(const InterruptibleCall&) = delete;
    InterruptibleCall& operator=(const InterruptibleCall&) = delete;

    // What the work watches. Only the main thread's calls are stopped, as Python raises
    // KeyboardInterrupt only there; another thread's call runs to its end.
    std::stop_token token() const { return stop_.get_token(); }
    bool stopped() const { return stop_.stop_requested(); }
    // With the lock held, after the work has stopped: raises the pending signal's exception
    // (KeyboardInterrupt unless the script chose another handler), or KeyboardInterrupt.
    [[noreturn]] void raiseInterrupt() const;

private:
    std::stop_source stop_;
    bool watched_ = false;
};

}  // namespace airduel::python
