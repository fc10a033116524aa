// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyexact.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "exactfigures.h"
#include "report/outcomes.h"
#include "report/studytable.h"
#include "sim/floaterror.h"
#include "sim/scenario.h"

namespace airduel {

// Works out the exact figures of a study's points and turns them into CSV rows and tooltip lines.
// exactPoint makes one point from one scenario and keeps a refusal or fault as text in the point;
// runExactStudy spreads the indices over threads through a shared counter and returns the finished
// points in order. exactStudyCsv then joins them with the trials' points by index, as either list
// may have gaps. Wherever a point failed, share gives no value and the outputs show an empty
// column or a reason.
std::optional<double> ExactPoint::share(int group) const {
    if (failed()) return std::nullopt;
    return expectedShare(series, group);
}

ExactPoint exactPoint(const Study& study, std::size_t index) {
    ExactPoint p;
    p.index = index;
    p.series.trials = study.trials;
    try {
        const std::array<std::int32_t, 1> sizes{study.trials};
        p.series = expectCommand(study.pointScenario(index), EngagementState{}, sizes).series.at(0);
    } catch (const FloatError& e) {
        p.error = e.what();
    } catch (const ScenarioRefused& e) {
        p.error = e.what();
    }
    return p;
}

std::vector<ExactPoint> runExactStudy(const Study& study, std::stop_token stop, std::function<void()> pointDone,
                                      unsigned threads) {
    const std::size_t count = study.pointCount();
    std::vector<std::optional<ExactPoint>> results(count);
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::exception_ptr failure;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // Never more threads than points, yet at least one: 3 points on 8 cores take 3 threads, and an
    // empty study takes 1, which finds nothing to do.
    threads = static_cast<unsigned>(std::clamp<std::size_t>(count, 1, threads));
    auto work = [&] {
        try {
            for (std::size_t i; !stop.stop_requested() && (i = next++) < count;) {
                // No lock is needed here: the counter hands out each index once, so two threads
                // never write the same slot, and the vector keeps its size while they run.
                results[i] = exactPoint(study, i);
                if (pointDone) {
                    const std::lock_guard lock(mutex);
                    pointDone();
                }
            }
        } catch (...) {
            // Only the first exception is kept. Moving the counter to the end makes the other
            // threads leave at their next index.
            const std::lock_guard lock(mutex);
            if (!failure) failure = std::current_exception();
            next = count;
        }
    };
    {
        // The block's end joins the helper threads, so the code after it reads the failure and the
        // results without the lock.
        std::vector<std::jthread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
    }
    if (failure) std::rethrow_exception(failure);
    std::vector<ExactPoint> points;
    for (std::optional<ExactPoint>& p : results)
        if (p) points.push_back(std::move(*p));
    return points;
}

std::string exactStudyCsv(const Study& study, const std::vector<PointResult>& points,
                          const std::vector<ExactPoint>& exact) {
    std::string text = studyCsvHeader(study);
    text.pop_back();
    for (Outcome o : kReportOrder) text += std::string(",") + outcomeText(o).id + "Expected";
    text += ",noneExpected,faultProbability\n";
    std::vector<const PointResult*> trials(study.pointCount(), nullptr);
    for (const PointResult& p : points) trials.at(p.index) = &p;
    std::vector<const ExactPoint*> exacts(study.pointCount(), nullptr);
    for (const ExactPoint& p : exact) exacts.at(p.index) = &p;
    for (std::size_t i = 0; i < study.pointCount(); ++i) {
        if (!trials[i] && !exacts[i]) continue;
        std::string row;
        if (trials[i]) {
            row = studyCsvRow(study, *trials[i]);
            row.pop_back();
        } else {
            row = std::to_string(i);  // as a trials' row, their columns empty
            for (std::int32_t v : study.pointValues(i)) row += "," + std::to_string(v);
            // The commas after the trials keep this row level with those of studyCsvRow: 16 empty
            // columns, then the error's. A change of the trials' columns must change this number
            // too.
            row += "," + std::to_string(study.trials) + std::string(17, ',');
            if (!exacts[i]->error.empty()) row += '"' + exacts[i]->error + '"';
        }
        for (int g = 0; g < kExactGroups; ++g) {
            row += ',';
            if (exacts[i]) {
                if (const auto share = exacts[i]->share(g)) row += realText(*share);
            }
        }
        row += ',';
        // Written even when the shares are empty because the series can fail; only a point with an
        // error text goes without it.
        if (exacts[i] && exacts[i]->error.empty()) row += realText(static_cast<double>(exacts[i]->series.faultProbability));
        text += row + '\n';
    }
    return text;
}

QStringList exactPointLines(const ExactPoint& p, const QLocale& locale) {
    QStringList lines;
    if (!p.error.empty()) {
        lines << QStringLiteral("Точный расчет: ошибка: %1").arg(QString::fromStdString(p.error));
        return lines;
    }
    if (!p.series.counts) {
        lines << missingExactReason(p.series, locale);
        return lines;
    }
    lines << QStringLiteral("Точный расчет:");
    for (int g = 0; g < kExactGroups; ++g)
        lines << QStringLiteral("%1: %2").arg(groupCaption(g), shareText(*p.share(g), locale));
    return lines;
}

}  // namespace airduel
