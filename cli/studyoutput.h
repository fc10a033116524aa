// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch program's study output in its three formats, piece by piece, so that points
// can be written as they finish: a head, one piece per point, a tail.

#include <optional>
#include <string>

#include "report/goaltext.h"
#include "study/study.h"

namespace airduel {

enum class StudyFormat { Text, Csv, Json };

// A goal's summary as the JSON output's "goalSummary" member: the expression, where it is
// met, the smallest and largest such value, the best share and the answer in a sentence.
std::string goalSummaryJson(const Study& study, const Goal& goal, const GoalSummary& summary);

class StudyWriter {
public:
    // With a goal every point says whether it meets it, and the tail sums up where it does.
    StudyWriter(const Study& study, StudyFormat format, std::string decimal, std::optional<Goal> goal = std::nullopt)
        : study_(study), format_(format), decimal_(std::move(decimal)) {
        if (goal) tracker_.emplace(study_, *goal);
    }

    std::string head() const;
    std::string point(const PointResult& p);
    // `stopped`: the study was stopped before all its points ran (JSON says so).
    std::string tail(bool stopped) const;

private:
    const Study& study_;
    StudyFormat format_;
    std::string decimal_;
    bool first_ = true;
    std::optional<GoalTracker> tracker_;
};

}  // namespace airduel
