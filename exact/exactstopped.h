// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an exact calculation throws when its caller asks it to stop: never a result, so a
// worker that catches it knows the figures were not computed.

#include <cstdint>
#include <exception>
#include <stop_token>

namespace airduel {

class ExactStopped : public std::exception {
public:
    const char* what() const noexcept override { return "exact calculation stopped"; }
};

namespace exact {

// Looks at the stop request once every kEvery calls, so that a loop pays an atomic load a
// few thousand steps, well under a millisecond of work.
class StopCheck {
public:
    explicit StopCheck(std::stop_token stop) : stop_(std::move(stop)) {}
    void operator()() {
        if (++count_ % kEvery == 0) now();
    }
    // Throws ExactStopped where a stop has been asked for.
    void now() const {
        if (stop_.stop_requested()) throw ExactStopped();
    }
    const std::stop_token& token() const { return stop_; }

private:
    static constexpr std::uint32_t kEvery = 4096;
    std::stop_token stop_;
    std::uint32_t count_ = 0;
};

}  // namespace exact
}  // namespace airduel
