// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch program's parameter study: its options, their usage checks, and the run that
// prints points in index order as they finish, a progress line on a terminal, and stops
// on Ctrl+C after printing what finished.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "exact/expectation.h"
#include "sim/scenario.h"

namespace airduel {

struct StudyArgs {
    std::vector<std::string> vary;
    std::string shard;
    std::string goal;  // "MEASURE>=P" or "MEASURE<=P"
    int threads = 0;
    bool requested() const { return !vary.empty(); }
};

void addStudyOptions(CLI::App& app, StudyArgs& args);

// An option's check for a whole number from `low` to `high` in decimal digits: an error text
// saying whether the value is no number or out of range, the value quoted; empty when it fits.
std::function<std::string(const std::string&)> wholeInRange(std::uint64_t low, std::uint64_t high);

// Once parsed: the method --method names, the first of the table where it is not given.
ShareMethod chosenMethod(const CLI::App& app);

// Once the command line is parsed: options that make no sense together are usage errors
// (CLI::ValidationError).
void checkStudyUsage(const CLI::App& app, const StudyArgs& args);

// `trials` as given on the command line (empty: the default per point).
int runStudyCommand(const StudyArgs& args, const Scenario& base, const std::vector<std::int32_t>& trials,
                    std::optional<std::uint64_t> seed, const std::string& format,
                    ShareMethod method = ShareMethod::Trials);

}  // namespace airduel
