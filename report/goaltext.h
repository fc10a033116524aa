// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A goal and its answer in words: as typed, as a caption, and the sentence that answers it.

#include <string>

#include "measures/goal.h"
#include "study/study.h"

namespace airduel {

// As the user would type it: "aircraftDestroyed>=90".
std::string goalExpression(const Goal& goal);
// «Самолёт поражён ≥ 90 %», in the current language.
std::string goalCaption(const Goal& goal);

// The answer in a sentence of the current language, numbers with `decimal`:
// «Цель «Самолёт поражён ≥ 90 %» не достигается: наибольшая доля 86.519 % при 2…1000».
// Where the best share holds over a run of values, the launch plan at its end says why it
// stops changing («ЗРУ успевает выпустить 2 ракеты из 1000 …»).
std::string goalSentence(const Study& study, const Goal& goal, const GoalSummary& summary, const std::string& decimal);

}  // namespace airduel
