// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A study's points as the windows save them: the batch program's rows (with the goal column
// when a goal is given), each followed by base<Field> columns of the study's scenario and its
// seed, so that a saved table says what it came from.

#include <string>
#include <vector>

#include "report/goal.h"
#include "study/study.h"

namespace airduel {

std::string studyCsvWithInputs(const Study& study, const std::vector<PointResult>& points, const Goal* goal = nullptr);

}  // namespace airduel
