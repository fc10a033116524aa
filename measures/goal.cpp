// SPDX-License-Identifier: GPL-3.0-or-later
#include "goal.h"

#include <charconv>
#include <cmath>

#include "language/language.h"
#include "scenariotext/quotedtext.h"

namespace airduel {

namespace {

// Turns a goal such as "aircraftDestroyed>=90" into a measure, a direction and a percentage, then
// folds a study's points into one summary. Each point's exact share is computed once and used
// twice: to decide whether the goal is met, which grows the runs of met values, and to track the
// best point with the run that ties it. The tracker remembers only the previous point, so points
// must arrive in study order.
void extend(ValueRuns& runs, std::int32_t value, bool continues) {
    if (continues && !runs.empty()) {
        runs.back().second = value;
    } else {
        runs.push_back({value, value});
    }
}

}  // namespace

Goal parseGoal(std::string_view text) {
    // The bounds test comes before text[at + 1] is read, so a text ending in "<" or ">" is refused
    // rather than read past its end.
    const std::size_t at = text.find_first_of("<>");
    if (at == std::string_view::npos || at + 1 >= text.size() || text[at + 1] != '=')
        throw std::invalid_argument(substitute(translated("цель «%1» не в виде ПОКАЗАТЕЛЬ>=P или ПОКАЗАТЕЛЬ<=P"), {quotedText(text)}));
    Goal goal;
    const std::string_view name = text.substr(0, at);
    const auto measure = measureNamed(name);
    if (!measure) throw std::invalid_argument(substitute(translated("нет показателя «%1»"), {quotedText(name)}));
    goal.measure = *measure;
    goal.atLeast = text[at] == '>';
    const std::string_view number = text.substr(at + 2);
    double p = 0;
    // Fixed format stops at an exponent, so "1e1" leaves characters over and is refused by the end
    // check. The negated range test also refuses a NaN, which compares false with both bounds.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), p, std::chars_format::fixed);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || !(p >= 0 && p <= 100))
        throw std::invalid_argument(substitute(translated("доля «%1» не число процентов от 0 до 100"), {quotedText(number)}));
    goal.percent = p;
    return goal;
}

std::optional<double> exactMeasurePercent(std::int32_t trials, const PointResult& point, Measure m) {
    if (point.failed || !point.expected || !point.expected->counts) return std::nullopt;
    return static_cast<double>(expectedPercent(measureExpected(m, *point.expected->counts), trials));
}

std::optional<double> exactMeasurePercent(const Study& study, const PointResult& point, Measure m) {
    return exactMeasurePercent(study.trials, point, m);
}

bool GoalTracker::add(const PointResult& point) {
    const std::optional<double> share = exactMeasurePercent(study_, point, goal_.measure);
    const bool met = goal_.met(share);
    // One or two values: back() is the input that runs are made of, and with two inputs values[0]
    // selects the group.
    const std::vector<std::int32_t> values = study_.pointValues(point.index);
    GoalSummary& s = summary_;
    ++s.points;
    // A run goes on only from the point just before in study order.
    const bool newFirst = values.size() == 2 && values[0] != lastFirst_;
    // The group is opened even if none of its points meets the goal, so its runs may stay empty.
    // lastFirst_ starts empty and so differs from the first value.
    if (newFirst) s.byFirst.push_back({values[0], {}});
    ValueRuns& runs = values.size() == 2 ? s.byFirst.back().second : s.met;
    if (met) {
        ++s.metPoints;
        // Met values 10, 15, 20 in succession become one run {10, 20}; a miss or a new first value
        // starts another.
        extend(runs, values.back(), !newFirst && lastMet_);
        if (!s.smallest || values[0] < *s.smallest) s.smallest = values[0];
        if (!s.largest || values[0] > *s.largest) s.largest = values[0];
    }
    lastMet_ = met;
    lastFirst_ = values[0];

    // Shares within a billionth of a point are one share, whatever their last bits: the
    // first of them stays the best, and a run of them goes on.
    constexpr double kSameShare = 1e-9;
    const bool better = share && (!s.bestPercent || (goal_.atLeast ? *share > *s.bestPercent + kSameShare
                                                                   : *share < *s.bestPercent - kSameShare));
    if (better) {
        s.bestPercent = share;
        s.bestValues = values;
        s.bestRun = {values.back(), values.back()};
        s.bestIndex = s.bestRunEnd = point.index;
        bestRunOpen_ = true;
    } else if (bestRunOpen_ && values.size() == 1 && share && std::abs(*share - *s.bestPercent) <= kSameShare) {
        // Ties are measured against the best share, not the previous one, so small differences
        // cannot add up along a run.
        s.bestRun.second = values.back();
        s.bestRunEnd = point.index;
    } else {
        // Once closed, the run reopens only at a strictly better point; a later equal share does
        // not join it.
        bestRunOpen_ = false;
    }
    return met;
}

}  // namespace airduel
