// SPDX-License-Identifier: GPL-3.0-or-later
// The batch program's parameter study end to end: one process per run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "clirun.h"

namespace {

using namespace airduel::testing;
using nlohmann::json;

const char* const kOutcomes[4] = {"batteryDestroyedOnly", "aircraftDestroyedOnly", "bothDestroyed", "bothIntact"};

std::string joined(const json& inputs) {
    std::string text;
    for (const json& v : inputs) text += (text.empty() ? "" : ",") + std::to_string(v.get<long long>());
    return text;
}

struct PointCase {
    const char* name;
    const char* base;
    const char* vary;
    int failing;  // points that fail
};

// Each base with an input varied so that the points differ; "fault" and "refused" have
// a point that fails.
const PointCase kPointCases[] = {
    {"initial", "200,2,3,1000,10,3,1400", "batteryMissileRange=800:2000:400", 0},
    {"aircraftOutranges", "300,4,3,3000,4,3,2700", "aircraftMissileCount=1:4", 0},
    {"slowApproach", "1,3,50,1000,7,50,30000", "7=20000,30000", 0},
    {"fault", "200,2,3,1000,10,3,1400", "aircraftSpeed=-200,0,200", 1},
    {"refused", "200,2,3,1000,10,3,1400", "batteryMissileCount=3,1001,1000", 1},
};

class StudyPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(StudyPoint, EqualsTheSingleRunWithItsStream) {
    const PointCase& c = GetParam();
    const std::string common = " --trials 700 --seed 123456789 --format json";
    const CliRun study = cli(std::string("--inputs ") + c.base + " --vary " + c.vary + common);
    ASSERT_EQ(study.status, 0) << study.err;
    const json doc = json::parse(study.out);
    int failing = 0;
    for (const json& p : doc["points"]) {
        const std::string index = std::to_string(p["index"].get<int>());
        const CliRun single = cli("--inputs=" + joined(p["inputs"]) + common + " --stream " + index);
        if (p.contains("error")) {
            ++failing;
            EXPECT_EQ(single.status, 1);
            EXPECT_EQ(single.err, p["error"].get<std::string>() + "\n");
            // A refusal comes before any output; a fault ends the JSON with its message.
            if (!single.out.empty()) {
                EXPECT_EQ(json::parse(single.out)["error"], p["error"]);
            }
            EXPECT_FALSE(p.contains("counts"));
            EXPECT_FALSE(p.contains("percent"));
            EXPECT_FALSE(p.contains("ci95"));
            continue;
        }
        ASSERT_EQ(single.status, 0) << single.err;
        const json one = json::parse(single.out);
        EXPECT_EQ(one["stream"], p["index"]);
        ASSERT_EQ(one["series"].size(), 1u);
        // The four outcomes as the single run has them; the point adds none and the sums.
        for (const char* member : {"counts", "percent", "ci95"})
            for (const auto& [name, value] : one["series"][0][member].items())
                EXPECT_EQ(value, p[member][name]) << "point " << index << ' ' << member << ' ' << name;
    }
    EXPECT_EQ(failing, c.failing);
}

INSTANTIATE_TEST_SUITE_P(Cases, StudyPoint, ::testing::ValuesIn(kPointCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StudyOutput, JsonDocument) {
    const CliRun r = cli("--vary aircraftSpeed=100:300:100 --vary 7=1400,2000 --trials 50 --seed 3 --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(r.out.rfind("{\"seed\":3,\"inputs\":[200,2,3,1000,10,3,1400],\"trials\":50,\"vary\":[", 0), 0u) << r.out;
    EXPECT_EQ(doc["inputs"], json({200, 2, 3, 1000, 10, 3, 1400}));
    EXPECT_EQ(doc["trials"], 50);
    EXPECT_EQ(doc["vary"], json::parse(R"([{"field":"aircraftSpeed","values":[100,200,300]},
                                           {"field":"batteryMissileRange","values":[1400,2000]}])"));
    ASSERT_EQ(doc["points"].size(), 6u);
    EXPECT_EQ(doc["points"][3]["index"], 3);
    EXPECT_EQ(doc["points"][3]["inputs"], json({200, 2, 3, 1000, 10, 3, 2000}));
    for (const json& p : doc["points"]) {
        for (const char* name : kOutcomes) {
            const int c = p["counts"][name];
            EXPECT_EQ(p["percent"][name].get<double>(), c * 100.0 / 50);
            EXPECT_LE(p["ci95"][name][0].get<double>(), c * 100.0 / 50);
            EXPECT_GE(p["ci95"][name][1].get<double>(), c * 100.0 / 50);
        }
    }
    EXPECT_FALSE(doc.contains("stopped"));
}

TEST(StudyOutput, CsvRowsAndTextLines) {
    const std::string study = " --inputs 200,2,3,1000,10,3,1400 --vary 1=-200,0 --trials 400 --seed 42";
    const CliRun csv = cli(study + " --format csv");
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = lines(csv.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0],
              "index,aircraftSpeed,trials,batteryDestroyedOnly,aircraftDestroyedOnly,bothDestroyed,bothIntact,"
              "batteryDestroyedOnlyPercent,aircraftDestroyedOnlyPercent,bothDestroyedPercent,bothIntactPercent,"
              "batteryDestroyedOnlyLow,batteryDestroyedOnlyHigh,aircraftDestroyedOnlyLow,aircraftDestroyedOnlyHigh,"
              "bothDestroyedLow,bothDestroyedHigh,bothIntactLow,bothIntactHigh,"
              "none,aircraftDestroyed,batteryDestroyed,aircraftSurvives,batterySurvives,"
              "nonePercent,aircraftDestroyedPercent,batteryDestroyedPercent,aircraftSurvivesPercent,batterySurvivesPercent,"
              "noneLow,noneHigh,aircraftDestroyedLow,aircraftDestroyedHigh,batteryDestroyedLow,batteryDestroyedHigh,"
              "aircraftSurvivesLow,aircraftSurvivesHigh,batterySurvivesLow,batterySurvivesHigh,error");
    EXPECT_EQ(std::count(rows[1].begin(), rows[1].end(), ','), 39) << rows[1];
    EXPECT_EQ(rows[1].rfind("0,-200,400,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[1].back(), ',') << "no error";
    EXPECT_EQ(rows[2], "1,0,400" + std::string(37, ',') + "Floating point division by zero.");

    const CliRun text = cli(study);
    ASSERT_EQ(text.status, 0) << text.err;
    const auto l = lines(text.out);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].rfind("[0] aircraftSpeed=-200: 1) ", 0), 0u) << l[0];
    EXPECT_EQ(std::count(l[0].begin(), l[0].end(), '%'), 4) << l[0];
    EXPECT_EQ(l[1], "[1] aircraftSpeed=0: Floating point division by zero.");
}

TEST(StudyOutput, OneThreadTwoThreadsAndMergedShardsAgree) {
    const std::string study = " --vary aircraftMissileRange=600:1600:100 --vary aircraftSpeed=-100,0,100,200 "
                              "--trials 300 --seed 77";
    for (const char* format : {"csv", "json", "text"}) {
        const std::string f = std::string(" --format ") + format;
        const CliRun one = cli(study + f + " --threads 1");
        const CliRun two = cli(study + f + " --threads 2");
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(two.status, 0) << two.err;
        EXPECT_EQ(one.out, two.out) << format;
    }
    const CliRun whole = cli(study + " --format csv");
    std::vector<std::string> rows;
    std::string header;
    for (int k = 0; k < 3; ++k) {
        const CliRun shard = cli(study + " --format csv --shard " + std::to_string(k) + "/3");
        ASSERT_EQ(shard.status, 0) << shard.err;
        auto l = lines(shard.out);
        ASSERT_FALSE(l.empty());
        header = l[0];
        for (std::size_t i = 1; i < l.size(); ++i) {
            EXPECT_EQ(std::stoi(l[i]) % 3, k) << l[i];
            rows.push_back(l[i]);
        }
    }
    EXPECT_EQ(rows.size(), 44u);
    std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
    std::string merged = header + "\n";
    for (const auto& r : rows) merged += r + "\n";
    EXPECT_EQ(merged, whole.out);
}

// A --vary text's faults and a study's are in the study's own tables; here one of each
// reaches the user, and every check of the batch program's own.
struct UsageCase {
    const char* name;
    const char* args;
    const char* message;  // the first line on standard error
};

const UsageCase kUsageCases[] = {
    {"unknownField", "--vary speed=1:2",
     "--vary: 'speed=1:2': 'speed' is not an input (aircraftSpeed, aircraftLaunchInterval, aircraftMissileCount, "
     "aircraftMissileRange, batteryLaunchInterval, batteryMissileCount, batteryMissileRange or 1-7)"},
    {"tooManyPoints", "--vary 1=1:1001 --vary 2=1:1000", "--vary: more than 1000000 points (1001 x 1000)"},
    {"threeInputs", "--vary 1=1:2 --vary 2=1:2 --vary 3=1:2", "--vary: at most two inputs can be varied"},
    {"severalTrials", "--vary 1=1:2 --trials 10,20", "--trials: takes one number in a study"},
    {"usageBeforeInputs", "--config /nonexistent/config.dat --vary 1=5:1",
     "--vary: '1=5:1': FROM is greater than TO with a positive step"},
    {"trace", "--vary 1=1:2 --trace -", "--trace: not in a study"},
    {"stream", "--vary 1=1:2 --stream 3", "--stream: not in a study: point i draws from stream i"},
    {"shardWithoutSeed", "--vary 1=1:2 --shard 0/2", "--shard: needs --seed, the same for every shard"},
    {"shardBeyond", "--vary 1=1:2 --shard 2/2 --seed 1", "--shard: K/M with 0 <= K < M expected, got '2/2'"},
    {"shardText", "--vary 1=1:2 --shard x --seed 1", "--shard: K/M with 0 <= K < M expected, got 'x'"},
    {"shardAlone", "--shard 0/2 --seed 1", "--shard: only with --vary"},
    {"threadsZero", "--vary 1=1:2 --threads 0", ""},
    {"negativeStream", "--stream -1", ""},
};

class StudyUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(StudyUsage, ExitTwoWithItsMessage) {
    const UsageCase& c = GetParam();
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const auto l = lines(r.err);
    ASSERT_FALSE(l.empty());
    if (*c.message) {
        EXPECT_EQ(l[0], c.message);
    }
    EXPECT_NE(r.err.find("usage: airduel-cli"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--vary FIELD=FROM:TO[:STEP]"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, StudyUsage, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each form's usage names every option that form takes: a run's and a study's.
TEST(StudyOutput, EachUsageFormListsItsOptions) {
    const CliRun r = cli("--vary 1=1:2 --trace -");
    ASSERT_EQ(r.status, 2);
    const std::size_t runAt = r.err.find("usage: airduel-cli");
    const std::size_t studyAt = r.err.find("airduel-cli [--inputs T1,...,T7 | --config FILE] --vary");
    ASSERT_NE(runAt, std::string::npos) << r.err;
    ASSERT_NE(studyAt, std::string::npos) << r.err;
    ASSERT_LT(runAt, studyAt);
    const std::string run = r.err.substr(runAt, studyAt - runAt), study = r.err.substr(studyAt);
    for (const char* option : {"--inputs", "--config", "--trials", "--seed", "--stream", "--format", "--trace", "--method",
                               "--language"})
        EXPECT_NE(run.find(option), std::string::npos) << option << " in\n" << run;
    for (const char* option : {"--inputs", "--config", "--vary", "--trials", "--seed", "--format", "--shard", "--threads",
                               "--method trials|exact|both", "--goal", "--language"})
        EXPECT_NE(study.find(option), std::string::npos) << option << " in\n" << study;
}

TEST(StudyOutput, AProgressLineOnlyOnATerminal) {
    const std::string study = "--vary 7=500:5000:500 --trials 100 --seed 1";
    const CliRun piped = cli(study);
    ASSERT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    // script(1) gives the program a terminal; what it shows comes back on its standard output.
    const CliRun shown = shell("script -qec 'LC_ALL=C " AIRDUEL_CLI " " + study + "' /dev/null");
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("\rИсследование, готово точек: 10 из 10"), std::string::npos) << shown.out;
    // Each batch of rows first clears the progress line.
    EXPECT_NE(shown.out.find("\r\033[K[0] batteryMissileRange=500: "), std::string::npos) << shown.out;
}

TEST(StudyOutput, AnInvalidBaseTextIsTheUsualError) {
    const CliRun r = cli("--inputs 200,2,abc,1000,10,3,1400 --vary 1=1:2");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "aircraftMissileCount (3): 'abc' is not a valid integer value.\n");
    EXPECT_EQ(r.out, "");
}

TEST(StudyOutput, AFullDiskIsAWriteErrorInEveryFormat) {
    for (const char* format : {"text", "csv", "json"}) {
        const CliRun r = cli(std::string("--vary 7=500:5000:45 --trials 20 --seed 1 --format ") + format, "LC_ALL=C",
                             "/dev/full");
        EXPECT_EQ(r.status, 1) << format;
        EXPECT_EQ(r.err, "Ошибка записи в стандартный вывод: нет места на устройстве.\n") << format;
    }
}

TEST(StudySingleRun, AStreamIsAnotherSequenceOfTheSameSeed) {
    const CliRun plain = cli("--seed 5 --trials 1000 --format json");
    const CliRun stream0 = cli("--seed 5 --trials 1000 --format json --stream 0");
    const CliRun stream1 = cli("--seed 5 --trials 1000 --format json --stream 1");
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(stream0.status, 0);
    const json a = json::parse(plain.out), b = json::parse(stream0.out), c = json::parse(stream1.out);
    EXPECT_FALSE(a.contains("stream"));
    EXPECT_EQ(b["stream"], 0);
    EXPECT_NE(a["series"], b["series"]);
    EXPECT_NE(b["series"], c["series"]);
    const CliRun trace = cli("--seed 5 --trials 1 --stream 9 --trace -");
    EXPECT_EQ(json::parse(lines(trace.out).at(0))["stream"], 9);
}

// Point 0 fails at once; point 1 is 2^31 - 1 trials of a thousand misses per side.
TEST(StudyStop, CtrlCPrintsWhatFinishedAndExits130) {
    RunOptions options;
    options.set = {{"LC_ALL", "C"}};
    // Once the header and point 0's row are there, and the long point is under way.
    options.signalWhen = [](const std::string& out) {
        if (std::count(out.begin(), out.end(), '\n') < 2) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return SIGINT;
    };
    const ProgramRun run = runProgram(AIRDUEL_CLI,
                                      {"--inputs", "1,0,1000,2147483647,0,1000,2147483000", "--vary", "aircraftSpeed=0,1",
                                       "--trials", "2147483647", "--seed", "1", "--format", "csv"},
                                      options);
    ASSERT_EQ(run.signal, 0) << "the program ended by the signal rather than by stopping";
    EXPECT_EQ(run.status, 130);
    const auto l = lines(run.out);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1], "0,0,2147483647" + std::string(37, ',') + "Floating point division by zero.");
    EXPECT_EQ(run.err, "Исследование прервано, готово точек: 1 из 2.\n");
}

