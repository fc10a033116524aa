// SPDX-License-Identifier: GPL-3.0-or-later
// A study's points kept compactly: each given back as the result it was made from (its
// exact figures bit for bit, so its CSV row is the same), by any method, with failed and
// refused points, and the finished points of a stopped study in index order.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "report/studytable.h"
#include "scripted.h"
#include "study/studypoints.h"
#include "study/studyrun.h"

using namespace airduel;
using namespace airduel::testing;

namespace {

// The value bits of two long doubles (ten on x87) are the same.
bool sameBits(long double a, long double b) {
    const std::size_t bytes = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
    return std::memcmp(&a, &b, bytes) == 0;
}

void expectSameCounts(const ExpectedCounts& a, const ExpectedCounts& b, std::size_t index) {
    EXPECT_TRUE(sameBits(a.batteryDestroyedOnly, b.batteryDestroyedOnly)) << "point " << index;
    EXPECT_TRUE(sameBits(a.aircraftDestroyedOnly, b.aircraftDestroyedOnly)) << "point " << index;
    EXPECT_TRUE(sameBits(a.bothDestroyed, b.bothDestroyed)) << "point " << index;
    EXPECT_TRUE(sameBits(a.bothIntact, b.bothIntact)) << "point " << index;
    EXPECT_TRUE(sameBits(a.none, b.none)) << "point " << index;
}

void expectSamePoint(const PointResult& kept, const PointResult& r) {
    EXPECT_EQ(kept.index, r.index);
    EXPECT_EQ(kept.tally, r.tally) << "point " << r.index;
    EXPECT_EQ(kept.failed, r.failed) << "point " << r.index;
    EXPECT_EQ(kept.error, r.error) << "point " << r.index;
    ASSERT_EQ(kept.expected.has_value(), r.expected.has_value()) << "point " << r.index;
    if (!r.expected) return;
    const SeriesExpectation &a = *kept.expected, &b = *r.expected;
    EXPECT_EQ(a.trials, b.trials) << "point " << r.index;
    ASSERT_EQ(a.counts.has_value(), b.counts.has_value()) << "point " << r.index;
    if (b.counts) expectSameCounts(*a.counts, *b.counts, r.index);
    EXPECT_TRUE(sameBits(a.faultProbability, b.faultProbability)) << "point " << r.index;
    EXPECT_EQ(a.canFail, b.canFail) << "point " << r.index;
    EXPECT_EQ(a.openSequence, b.openSequence) << "point " << r.index;
}

struct KeptCase {
    const char* name;
    Scenario base;
    std::vector<VariedInput> vary;
    ShareMethod method;
    // Each point: F failed; no exact counts as a fault is possible (c) or as a hit-time
    // sequence stays open beyond the bound (o); '.' whole.
    const char* kinds;
    std::int32_t trials = 300;
};

}  // namespace

// Speed 0 faults in its first trial; speed -3755 with battery range 5 may divide by zero, so
// its exact counts are empty (and by both its trials fault); 1001 battery missiles are
// refused (one message for both points).
TEST(StudyPointsKept, EachPointComesBackAsItsResult) {
    const Scenario faulting = scenario(-3755, 10, 2, 0, 10, 3, 5);
    const KeptCase cases[] = {
        {"both", faulting, {{0, {-3755, 0, 200}}, {6, {5, 1400}}}, ShareMethod::Both, "F.FF.."},
        {"exact", faulting, {{0, {-3755, 0, 200}}, {6, {5, 1400}}}, ShareMethod::Exact, "c.FF.."},
        {"trials", faulting, {{0, {-3755, 0, 200}}, {6, {5, 1400}}}, ShareMethod::Trials, "F.FF.."},
        {"refused", kInitial, {{5, {3, 1001, 1001}}}, ShareMethod::Both, ".FF"},
        {"open beyond the bound", scenario(200, 2, 3, 500, 10, 3, 2000), {{6, {2000, 1400}}}, ShareMethod::Exact, "o.",
         100000},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        Study study;
        study.base = c.base;
        study.vary = c.vary;
        study.trials = c.trials;
        study.seed = 8;
        study.method = c.method;
        StudyPoints kept(study);
        StudyOptions o;
        o.pointDone = [&kept](const PointResult& p) { kept.add(p); };
        const StudyRun run = runStudy(study, o);
        kept.close();
        ASSERT_TRUE(run.complete());
        ASSERT_EQ(kept.size(), run.points.size());
        EXPECT_TRUE(kept.complete());
        std::string kinds;
        for (std::size_t n = 0; n < kept.size(); ++n) {
            ASSERT_EQ(kept.indexAt(n), n);
            const PointResult p = kept.at(n);
            expectSamePoint(p, run.points[n]);
            EXPECT_EQ(studyCsvRow(study, p), studyCsvRow(study, run.points[n]));
            kinds += p.failed ? 'F' : p.expected && !p.expected->counts ? (p.expected->canFail ? 'c' : 'o') : '.';
        }
        EXPECT_EQ(kinds, c.kinds);
        const PointList<PointResult> list = pointList(kept);
        ASSERT_EQ(list.size(), kept.size());
        std::size_t n = 0;
        for (const PointResult& p : list) EXPECT_EQ(p.index, n++);
    }
}

// Points come in any order and a stopped study lacks some: the list is the finished ones in
// index order; a point added again replaces itself.
TEST(StudyPointsKept, AStoppedStudyListsItsFinishedPointsInOrder) {
    Study study;
    study.vary = {{0, {1, 2, 3, 4, 5, 6}}};
    study.trials = 100;
    StudyPoints kept(study);
    EXPECT_TRUE(kept.empty());
    for (std::size_t i : {5, 1, 3, 1}) {
        PointResult p;
        p.index = i;
        p.tally.bothDestroyed = static_cast<std::int32_t>(10 * i);
        kept.add(p);
    }
    kept.close();
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_FALSE(kept.complete());
    EXPECT_TRUE(kept.has(3));
    EXPECT_FALSE(kept.has(2));
    EXPECT_FALSE(kept.has(6));
    EXPECT_EQ(kept.indexAt(0), 1u);
    EXPECT_EQ(kept.indexAt(1), 3u);
    EXPECT_EQ(kept.indexAt(2), 5u);
    EXPECT_EQ(kept.at(5).tally.bothDestroyed, 50);
    EXPECT_FALSE(kept.at(5).expected);
    EXPECT_EQ(pointList(kept)[1].tally.bothDestroyed, 30);
    PointResult beyond;
    beyond.index = 6;
    EXPECT_THROW(kept.add(beyond), std::out_of_range);
    EXPECT_TRUE(StudyPoints().empty());
}
