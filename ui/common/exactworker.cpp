// SPDX-License-Identifier: GPL-3.0-or-later
#include "exactworker.h"

#include <utility>

namespace airduel {

ExactWorker::ExactWorker(QObject* parent) : QObject(parent) {}

ExactWorker::~ExactWorker() {
    for (Running& r : running_) r.thread.request_stop();
    running_.clear();  // joins
}

void ExactWorker::start(const Scenario& s, const EngagementState& start, std::span<const std::int32_t> sizes, int tag) {
    cancel();
    // Threads whose jobs have ended are joined now; the others are left to see their stop.
    std::erase_if(running_, [](const Running& r) { return r.job->ended.load(); });
    auto job = std::make_shared<Job>();
    job->tag = tag;
    job_ = job;
    std::vector<std::int32_t> series(sizes.begin(), sizes.end());
    running_.push_back({job, std::jthread([this, job, s, start, series = std::move(series)](std::stop_token stop) {
                            ExactCommand figures = exactFigures(s, start, series, stop);
                            if (!stop.stop_requested()) {
                                {
                                    const std::lock_guard lock(job->mutex);
                                    job->figures = std::move(figures);
                                }
                                job->done.notify_all();
                                QMetaObject::invokeMethod(this, [this, job] { hand(job); }, Qt::QueuedConnection);
                            }
                            job->ended = true;
                        })});
}

bool ExactWorker::waitFor(std::chrono::milliseconds most) {
    const std::shared_ptr<Job> job = job_;
    if (!job) return false;
    {
        std::unique_lock lock(job->mutex);
        if (!job->done.wait_for(lock, most, [&] { return job->figures.has_value(); })) return false;
    }
    hand(job);
    return true;
}

void ExactWorker::cancel() {
    if (!job_) return;
    for (Running& r : running_)
        if (r.job == job_) r.thread.request_stop();
    job_.reset();
}

void ExactWorker::hand(const std::shared_ptr<Job>& job) {
    if (job != job_) return;  // dropped, or handed over already
    job_.reset();
    ExactCommand figures;
    {
        const std::lock_guard lock(job->mutex);
        figures = *job->figures;
    }
    emit ready(job->tag, figures);
}

}  // namespace airduel