// The reader of standard output stops reading (a pager, a slow network); Ctrl+C or a job
// scheduler's SIGTERM arrives while the study waits to write. The interrupted write goes
// on once the reader is back, and the document is whole, with every finished point.
TEST(StudyStop, ASignalWhileTheReaderLagsLosesNoFinishedPoint) {
    for (const int sig : {SIGINT, SIGTERM}) {
        RunOptions options;
        options.set = {{"LC_ALL", "C"}};
        options.started = [sig](pid_t pid, int out) {
            // A small pipe, filled within the first points.
            const int capacity = ::fcntl(out, F_SETPIPE_SZ, 4096);
            int queued = 0;
            for (int waited = 0; capacity > 0 && queued < capacity && waited < 30000; waited += 10) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (::ioctl(out, FIONREAD, &queued) != 0) break;
            }
            if (capacity <= 0 || queued != capacity) {
                ADD_FAILURE() << "the pipe never filled";
                ::kill(pid, SIGKILL);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // more points finish meanwhile
            ::kill(pid, sig);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the reader still away
        };
        const ProgramRun run = runProgram(AIRDUEL_CLI,
                                          {"--vary", "7=500:5000:1", "--trials", "100000", "--seed", "3", "--format",
                                           "json", "--threads", "2"},
                                          options);
        const std::string& out = run.out;
        const std::string& err = run.err;
        ASSERT_EQ(run.signal, 0) << "ended by the signal rather than by stopping";
        EXPECT_EQ(run.status, 128 + sig) << err;
        ASSERT_TRUE(json::accept(out)) << out.substr(out.size() > 300 ? out.size() - 300 : 0);
        const json doc = json::parse(out);
        EXPECT_EQ(doc["stopped"], true);
        const json& points = doc["points"];
        EXPECT_GT(points.size(), 10u);
        EXPECT_EQ(err, "Исследование прервано, готово точек: " + std::to_string(points.size()) + " из 4501.\n");
        std::vector<std::size_t> indices;
        for (const json& p : points) indices.push_back(p["index"]);
        std::sort(indices.begin(), indices.end());
        EXPECT_EQ(std::adjacent_find(indices.begin(), indices.end()), indices.end()) << "a point written twice";
    }
}

