// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch program's sensitivity questions: the tornado (--tornado R or --tornado-step S)
// and Sobol indices (--sobol N with --vary FIELD=FROM:TO), both on exact shares.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "sim/scenario.h"

namespace airduel {

struct SensitivityArgs {
    std::string tornado;      // R in percent; empty when given bare
    std::string tornadoStep;  // S
    std::string measure = "aircraftDestroyed";
    std::string sobol;        // N
    int bootstrap = 1000;
    bool tornadoRequested(const CLI::App& app) const;
    bool sobolRequested(const CLI::App& app) const;
};

void addSensitivityOptions(CLI::App& app, SensitivityArgs& args);

// Once the command line is parsed: what does not go together is a usage error
// (CLI::ValidationError). `vary` are the --vary texts.
void checkSensitivityUsage(const CLI::App& app, const SensitivityArgs& args, const std::vector<std::string>& vary);

// `trials` as given on the command line (empty: the default per point); threads 0: all cores.
int runSensitivityCommand(const CLI::App& app, const SensitivityArgs& args, const std::vector<std::string>& vary,
                          const Scenario& base, const std::vector<std::int32_t>& trials, std::optional<std::uint64_t> seed,
                          const std::string& format, int threads);

}  // namespace airduel
