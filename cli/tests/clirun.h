// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the batch program through the shell and collects its exit status and output.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace airduel::testing {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command line with its standard output to `redirect` (default: collected).
inline CliRun shell(const std::string& command, const std::string& redirect = "") {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path();
    const std::string tag = std::to_string(::getpid());
    const fs::path out = dir / ("airduel-study-out-" + tag);
    const fs::path err = dir / ("airduel-study-err-" + tag);
    const std::string cmd = command + " >" + (redirect.empty() ? out.string() : redirect) + " 2>" + err.string() +
                            " </dev/null";
    const int raw = std::system(cmd.c_str());
    CliRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = redirect.empty() ? slurp(out) : "";
    r.err = slurp(err);
    fs::remove(out);
    fs::remove(err);
    return r;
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