// Threads of a running process, and whether it has ended (a zombie not yet waited for).
std::size_t threadsOf(pid_t pid) {
    std::size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}
bool hasEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    stat >> pidText >> name >> state;  // the name holds no blank here
    return !stat || state == "Z";
}
// Polls `done` every 10 ms for at most a minute (a loaded machine); whether it came true.
template <class F>
bool within(F done) {
    for (int waited = 0; waited < 60000; waited += 10) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}
// Waits until the child's writer (its main thread) is blocked on its standard output pipe,
// left unread; whether it was.
bool fillPipe(pid_t pid, int out) {
    const int capacity = ::fcntl(out, F_GETPIPE_SZ);
    return within([&] {
        std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
        std::string where;
        wchan >> where;
        int queued = 0;
        return where.find("pipe_write") != std::string::npos ||
               (::ioctl(out, FIONREAD, &queued) == 0 && queued == capacity);
    });
}

// An exact map of 10^6 points writing into a pipe nobody reads: the first signal stops
// every worker at once (only the writer, blocked on the pipe, is left), the finished points
// are written once the reader is back, and a second signal ends the program at once with
// the status of the second signal, whatever the writer is doing.
const std::vector<std::string> kBlockedExactMap = {"--vary", "4=1:1000", "--vary", "7=1:1000", "--method",
                                                   "exact", "--trials", "400", "--format", "csv", "--threads", "2"};

