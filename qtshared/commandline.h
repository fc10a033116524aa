// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of the window program and the viewer, read before any application
// object exists, so that --help, --version and a usage error need no display. Qt's own
// options (-platform, -style, -display ...) are let through for the application object.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "language/language.h"

namespace airduel {

struct ProgramOption {
    std::string name;  // "--seed"
    bool takesValue = false;
};

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::map<std::string, std::string> values;  // the program's own options given; "" for a flag
    std::string error;                          // what is wrong, for UsageError
};

// Reads argv[1..argc) from left to right: -h/--help and --version end the reading, as does
// the first unknown option or argument. Own options take their value as "--name value" or
// "--name=value"; a later one overrides an earlier one.
CommandLine parseCommandLine(int argc, const char* const* argv, const std::vector<ProgramOption>& own);

// --language ru|en, which both window programs take.
inline const ProgramOption kLanguageOption{"--language", true};

// The language --language names, if given; a name other than ru or en turns `line` into a
// usage error.
std::optional<Language> languageOption(CommandLine& line);

// For every action but Run: prints the help or `versionLine` on standard output, or the
// error and a hint on standard error, and returns the exit status (0, or 2 for a usage error).
int finishWithoutWindow(const CommandLine& line, const std::string& program, const std::string& help,
                        const std::string& versionLine);

}  // namespace airduel
