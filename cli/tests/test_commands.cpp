// SPDX-License-Identifier: GPL-3.0-or-later
// The batch program is a front-end of the command layer: for each request its output is the
// command's result written by the batch program's own writers, byte for byte, so nothing of
// a run is worked out twice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/jsonreport.h"
#include "cli/sensitivityoutput.h"
#include "cli/studyoutput.h"
#include "clirun.h"
#include "command/calculate.h"
#include "command/goalseek.h"
#include "command/sensitivity.h"
#include "command/study.h"

namespace airduel {
namespace {

using testing::cli;

// Copies by index, so the seven numbers stand in the order of Scenario's fields, which is also the
// order --inputs takes. The array has seven places, and a larger kFieldCount would read past its
// end.
Scenario scenarioOf(std::array<std::int32_t, 7> v) {
    Scenario s;
    for (int i = 0; i < Scenario::kFieldCount; ++i) s.field(i) = v[static_cast<std::size_t>(i)];
    return s;
}

// Cases without --inputs are compared with a request built from these numbers, so they have to
// equal the batch program's own defaults.
constexpr std::array<std::int32_t, 7> kInitial{200, 2, 3, 1000, 10, 3, 1400};
constexpr std::array<std::int32_t, 7> kFaulting{-3755, 10, 2, 0, 10, 3, 5};

// One run said twice: args for the batch program, the other members for the request. Nothing
// derives one from the other, so a change to either has to be made in both. Exact cases give no
// --seed and put 0 in the request.
struct CalculateCase {
    const char* args;
    std::array<std::int32_t, 7> inputs;
    std::vector<std::int32_t> trials;
    ShareMethod method;
    std::uint64_t seed;
    std::optional<std::uint64_t> stream;
};

TEST(CommandLayer, CalculateIsTheBatchProgramsRun) {
    const std::vector<CalculateCase> cases = {
        {"--seed 7", kInitial, {400, 800, 1000}, ShareMethod::Trials, 7, std::nullopt},
        {"--seed 5 --stream 3 --trials 100,1", kInitial, {100, 1}, ShareMethod::Trials, 5, 3},
        {"--seed 11 --method both --trials 400,800", kInitial, {400, 800}, ShareMethod::Both, 11, std::nullopt},
        {"--method exact --trials 1,10000,65536", kInitial, {1, 10000, 65536}, ShareMethod::Exact, 0, std::nullopt},
        {"--inputs=200,2,3,1000,10,1,2800 --seed 1 --method both", {200, 2, 3, 1000, 10, 1, 2800}, {400, 800, 1000},
         ShareMethod::Both, 1, std::nullopt},
        {"--inputs=-3755,10,2,0,10,3,5 --seed 2 --trials 1,1,1", kFaulting, {1, 1, 1}, ShareMethod::Trials, 2, std::nullopt},
        {"--inputs=-3755,10,2,0,10,3,5 --method exact --trials 1,1,2", kFaulting, {1, 1, 2}, ShareMethod::Exact, 0,
         std::nullopt},
    };
    for (const CalculateCase& c : cases) {
        SCOPED_TRACE(c.args);
        const RunReport report = calculate(CalculateRequest{scenarioOf(c.inputs), c.trials, c.method, c.seed, c.stream});
        EXPECT_EQ(cli(std::string(c.args) + " --format json").out, jsonReport(report));
    }
}

// The study and its goal as the batch program writes them, from the command's points.
std::string studyJson(const Study& study, std::optional<Goal> goal) {
    // The order matters: head first, then one piece for each point while the command runs, then
    // the tail, which is told whether the run stopped early. The goal goes to the writer, not into
    // the StudyRequest.
    StudyWriter writer(study, StudyFormat::Json, ".", goal);
    std::string out = writer.head();
    StudyCallbacks callbacks;
    // out is captured by reference and grows during studyCommand, so it is complete once that call
    // has returned.
    callbacks.point = [&](const PointResult& p) { out += writer.point(p); };
    const StudyRun run = studyCommand(StudyRequest{study}, Control{}, callbacks);
    return out + writer.tail(!run.complete());
}

TEST(CommandLayer, StudyAndGoalAreTheBatchProgramsStudy) {
    struct Case {
        const char* args;
        VariedInput vary;
        ShareMethod method;
        std::int32_t trials;
        std::optional<Goal> goal;
    };
    std::vector<std::int32_t> ranges;
    for (std::int32_t v = 700; v <= 2800; ++v) ranges.push_back(v);
    // A varied input is a zero-based field index with its values: 5 is batteryMissileCount and 6
    // is batteryMissileRange. Empty values stand for 1 to 20, which the loop below fills into its
    // own copy of the case.
    const std::vector<Case> cases = {
        {"--vary batteryMissileCount=1:20 --method exact", {5, {}}, ShareMethod::Exact, 10000, std::nullopt},
        {"--vary batteryMissileRange=700:2800 --method exact --goal 'aircraftDestroyed>=80'", {6, ranges},
         ShareMethod::Exact, 10000, Goal{Measure::AircraftDestroyed, true, 80}},
        {"--vary aircraftSpeed=0:4 --method both --trials 300 --seed 9", {0, {0, 1, 2, 3, 4}}, ShareMethod::Both, 300,
         std::nullopt},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.args);
        if (c.vary.values.empty())
            for (std::int32_t v = 1; v <= 20; ++v) c.vary.values.push_back(v);
        Study study;
        study.base = scenarioOf(kInitial);
        study.vary = {c.vary};
        study.method = c.method;
        study.trials = c.trials;
        // 9 repeats the --seed 9 of the one case that draws; a further case with draws needs the
        // same seed in its args.
        study.seed = c.method == ShareMethod::Exact ? 0 : 9;
        // Compared whole, without printing thousands of points.
        const std::string out = cli(std::string(c.args) + " --format json").out;
        EXPECT_FALSE(out.empty());
        EXPECT_TRUE(out == studyJson(study, c.goal)) << out.substr(0, 400);
    }
}

TEST(CommandLayer, GoalSeekAnswersFromEveryValueOfTheRange) {
    // 2,100 values: the smallest battery missile range where the aircraft dies in 80 % is
    // 1200, found only by looking at every value.
    Study study;
    study.base = scenarioOf(kInitial);
    study.method = ShareMethod::Exact;
    study.vary = {{6, rangeValues(700, 2800, 1)}};
    const GoalAnswer answer = seekGoal(GoalRequest{study, Goal{Measure::AircraftDestroyed, true, 80}}, Control{});
    ASSERT_TRUE(answer.complete());
    EXPECT_EQ(answer.summary.smallest, 1200);
    // Both ends count: 2800 - 700 + 1 = 2101. met runs parallel to the values, so the answer for
    // value v stands at index v - 700.
    EXPECT_EQ(answer.points.size(), 2101u);
    EXPECT_EQ(answer.met.size(), 2101u);
    EXPECT_FALSE(answer.met[499]);  // 1199
    EXPECT_TRUE(answer.met[500]);   // 1200
}

TEST(CommandLayer, TornadoAndSobolAreTheBatchProgramsIndices) {
    TornadoRequest tornado;
    // Everything but the base stays at the request's defaults, which have to agree with what the
    // batch program takes for a bare --tornado.
    tornado.base = scenarioOf(kInitial);
    EXPECT_EQ(cli("--method exact --tornado --format json").out,
              tornadoOutput(tornadoCommand(tornado, Control{}), StudyFormat::Json, "."));
    SobolRequest sobol;
    sobol.base = scenarioOf(kInitial);
    // Each range is a field index, from and to; 0 and 6 are the inputs that the command line below
    // calls aircraftSpeed and batteryMissileRange, in the order of its --vary options.
    sobol.ranges = {{0, 100, 300}, {6, 1000, 2000}};
    sobol.samples = 64;
    sobol.seed = 3;
    EXPECT_EQ(cli("--method exact --sobol 64 --vary aircraftSpeed=100:300 --vary batteryMissileRange=1000:2000 --seed 3 "
                  "--format json")
                  .out,
              sobolOutput(sobolCommand(sobol, Control{}), StudyFormat::Json, "."));
}

}  // namespace
}  // namespace airduel
