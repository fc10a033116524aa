// SPDX-License-Identifier: GPL-3.0-or-later
#include "studypoints.h"

#include <cstring>

namespace airduel {

namespace {

// Keeps only the leading bytes that hold the value: on x87 ten are copied and the rest, padding,
// is dropped. unpacked() copies them back to the front of a zeroed long double, so the value
// returns bit for bit.
template <class Real> Real packed(long double v) {
    Real r;
    std::memcpy(r.data(), &v, r.size());
    return r;
}

template <class Real> long double unpacked(const Real& r) {
    long double v = 0;  // the padding bytes zero: they take no part in the value
    std::memcpy(&v, r.data(), r.size());
    return v;
}

}  // namespace

// A column the method does not fill stays empty, and add() and at() test for that instead of
// keeping the method.
StudyPoints::StudyPoints(const Study& study) : trials_(study.trials), flags_(study.pointCount(), 0) {
    if (study.method != ShareMethod::Exact) tallies_.resize(flags_.size());
    if (study.method != ShareMethod::Trials) expected_.resize(flags_.size());
}

void StudyPoints::add(const PointResult& point) {
    const std::size_t i = point.index;
    std::uint8_t flags = kFinished;
    if (!tallies_.empty()) tallies_.at(i) = point.tally;
    if (point.failed) {
        flags |= kFailed;
        // The number offered is the position a new message will take in errors_; a known message
        // keeps its old one. Messages A, B, A get 0, 1, 0, stored in errorOf_ as 1, 2, 1.
        auto [at, added] = errorNumbers_.try_emplace(point.error, static_cast<std::uint32_t>(errors_.size()));
        if (added) errors_.push_back(point.error);
        // Sized only at the first failure; the zeros it fills in mean no message.
        if (errorOf_.empty()) errorOf_.resize(flags_.size());
        errorOf_.at(i) = at->second + 1;
    }
    if (point.expected && !expected_.empty()) {
        const SeriesExpectation& e = *point.expected;
        flags |= kExpected;
        if (e.canFail) flags |= kCanFail;
        Expected& x = expected_.at(i);
        x = Expected{};
        if (e.counts) {
            flags |= kCounts;
            const ExpectedCounts& c = *e.counts;
            x.counts = {packed<Real>(c.batteryDestroyedOnly), packed<Real>(c.aircraftDestroyedOnly),
                        packed<Real>(c.bothDestroyed), packed<Real>(c.bothIntact), packed<Real>(c.none)};
        }
        x.faultProbability = packed<Real>(e.faultProbability);
        x.openSequence = e.openSequence;
    }
    // Tests the old flags before they are overwritten, so a point added twice counts once.
    if ((flags_.at(i) & kFinished) == 0) ++finished_;
    flags_[i] = flags;
}

void StudyPoints::close() {
    order_.clear();
    // With no gaps indexAt() returns n itself and needs no list. If only points 1 and 3 of four
    // finished, order_ is {1, 3}.
    if (complete()) return;
    order_.reserve(finished_);
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        if (flags_[i] & kFinished) order_.push_back(i);
    }
}

PointResult StudyPoints::at(std::size_t index) const {
    PointResult p;
    p.index = index;
    // This bounds check also covers the unchecked column reads below, as the filled columns have
    // the same size.
    const std::uint8_t flags = flags_.at(index);
    if (!tallies_.empty()) p.tally = tallies_[index];
    if (flags & kFailed) {
        p.failed = true;
        p.error = errors_.at(errorOf_.at(index) - 1);
    }
    if (flags & kExpected) {
        const Expected& x = expected_[index];
        SeriesExpectation e;
        e.trials = trials_;  // a point's one series is the study's trials
        if (flags & kCounts) {
            e.counts = ExpectedCounts{unpacked(x.counts[0]), unpacked(x.counts[1]), unpacked(x.counts[2]),
                                      unpacked(x.counts[3]), unpacked(x.counts[4])};
        }
        e.faultProbability = unpacked(x.faultProbability);
        e.canFail = (flags & kCanFail) != 0;
        e.openSequence = x.openSequence;
        p.expected = e;
    }
    return p;
}

}  // namespace airduel