TEST(StudyStop, TheFirstSignalStopsEveryWorkerWhileTheWriterWaits) {
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        RunOptions options;
        options.set = {{"LC_ALL", "C"}};
        bool workersStopped = false;
        options.started = [&](pid_t pid, int out) {
            if (!fillPipe(pid, out)) {
                ADD_FAILURE() << "the pipe never filled";
                ::kill(pid, SIGKILL);
                return;
            }
            ::kill(pid, sig);
            // Two workers and the signal's watcher gone: the writer alone is left.
            workersStopped = within([&] { return threadsOf(pid) == 1; });
            if (!workersStopped) ::kill(pid, SIGKILL);
        };
        const ProgramRun run = runProgram(AIRDUEL_CLI, kBlockedExactMap, options);
        EXPECT_TRUE(workersStopped) << "workers still running behind the blocked writer";
        ASSERT_EQ(run.signal, 0) << "ended by the signal rather than by stopping";
        EXPECT_EQ(run.status, 128 + sig);
        const auto rows = lines(run.out);
        ASSERT_GT(rows.size(), 2u);
        EXPECT_EQ(run.err, "Исследование прервано, готово точек: " + std::to_string(rows.size() - 1) + " из 1000000.\n");
    }
}

TEST(StudyStop, ASecondSignalEndsTheProgramAtOnceWhileTheWriterWaits) {
    struct Case {
        int first, second, status;
    };
    const Case cases[] = {{SIGINT, SIGINT, 130}, {SIGTERM, SIGTERM, 143}, {SIGINT, SIGTERM, 143}, {SIGTERM, SIGINT, 130}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        RunOptions options;
        options.set = {{"LC_ALL", "C"}};
        bool ended = false;
        options.started = [&](pid_t pid, int out) {
            if (!fillPipe(pid, out)) {
                ADD_FAILURE() << "the pipe never filled";
                ::kill(pid, SIGKILL);
                return;
            }
            ::kill(pid, c.first);
            if (!within([&] { return threadsOf(pid) == 1; })) ADD_FAILURE() << "workers still running";
            ::kill(pid, c.second);
            ended = within([&] { return hasEnded(pid); });  // the pipe still full, unread
            if (!ended) ::kill(pid, SIGKILL);
        };
        const ProgramRun run = runProgram(AIRDUEL_CLI, kBlockedExactMap, options);
        EXPECT_TRUE(ended) << "the second signal left the program waiting on its writer";
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, c.status);
    }
}

