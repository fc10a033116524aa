// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Goal seek: which values of the varied inputs bring a measure's exact expected share to a
// target ("aircraftDestroyed>=90"). A point meets the goal when its one series' exact share
// meets it; a point whose series can fault has no share and does not meet it. The summary
// is built from the points in index order, as the batch program writes them.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "measures.h"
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
// As the user would type it: "aircraftDestroyed>=90".
std::string goalExpression(const Goal& goal);
// «Самолёт поражён ≥ 90 %», in the current language.
std::string goalCaption(const Goal& goal);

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

// The answer in a sentence of the current language, numbers with `decimal`:
// «Цель «Самолёт поражён ≥ 90 %» не достигается: наибольшая доля 86.519 % при 2…1000».
// Where the best share holds over a run of values, the launch plan at its end says why it
// stops changing («ЗРУ успевает выпустить 2 ракеты из 1000 …»).
std::string goalSentence(const Study& study, const Goal& goal, const GoalSummary& summary, const std::string& decimal);

}  // namespace airduel
