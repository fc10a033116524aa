// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A study's points as CSV: a header row, then one row per point with its varied values,
// the four counts, percentages and 95 % interval bounds, and the error of a failed point.
// The batch program and the window's export write the same rows, so shards and exports
// can be merged by concatenating rows.

#include <string>

#include "study/study.h"

namespace airduel {

// The message of a failed point as the error box shows it.
std::string pointError(const PointResult& point);

std::string studyCsvHeader(const Study& study);  // ends in a line break
std::string studyCsvRow(const Study& study, const PointResult& point);  // ends in a line break

}  // namespace airduel
