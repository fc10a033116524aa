// SPDX-License-Identifier: GPL-3.0-or-later
// stopafter TEXT PROGRAM [ARGUMENT...]: runs the program, sends it SIGINT (a Ctrl+C) once its
// standard output holds TEXT, passes both outputs on and ends with the program's exit
// status. A study stopped after its first point prints the same bytes on every run.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/runprogram.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: stopafter TEXT PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const std::string text = argv[1];
    const std::vector<std::string> arguments(argv + 3, argv + argc);
    airduel::testing::RunOptions options;
    options.signalWhen = [&](const std::string& out) { return out.find(text) != std::string::npos ? SIGINT : 0; };
    const airduel::testing::ProgramRun run = airduel::testing::runProgram(argv[2], arguments, options);
    std::fwrite(run.out.data(), 1, run.out.size(), stdout);
    std::fwrite(run.err.data(), 1, run.err.size(), stderr);
    return run.status;
}
