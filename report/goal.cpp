// SPDX-License-Identifier: GPL-3.0-or-later
#include "goal.h"

#include <charconv>
#include <cmath>

#include "expectedtext.h"
#include "launchplantext.h"
#include "language/language.h"
#include "realtext.h"

namespace airduel {

namespace {

// Runs {3, 5} and {8, 8} give "3…5, 8".
std::string valuesText(const ValueRuns& runs) {
    std::string text;
    for (const auto& [from, to] : runs) {
        if (!text.empty()) text += ", ";
        text += std::to_string(from);
        if (to != from) text += "…" + std::to_string(to);
    }
    return text;
}

// Lengthens the last run or starts a new one. The caller decides whether the value continues it,
// because neighbours in a study need not differ by one.
void extend(ValueRuns& runs, std::int32_t value, bool continues) {
    if (continues && !runs.empty()) {
        runs.back().second = value;
    } else {
        runs.push_back({value, value});
    }
}

}  // namespace

Goal parseGoal(std::string_view text) {
    // The name ends at the first '<' or '>', and '=' must follow directly. In "NAME>=12.5" the
    // sign is at 4, so the number starts at 6. The length test comes before text[at + 1] is read.
    const std::size_t at = text.find_first_of("<>");
    if (at == std::string_view::npos || at + 1 >= text.size() || text[at + 1] != '=')
        throw std::invalid_argument(substitute(translated("цель «%1» не в виде ПОКАЗАТЕЛЬ>=P или ПОКАЗАТЕЛЬ<=P"), {text}));
    Goal goal;
    const std::string_view name = text.substr(0, at);
    const auto measure = measureNamed(name);
    if (!measure) throw std::invalid_argument(substitute(translated("нет показателя «%1»"), {name}));
    goal.measure = *measure;
    goal.atLeast = text[at] == '>';
    const std::string_view number = text.substr(at + 2);
    double p = 0;
    // from_chars ignores the locale, so the decimal symbol is always a point. The fixed format
    // stops at an exponent: "1e2" leaves "e2" unread and is refused by the end check below.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), p, std::chars_format::fixed);
    // The range test is negated so that "nan", which from_chars accepts, is refused as well.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || !(p >= 0 && p <= 100))
        throw std::invalid_argument(substitute(translated("доля «%1» не число процентов от 0 до 100"), {number}));
    goal.percent = p;
    return goal;
}

// Writes the same form parseGoal reads, with the percent in realText's exact form rather than
// rounded.
std::string goalExpression(const Goal& goal) {
    return std::string(measureText(goal.measure).id) + (goal.atLeast ? ">=" : "<=") + realText(goal.percent);
}

std::string goalCaption(const Goal& goal) {
    return substitute(translated("%1 %2 %3 %%"), {measureCaption(goal.measure), goal.atLeast ? "≥" : "≤", realText(goal.percent)});
}

// Empty for a failed point and for one without exact counts, so callers can tell "unknown" from a
// share of 0 %.
std::optional<double> exactMeasurePercent(std::int32_t trials, const PointResult& point, Measure m) {
    if (point.failed || !point.expected || !point.expected->counts) return std::nullopt;
    return static_cast<double>(expectedPercent(measureExpected(m, *point.expected->counts), trials));
}

std::optional<double> exactMeasurePercent(const Study& study, const PointResult& point, Measure m) {
    return exactMeasurePercent(study.trials, point, m);
}

// Points must arrive in study order, since runs are joined by comparing each point with the one
// before it, kept in lastMet_ and lastFirst_. With two varied values, the runs of the second are
// kept separately for each first value.
bool GoalTracker::add(const PointResult& point) {
    const std::optional<double> share = exactMeasurePercent(study_, point, goal_.measure);
    const bool met = goal_.met(share);
    const std::vector<std::int32_t> values = study_.pointValues(point.index);
    GoalSummary& s = summary_;
    ++s.points;
    // A run goes on only from the point just before in study order.
    const bool newFirst = values.size() == 2 && values[0] != lastFirst_;
    if (newFirst) s.byFirst.push_back({values[0], {}});
    ValueRuns& runs = values.size() == 2 ? s.byFirst.back().second : s.met;
    if (met) {
        ++s.metPoints;
        // Values 3 and 4 met, 5 not, 6 met give the runs {3, 4} and {6, 6}. A new first value also
        // breaks the run, even if the point before met the goal.
        extend(runs, values.back(), !newFirst && lastMet_);
        if (!s.smallest || values[0] < *s.smallest) s.smallest = values[0];
        if (!s.largest || values[0] > *s.largest) s.largest = values[0];
    }
    lastMet_ = met;
    lastFirst_ = values[0];

    // Shares within a billionth of a point are one share, whatever their last bits: the
    // first of them stays the best, and a run of them goes on.
    constexpr double kSameShare = 1e-9;
    // Best means largest for a ">=" goal and smallest for "<=". Points without a share never
    // compete.
    const bool better = share && (!s.bestPercent || (goal_.atLeast ? *share > *s.bestPercent + kSameShare
                                                                   : *share < *s.bestPercent - kSameShare));
    if (better) {
        s.bestPercent = share;
        s.bestValues = values;
        s.bestRun = {values.back(), values.back()};
        s.bestIndex = s.bestRunEnd = point.index;
        // Each new best opens a run of equal shares, which the following points lengthen until one
        // differs or has no share. After that it stays closed: with shares 40, 40, 30, 40 the run
        // covers only the first two. Comparing with the first share, not the previous one, keeps
        // slow drift out of the run.
        bestRunOpen_ = true;
    } else if (bestRunOpen_ && values.size() == 1 && share && std::abs(*share - *s.bestPercent) <= kSameShare) {
        s.bestRun.second = values.back();
        s.bestRunEnd = point.index;
    } else {
        bestRunOpen_ = false;
    }
    return met;
}

std::string goalSentence(const Study& study, const Goal& goal, const GoalSummary& s, const std::string& decimal) {
    const std::string caption = goalCaption(goal);
    const auto share = [&](double p) { return fixedText(p, 3, decimal) + " %"; };
    if (s.metPoints > 0) {
        // With one varied value the runs are in s.met and can be listed. With two they are in
        // byFirst, so the sentence gives the number of points instead.
        if (study.vary.size() == 1)
            return substitute(translated("Цель «%1» достигается при %2; наименьшее значение %3, наибольшее %4"),
                              {caption, valuesText(s.met), std::to_string(*s.smallest), std::to_string(*s.largest)});
        return substitute(translated("Цель «%1» достигается в %2 точках из %3"),
                          {caption, std::to_string(s.metPoints), std::to_string(s.points)});
    }
    if (!s.bestPercent)
        return substitute(translated("Цель «%1» не достигается: точных долей нет (серии могут завершиться ошибкой)"), {caption});
    std::string where;
    if (study.vary.size() == 1) {
        where = valuesText({s.bestRun});
    } else {
        where = std::to_string(s.bestValues[0]) + ", " + std::to_string(s.bestValues[1]);
    }
    std::string sentence = substitute(goal.atLeast ? translated("Цель «%1» не достигается: наибольшая доля %2 при %3")
                                                   : translated("Цель «%1» не достигается: наименьшая доля %2 при %3"),
                                      {caption, share(*s.bestPercent), where});
    if (s.bestRunEnd != s.bestIndex) {
        // The same share over a run of values: the plan at its far end shows what does not fit.
        try {
            // The whole addition is built before it is appended, so if the schedule or its text
            // throws, the sentence stays complete without the plan.
            sentence += ". " + launchPlanLine(launchSchedule(study.pointScenario(s.bestRunEnd), EngagementState{}), decimal);
        } catch (const std::exception&) {
        }
    }
    return sentence;
}

}  // namespace airduel
