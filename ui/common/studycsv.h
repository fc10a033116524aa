// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A study's points as the windows save them: the batch program's rows (with the goal column
// when a goal is given), each followed by base<Field> columns of the study's scenario and its
// seed, so that a saved table says what it came from.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "measures/goal.h"
#include "study/study.h"

namespace airduel {

std::string studyCsvWithInputs(const Study& study, const std::vector<PointResult>& points, const Goal* goal = nullptr);

// The same text in pieces (the header, then one row at a time) handed to `write`, for a study
// too large to hold its table whole: `point(n)` gives the n-th of `count` points.
void writeStudyCsvWithInputs(const Study& study, std::size_t count, const std::function<PointResult(std::size_t)>& point,
                             const std::function<void(std::string_view)>& write, const Goal* goal = nullptr);

}  // namespace airduel
