// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command's exact figures worked out off the window thread, so that a slow input never
// freezes the window: each job starts from a copy of the state, a newer job tells the one
// before it to stop and drops its result, and the figures come back on the window's thread.

#include <QObject>

#include <chrono>
#include <cstdint>
#include <span>

#include "backgroundjob.h"
#include "exactfigures.h"
#include "sim/engagement.h"
#include "sim/scenario.h"

namespace airduel {

class ExactWorker : public QObject {
    Q_OBJECT

public:
    explicit ExactWorker(QObject* parent = nullptr);
    ~ExactWorker() override;  // stops every job and waits for it

    // Starts working out the command of `sizes` from a copy of `start`; `tag` comes back
    // with the figures. A job still running is told to stop, and its figures never come.
    void start(const Scenario& s, const EngagementState& start, std::span<const std::int32_t> sizes, int tag);
    // Waits up to `most` for the latest job; its figures are handed over (ready) before this
    // returns true.
    bool waitFor(std::chrono::milliseconds most);
    // Tells the latest job to stop; its figures never come.
    void cancel();
    bool busy() const { return job_->running(); }

signals:
    void ready(int tag, const ExactCommand& figures);

private:
    BackgroundJob* job_;
};

}  // namespace airduel
