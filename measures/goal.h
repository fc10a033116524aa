// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Goal seek: which values of the varied inputs bring a measure's exact expected share to a
// target ("aircraftDestroyed>=90"). A point meets the goal when its one series' exact share
// meets it; a point whose series can fault has no share and does not meet it. The summary
// is built from the points in index order, as the batch program writes them. Its words
// are report/goaltext.h's.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "measures/measures.h"
#include "study/study.h"

namespace airduel {

struct Goal {
    Measure measure = Measure::AircraftDestroyed;
    bool atLeast = true;  // >=; else <=
    double percent = 0;

    bool met(std::optional<double> share) const { return share && (atLeast ? *share >= percent : *share <= percent); }
};

// "MEASURE>=P" or "MEASURE<=P", P in percent with a dot for decimals; throws
// std::invalid_argument naming what is wrong.
Goal parseGoal(std::string_view text);
// The measure's exact expected share of a point in percent; empty where there is none.
std::optional<double> exactMeasurePercent(const Study& study, const PointResult& point, Measure m);
// The same for a point of one series of `trials` (study/studyrun.h exactPoint).
std::optional<double> exactMeasurePercent(std::int32_t trials, const PointResult& point, Measure m);

// Closed runs of values, in study order.
using ValueRuns = std::vector<std::pair<std::int32_t, std::int32_t>>;

struct GoalSummary {
    // One varied input: the runs where the goal holds. Two: per value of the first input
    // (`byFirst[i].first`), the runs of the second.
    ValueRuns met;
    std::vector<std::pair<std::int32_t, ValueRuns>> byFirst;
    std::optional<std::int32_t> smallest, largest;  // of the met values (first input)
    std::size_t metPoints = 0, points = 0;
    // Where the measure is highest (>=) or lowest (<=): the point's values and share, and
    // for one input the run around it where the share is the same to the bit.
    std::vector<std::int32_t> bestValues;
    std::optional<double> bestPercent;
    std::pair<std::int32_t, std::int32_t> bestRun{0, 0};
    std::size_t bestIndex = 0, bestRunEnd = 0;  // the points where the best run starts and ends
};

class GoalTracker {
public:
    GoalTracker(const Study& study, Goal goal) : study_(study), goal_(goal) {}
    // Points in index order; returns whether the point meets the goal.
    bool add(const PointResult& point);
    const GoalSummary& summary() const { return summary_; }
    const Goal& goal() const { return goal_; }

private:
    const Study& study_;
    Goal goal_;
    GoalSummary summary_;
    std::optional<std::int32_t> lastFirst_;
    bool lastMet_ = false;
    std::optional<double> lastShare_;  // the previous point's share, for the best run
    bool bestRunOpen_ = false;
};

}  // namespace airduel
