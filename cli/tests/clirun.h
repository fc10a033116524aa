// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch program as a shell runs it: its tests write arguments as on a command line.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/runprogram.h"

namespace airduel::testing {

using CliRun = ProgramRun;

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command line with its standard output to `redirect` (default: collected).
inline CliRun shell(const std::string& command, const std::string& redirect = "") {
    return runShell(redirect.empty() ? command : command + " >" + redirect);
}

// `env` goes before the program, `args` after it.
inline CliRun cli(const std::string& args, const std::string& env = "LC_ALL=C", const std::string& redirect = "") {
    return shell(env + " " AIRDUEL_CLI " " + args, redirect);
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace airduel::testing
