// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Goal seek as a command: every point of an exact study, in index order, through the goal's
// tracker. The batch program's --goal, the Python module's goal_seek() and the goal window
// answer with this; a window may thin the curve it draws, never the points it answers from.

#include <cstddef>
#include <optional>
#include <vector>

#include "control.h"
#include "measures/goal.h"
#include "study.h"

namespace airduel {

struct GoalRequest {
    Study study;  // the exact (or both) method: trials have no share to meet a goal with
    Goal goal;
    bool keepPoints = true;  // false: only the summary (and `met`)
};

struct GoalAnswer {
    GoalSummary summary;
    std::vector<PointResult> points;  // in index order, when kept
    std::vector<bool> met;            // per point handed on, whether it meets the goal
    StudyRun run;
    bool complete() const { return run.complete(); }
};

// Throws StudyError for a study that cannot run, or std::invalid_argument for the trials
// method. A stop leaves the answer incomplete (run.complete() false).
GoalAnswer seekGoal(const GoalRequest& request, const Control& control, const std::function<bool()>& keepGoing = {});

}  // namespace airduel
