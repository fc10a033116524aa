// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A study's finished points kept as compactly as they can be given back whole: by the
// point's index, only the columns the study's method fills, each long double in its ten
// bytes and each distinct error message once, so that a map of 10^6 exact points holds
// about 65 MB instead of the several hundred its results take as PointResult. A point is
// given back as the very PointResult it was made from, so what is written from it (a table,
// a share, a tooltip) is what the result itself gives.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "study.h"

namespace airduel {

class StudyPoints {
public:
    StudyPoints() = default;  // of no study: empty
    // Room for every point of `study`, none finished yet.
    explicit StudyPoints(const Study& study);

    // A finished point of the study (runStudy's pointDone gives each once, one at a time).
    void add(const PointResult& point);
    // After the last add: numbers the finished points in index order.
    void close();

    std::size_t size() const { return finished_; }  // finished points
    bool empty() const { return finished_ == 0; }
    bool complete() const { return finished_ == flags_.size(); }
    bool has(std::size_t index) const { return index < flags_.size() && (flags_[index] & kFinished) != 0; }
    // Point `index`, which has(); as it was added.
    PointResult at(std::size_t index) const;
    // After close(): the index of the n-th finished point (n < size()).
    std::size_t indexAt(std::size_t n) const { return complete() ? n : order_.at(n); }

private:
    enum : std::uint8_t { kFinished = 1, kFailed = 2, kExpected = 4, kCounts = 8, kCanFail = 16 };
    // A long double's value bits: ten on x87, where the rest of its sixteen bytes is padding.
    static constexpr std::size_t kRealBytes =
        std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
    using Real = std::array<unsigned char, kRealBytes>;
    struct Expected {
        std::array<Real, 5> counts;  // ExpectedCounts' fields in their order
        Real faultProbability;
        std::int32_t openSequence;
    };

    std::int32_t trials_ = 0;
    std::vector<std::uint8_t> flags_;      // per point
    std::vector<OutcomeTally> tallies_;    // per point, by the trials or both methods
    std::vector<Expected> expected_;       // per point, by the exact or both methods
    std::vector<std::uint32_t> errorOf_;   // per point from the first failure: 1 + its message's number
    std::vector<std::string> errors_;      // each distinct message once
    std::map<std::string, std::uint32_t, std::less<>> errorNumbers_;
    std::vector<std::size_t> order_;       // finished indices, when some are missing
    std::size_t finished_ = 0;
};

// A study's finished points in index order as a list of `Point`s (PointResult, or what
// `convert` makes of one), each made when it is asked for.
template <class Point> class PointList {
public:
    using Convert = Point (*)(const PointResult&);
    PointList() = default;  // empty
    PointList(const StudyPoints& points, Convert convert) : points_(&points), convert_(convert) {}

    std::size_t size() const { return points_ ? points_->size() : 0; }
    bool empty() const { return size() == 0; }
    Point operator[](std::size_t n) const { return convert_(points_->at(points_->indexAt(n))); }

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Point;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Point;
        iterator() = default;
        iterator(const PointList* list, std::size_t n) : list_(list), n_(n) {}
        Point operator*() const { return (*list_)[n_]; }
        iterator& operator++() {
            ++n_;
            return *this;
        }
        void operator++(int) { ++n_; }
        bool operator==(const iterator& other) const { return n_ == other.n_; }

    private:
        const PointList* list_ = nullptr;
        std::size_t n_ = 0;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size()}; }

private:
    const StudyPoints* points_ = nullptr;
    Convert convert_ = nullptr;
};

// The points as they were added.
inline PointList<PointResult> pointList(const StudyPoints& points) {
    return {points, [](const PointResult& p) { return p; }};
}

}  // namespace airduel
