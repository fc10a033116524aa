// SPDX-License-Identifier: GPL-3.0-or-later
#include "studycommand.h"

#include <semaphore.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>

#include "checkedoutput.h"
#include "language/language.h"
#include "measures/goal.h"
#include "measures/methods.h"
#include "report/errortext.h"
#include "report/reportlines.h"
#include "scenariotext/intconv.h"
#include "scenariotext/quotedtext.h"
#include "sim/random.h"
#include "study/study.h"
#include "study/studyrun.h"
#include "command/study.h"
#include "studyoutput.h"

namespace airduel {

namespace {

volatile std::sig_atomic_t gSignal = 0;
sem_t gSignalSeen;  // posted by the handler, so that a thread of ours wakes at once

// The first signal asks for a stop; a second one ends the process at once, whatever the
// writer is blocked on, with the status a shell gives a program the signal ended.
extern "C" void onStopSignal(int sig) {
    if (gSignal != 0) ::_exit(128 + sig);
    gSignal = sig;
    ::sem_post(&gSignalSeen);
}

// Ctrl+C (and a job scheduler's SIGTERM) ask the study to stop; the old handlers come back
// when the run ends. A write blocked on a full pipe goes on after the signal (SA_RESTART):
// the stop must still print every finished point. A thread of its own passes the stop on
// to the workers the moment the signal comes, so that they stop even while the writer
// waits for the reader.
class StopSignals {
public:
    explicit StopSignals(std::stop_source stop) {
        gSignal = 0;
        ::sem_init(&gSignalSeen, 0, 0);
        try {
            watcher_ = std::thread([stop]() mutable {
                while (::sem_wait(&gSignalSeen) != 0 && errno == EINTR) {
                }
                if (gSignal != 0) stop.request_stop();
            });
        } catch (const std::system_error&) {
            // No thread to be had: the writer's loop sees the signal, a little later.
        }
        struct sigaction sa {};
        sa.sa_handler = onStopSignal;
        sa.sa_flags = SA_RESTART;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &oldInt_);
        sigaction(SIGTERM, &sa, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
        if (watcher_.joinable()) {
            ::sem_post(&gSignalSeen);
            watcher_.join();
        }
        ::sem_destroy(&gSignalSeen);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    std::thread watcher_;
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

std::pair<std::size_t, std::size_t> parseShard(const std::string& text) {
    const std::size_t slash = text.find('/');
    std::size_t k = 0, m = 0;
    auto whole = [](std::string_view part, std::size_t& v) {
        const char* end = part.data() + part.size();
        const auto r = std::from_chars(part.data(), end, v);
        return !part.empty() && r.ec == std::errc() && r.ptr == end;
    };
    if (slash == std::string::npos || !whole(std::string_view(text).substr(0, slash), k) ||
        !whole(std::string_view(text).substr(slash + 1), m) || m == 0 || k >= m)
        throw CLI::ValidationError("--shard", "K/M with 0 <= K < M expected, got '" + quotedText(text) + "'");
    return {k, m};
}

// "\r37 of 101" kept on one line of the terminal, at most ten times a second.
class ProgressLine {
public:
    ProgressLine() : shown_(::isatty(STDERR_FILENO) == 1) {}
    void update(std::size_t done, std::size_t total, bool force = false) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        std::fprintf(stderr, "\r%s",
                     substitute(translated("Исследование, готово точек: %1 из %2"),
                                {std::to_string(done), std::to_string(total)})
                         .c_str());
        std::fflush(stderr);
    }
    void clear() {
        if (shown_) std::fprintf(stderr, "\r\033[K");
    }
    // Rows printed on the same terminal must not run into the progress line.
    void makeRoom() {
        if (shown_ && sharesTerminal_) {
            clear();
            last_ = {};
        }
    }

private:
    bool shown_;
    bool sharesTerminal_ = ::isatty(STDOUT_FILENO) == 1;
    std::chrono::steady_clock::time_point last_{};
};

// The study's varied inputs from the --vary texts, checked.
Study variedStudy(const StudyArgs& args) {
    Study study;
    try {
        for (const std::string& text : args.vary) study.vary.push_back(parseVary(text));
        validate(study);
    } catch (const StudyError& e) {
        throw CLI::ValidationError("--vary", e.what());
    }
    return study;
}

}  // namespace

std::function<std::string(const std::string&)> wholeInRange(std::uint64_t low, std::uint64_t high) {
    return [low, high](const std::string& text) -> std::string {
        const std::optional<std::uint64_t> n = parseUnsigned64(text);
        if (!n) return "not a number: '" + quotedText(text) + "'";
        if (*n < low || *n > high)
            return "not in range " + std::to_string(low) + " to " + std::to_string(high) + ": '" + quotedText(text) + "'";
        return "";
    };
}

void addStudyOptions(CLI::App& app, StudyArgs& args) {
    app.add_option("--vary", args.vary, "study: vary FIELD (name or 1-7) over FROM:TO[:STEP] or V1,V2,...; twice for a map")
        ->allow_extra_args(false)
        ->type_size(1);
    app.add_option("--shard", args.shard, "study: run only the points with index % M == K");
    app.add_option("--threads", args.threads, "study, tornado and Sobol: threads to use (default: all cores)")->check(wholeInRange(1, 4096));
    app.add_option("--goal", args.goal,
                   "study: where MEASURE's exact share meets MEASURE>=P or MEASURE<=P (P in percent; needs --method "
                   "exact or both)");
}

ShareMethod chosenMethod(const CLI::App& app) {
    if (app.count("--method") == 0) return kMethodTable.front().method;
    return methodNamed(app.get_option("--method")->as<std::string>()).value_or(kMethodTable.front().method);
}

void checkStudyUsage(const CLI::App& app, const StudyArgs& args) {
    if (!args.requested()) {
        for (const char* name : {"--shard", "--threads", "--goal"}) {
            if (app.count(name) > 0) throw CLI::ValidationError(name, "only with --vary");
        }
        return;
    }
    if (args.vary.size() > 2) throw CLI::ValidationError("--vary", "at most two inputs can be varied");
    if (app.count("--trials") > 0 && app.get_option("--trials")->as<std::string>().find(',') != std::string::npos)
        throw CLI::ValidationError("--trials", "takes one number in a study");
    variedStudy(args);  // a bad --vary is a usage error before any input is read
    if (app.count("--trace") > 0) throw CLI::ValidationError("--trace", "not in a study");
    if (app.count("--stream") > 0) throw CLI::ValidationError("--stream", "not in a study: point i draws from stream i");
    if (app.count("--goal") > 0) {
        try {
            parseGoal(args.goal);
        } catch (const std::invalid_argument& e) {
            throw CLI::ValidationError("--goal", e.what());
        }
        if (chosenMethod(app) == ShareMethod::Trials)
            throw CLI::ValidationError("--goal", std::string("needs --method ") + methodName(ShareMethod::Exact) + " or " +
                                                     methodName(ShareMethod::Both));
    }
    if (app.count("--shard") > 0) {
        parseShard(args.shard);
        // Every shard must draw from the same streams, or the merged rows would not be one study.
        const bool exact = chosenMethod(app) == ShareMethod::Exact;
        if (app.count("--seed") == 0 && !exact) throw CLI::ValidationError("--shard", "needs --seed, the same for every shard");
    }
}

int runStudyCommand(const StudyArgs& args, const Scenario& base, const std::vector<std::int32_t>& trials,
                    std::optional<std::uint64_t> seed, const std::string& format, ShareMethod method) {
    Study study = variedStudy(args);
    study.base = base;
    if (!trials.empty()) study.trials = trials.front();
    study.method = method;
    study.seed = seed ? *seed : method == ShareMethod::Exact ? 0 : clockSeed();
    StudyRequest request{study};
    if (!args.shard.empty()) std::tie(request.shardIndex, request.shardCount) = parseShard(args.shard);
    Control control;
    control.threads = args.threads;
    std::stop_source stop;
    control.stop = stop.get_token();

    const StopSignals signals(stop);
    CheckedOutput out(stdout, translated("в стандартный вывод"));
    StudyWriter writer(study, format == "csv" ? StudyFormat::Csv : format == "json" ? StudyFormat::Json : StudyFormat::Text,
                       localeDecimalSymbol(), args.goal.empty() ? std::nullopt : std::optional<Goal>(parseGoal(args.goal)));
    out.write(writer.head());
    ProgressLine progress;
    const std::size_t total = shardSize(study.pointCount(), request.shardIndex, request.shardCount);
    std::size_t written = 0;
    StudyCallbacks callbacks;
    callbacks.point = [&](const PointResult& p) {
        progress.makeRoom();
        out.write(writer.point(p));
        ++written;
    };
    callbacks.keepGoing = [&] {
        out.finish();  // rows reach a file or pipe as they are ready
        progress.update(written, total);
        return gSignal == 0 && out.ok();
    };
    const StudyRun run = studyCommand(request, control, callbacks);
    const bool stopped = !run.complete();
    out.write(writer.tail(stopped));
    out.finish();
    progress.clear();
    if (!out.ok()) {
        std::fprintf(stderr, "%s\n", out.error()->c_str());
        return 1;
    }
    if (stopped) {
        std::fprintf(stderr, "%s\n",
                     errorBoxText(substitute(translated("Исследование прервано, готово точек: %1 из %2"),
                                             {std::to_string(run.done), std::to_string(run.total)}))
                         .c_str());
        return 128 + (gSignal != 0 ? static_cast<int>(gSignal) : SIGINT);
    }
    return 0;
}

}  // namespace airduel
