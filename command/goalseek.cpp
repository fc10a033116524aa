// SPDX-License-Identifier: GPL-3.0-or-later
#include "goalseek.h"

#include <stdexcept>

namespace airduel {

// Feeds a whole study with exact shares, point by point, through a goal tracker, then takes the
// summary once the study has ended. A trials-only study is refused before any work.
GoalAnswer seekGoal(const GoalRequest& request, const Control& control, const std::function<bool()>& keepGoing) {
    if (request.study.method == ShareMethod::Trials)
        throw std::invalid_argument("a goal needs the exact or both method");
    GoalAnswer answer;
    GoalTracker tracker(request.study, request.goal);
    bool gap = false;  // after a stop, points beyond a missing one are not the study's order
    std::size_t next = 0;
    StudyCallbacks callbacks;
    callbacks.point = [&](const PointResult& p) {
        // With indices 0, 1, 3 the jump at 3 sets gap, and neither 3 nor later points reach the
        // tracker.
        gap = gap || p.index != next;
        next = p.index + 1;
        if (gap) return;
        answer.met.push_back(tracker.add(p));
        if (request.keepPoints) answer.points.push_back(p);
    };
    callbacks.keepGoing = keepGoing;
    answer.run = studyCommand(StudyRequest{request.study}, control, callbacks);
    answer.summary = tracker.summary();
    return answer;
}

}  // namespace airduel
