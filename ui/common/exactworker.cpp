// SPDX-License-Identifier: GPL-3.0-or-later
#include "exactworker.h"

#include <vector>

namespace airduel {

// Runs exactFigures on a BackgroundJob and emits ready with the caller's tag when the job hands
// its result back. The single job_, a child of this worker, serves every start, wait and cancel.
ExactWorker::ExactWorker(QObject* parent) : QObject(parent), job_(new BackgroundJob(this)) {}

ExactWorker::~ExactWorker() = default;

void ExactWorker::start(const Scenario& s, const EngagementState& start, std::span<const std::int32_t> sizes, int tag) {
    // The span only views the caller's storage, so the job gets its own copy of the sizes.
    std::vector<std::int32_t> series(sizes.begin(), sizes.end());
    job_->start([s, start, series = std::move(series)](std::stop_token stop, JobProgress&) {
                    return exactFigures(s, start, series, stop);
                },
                [this, tag](ExactCommand figures) {
                    emit ready(tag, figures);
                });
}

bool ExactWorker::waitFor(std::chrono::milliseconds most) { return job_->waitFor(most); }

void ExactWorker::cancel() { job_->drop(); }

}  // namespace airduel
