// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer before its window: --help, --version and usage errors without a display.

#include <gtest/gtest.h>

#include <string>

#include "airduel/version.h"
#include "qtshared/testing/runprogram.h"

using namespace airduel::testing;

namespace {

// Runs the built program as a separate process with one argument at a time and compares its exit
// status, standard output and standard error. Requests for information must succeed and leave the
// error stream empty, while a wrong argument must give status 2 and leave the output stream empty.
TEST(ViewerWithoutDisplay, VersionHelpAndUsageErrors) {
    const ProgramRun version = runProgram(PANORAMA_PROGRAM, {"--version"}, kDisplayVariables);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("Panorama (airduel) ") + airduel::kVersion + "\n");
    EXPECT_EQ(version.err, "");

    for (const char* help : {"--help", "-h"}) {
        const ProgramRun run = runProgram(PANORAMA_PROGRAM, {help}, kDisplayVariables);
        EXPECT_EQ(run.status, 0) << help;
        // A search from position 0 that must return 0 is a prefix test: the usage line has to come
        // first, while the text after it may change.
        EXPECT_EQ(run.out.rfind("Usage: Panorama [Qt options]\n", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("config.dat"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }

    // An option and a plain argument get different wording; the hint added below is common to
    // both.
    const std::pair<const char*, const char*> errors[] = {
        {"--seed", "Panorama: unknown option '--seed'\n"},
        {"config.dat", "Panorama: unexpected argument 'config.dat'\n"},
    };
    for (const auto& [arg, message] : errors) {
        const ProgramRun run = runProgram(PANORAMA_PROGRAM, {arg}, kDisplayVariables);
        EXPECT_EQ(run.status, 2) << arg;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(message) + "Try 'Panorama --help' for more information.\n");
    }
}

}  // namespace
