// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A study's points as CSV: a header row, then one row per point with its varied values,
// the four counts, percentages and 95 % interval bounds, the same for the trials counted
// nowhere and the four sums, the exact columns, and the error of a failed point.
// The batch program and the window's export write the same rows, so shards and exports
// can be merged by concatenating rows.

#include <optional>
#include <string>

#include "study/study.h"

namespace airduel {

// RFC 4180: a field with a comma, a quote or a line break is quoted, quotes doubled.
std::string csvField(const std::string& text);

// The message of a failed point as the error box shows it.
std::string pointError(const PointResult& point);

// Both end in a line break; with a goal, a column says whether the point meets it.
std::string studyCsvHeader(const Study& study, bool goal = false);
std::string studyCsvRow(const Study& study, const PointResult& point, std::optional<bool> goal = std::nullopt);

}  // namespace airduel
