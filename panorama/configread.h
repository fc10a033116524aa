#pragma once
// Reading config.dat, the file the window program's "3D модель" command writes: seven
// lines, each converted exactly as the window converts its input fields. Errors carry a
// Russian message that names the file and the offending line.

#include <cstddef>
#include <stdexcept>
#include <string>

#include "sim/scenario.h"
#include "sim/scenariofile.h"

namespace airduel::panorama {

inline constexpr const char* kConfigFileName = "config.dat";

// Anything larger is not a scenario file; reading it whole would only stall the viewer.
inline constexpr std::size_t kMaxConfigBytes = 64 * 1024;

// The same error as the core's file reader: a message and the 1-based line (0 for the
// file as a whole); the viewer words its own messages.
using ConfigError = ScenarioFileError;

struct Config {
    ScenarioTexts texts;
    Scenario scenario;
};

// Converts the file's bytes; `shownName` is how the messages name the file.
Config parseConfig(const std::string& bytes, const std::string& shownName);

// Reads and converts the file at `path`. Throws ConfigError, never anything else for a
// file that is missing, unreadable or malformed.
Config readConfig(const std::string& path, const std::string& shownName);

}  // namespace airduel::panorama
