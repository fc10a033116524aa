// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A parameter study as a command: its points run on worker threads and come back to the
// calling thread in index order, as the batch program writes them, the Python module
// gathers them and the study window keeps them.

#include <cstddef>
#include <functional>

#include "control.h"
#include "study/study.h"
#include "study/studyrun.h"

namespace airduel {

struct StudyRequest {
    Study study;
    // Only the points with index % shardCount == shardIndex run.
    std::size_t shardIndex = 0;
    std::size_t shardCount = 1;
};

struct StudyCallbacks {
    // Each finished point, on the calling thread, in index order. After a stop the points
    // that finished beyond the first missing one follow, in index order too.
    std::function<void(const PointResult&)> point;
    // On the calling thread at least every 20 ms while the points run; false asks for a
    // stop (the batch program looks at its signals and its output here).
    std::function<bool()> keepGoing;
};

// Runs the request (validate() first: a StudyError for a study that cannot run). Progress
// counts finished points of the shard. A failure outside a point (a thread's, a callback's)
// stops the others and is rethrown here once they have ended.
StudyRun studyCommand(const StudyRequest& request, const Control& control, const StudyCallbacks& callbacks);

}  // namespace airduel
