// SPDX-License-Identifier: GPL-3.0-or-later
#include "goaltext.h"

#include "expectedtext.h"
#include "launchplantext.h"
#include "language/language.h"
#include "realtext.h"

namespace airduel {

namespace {

// Turns a goal and the summary of its points into text. The answer takes one of three paths: some
// point met the goal, no point had an exact share, or the best share fell short. Each path inserts
// the same caption, and only the last can gain a second sentence from the launch plan. Runs of
// values are joined with commas, a run of one value as a single number: (2,2) and (5,9) give "2,
// 5…9".
std::string valuesText(const ValueRuns& runs) {
    std::string text;
    for (const auto& [from, to] : runs) {
        if (!text.empty()) text += ", ";
        text += std::to_string(from);
        if (to != from) text += "…" + std::to_string(to);
    }
    return text;
}

}  // namespace

// Built from the measure's id and a dot decimal whatever the language, the form parseGoal expects.
std::string goalExpression(const Goal& goal) {
    return std::string(measureText(goal.measure).id) + (goal.atLeast ? ">=" : "<=") + realText(goal.percent);
}

std::string goalCaption(const Goal& goal) {
    return substitute(translated("%1 %2 %3 %%"), {measureCaption(goal.measure), goal.atLeast ? "≥" : "≤", realText(goal.percent)});
}

std::string goalSentence(const Study& study, const Goal& goal, const GoalSummary& s, const std::string& decimal) {
    const std::string caption = goalCaption(goal);
    const auto share = [&](double p) { return fixedText(p, 3, decimal) + " %"; };
    if (s.metPoints > 0) {
        // With one input, `smallest` and `largest` are read unchecked, so the summary must hold
        // both once a point is met. With two, only the counts are shown.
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
    // The two indices differ only when the run spans several points; a lone best point shows no
    // plateau to explain.
    if (s.bestRunEnd != s.bestIndex) {
        // The same share over a run of values: the plan at its far end shows what does not fit.
        try {
            // The right side is complete before anything is appended, so if the scenario or
            // schedule throws, the sentence stays whole without the plan.
            sentence += ". " + launchPlanLine(launchSchedule(study.pointScenario(s.bestRunEnd), EngagementState{}), decimal);
        } catch (const std::exception&) {
        }
    }
    return sentence;
}

}  // namespace airduel