// A per-user process limit leaves the study fewer threads than asked for, or none but its
// own: it runs on those it gets, and prints the same whole document as on one thread.
// Root is exempt from the limit, so the study runs as a user of its own.
TEST(StudyThreads, UnderAProcessLimitTheStudyRunsOnTheThreadsItGets) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the study as a user under a process limit";
    const std::vector<std::string> study = {"--vary", "4=600:1600:100", "--vary", "1=-100,0,100,200", "--trials", "300",
                                            "--seed", "77", "--format", "json"};
    std::vector<std::string> oneThread = study;
    oneThread.insert(oneThread.end(), {"--threads", "1"});
    RunOptions plain;
    plain.set = {{"LC_ALL", "C"}};
    const ProgramRun expected = runProgram(AIRDUEL_CLI, oneThread, plain);
    ASSERT_EQ(expected.status, 0) << expected.err;

    for (const int limit : {1, 2, 3}) {
        std::vector<std::string> many = study;
        many.insert(many.end(), {"--threads", "8"});
        RunOptions limited = plain;
        // LeakSanitizer needs a thread of its own at exit, which the limit refuses.
        limited.set.push_back({"ASAN_OPTIONS", "detect_leaks=0"});
        limited.inChild = [limit] {
            // A user no other process runs as, so that nothing else counts against the limit.
            const uid_t user = 48151;
            const rlimit processes{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setrlimit(RLIMIT_NPROC, &processes) != 0 ||
                ::setuid(user) != 0)
                ::_exit(126);
        };
        const ProgramRun run = runProgram(AIRDUEL_CLI, many, limited);
        EXPECT_EQ(run.status, 0) << "limit " << limit << ": " << run.err;
        EXPECT_EQ(run.out, expected.out) << "limit " << limit;
    }
}

}  // namespace
