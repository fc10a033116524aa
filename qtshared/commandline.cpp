// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace airduel {

namespace {

// QGuiApplication's and QApplication's options, written with one dash or two.
constexpr std::array<std::string_view, 14> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowicon",
    "icon", "qwindowtitle", "title", "display", "style", "stylesheet", "session"};
// These stand alone, so the parser passes over one argument; with "=" attached they do not match.
constexpr std::array<std::string_view, 6> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                                      "testability"};
// These also take their value after "=".
constexpr std::array<std::string_view, 3> kQtOptionsWithEquals = {"style", "stylesheet", "qmljsdebugger"};

// N is deduced, so the option lists of different lengths share this one search.
template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What a Qt option looks like without its dashes, or "" when `arg` is none.
std::string_view qtName(std::string_view arg) {
    // A lone "-" is no option name. "--" does pass, but leaves an empty name that is in none of
    // the lists.
    if (arg.size() < 2 || arg[0] != '-') return {};
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    return arg;
}

// Starts from a fresh CommandLine, so the values read before the error are not handed on.
CommandLine usageError(std::string message) {
    CommandLine line;
    line.action = CommandLine::Action::UsageError;
    line.error = std::move(message);
    return line;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv, const std::vector<ProgramOption>& own) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Tested before the options, but an own option that takes a value has already consumed the
        // argument after it: in "--language --help" the second word is the value.
        if (arg == "-h" || arg == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }

        const std::size_t eq = arg.find('=');
        // Without "=", eq is npos and the name is the whole argument; "--seed=5" has eq 6 and
        // gives "--seed".
        const std::string_view name = arg.substr(0, eq);
        const auto ownOption =
            std::find_if(own.begin(), own.end(), [&](const ProgramOption& o) { return o.name == name; });
        // Own options are looked up before Qt's, so a program's option wins where both know the
        // name. They match with their dashes, exactly as listed.
        if (ownOption != own.end()) {
            if (!ownOption->takesValue) {
                if (eq != std::string_view::npos) return usageError("option " + ownOption->name + " takes no value");
                line.values[ownOption->name] = "";
            } else if (eq != std::string_view::npos) {
                // Splits at the first "=" only, so the value may contain more of them, or be empty
                // as in "--seed=".
                line.values[ownOption->name] = std::string(arg.substr(eq + 1));
            } else if (i + 1 < argc) {
                // Takes the next argument whatever it looks like, even with a leading dash, and
                // moves i past it.
                line.values[ownOption->name] = argv[++i];
            } else {
                return usageError("option " + ownOption->name + " needs a value");
            }
            continue;
        }

        // Qt's options are only stepped over, not stored: the application object reads them
        // itself. "-style=fusion" is one argument, "-style fusion" two, and "-platform=x" matches
        // none of the three tests and is reported as unknown.
        const std::string_view qt = qtName(name);
        if (eq != std::string_view::npos && among(kQtOptionsWithEquals, qt)) continue;
        if (eq == std::string_view::npos && among(kQtFlags, qt)) continue;
        if (eq == std::string_view::npos && among(kQtOptionsWithValue, qt)) {
            if (i + 1 >= argc) return usageError("option " + std::string(arg) + " needs a value");
            // Steps over the value too, or the next round would report it as an unexpected
            // argument.
            ++i;
            continue;
        }
        if (!arg.empty() && arg[0] == '-') return usageError("unknown option '" + std::string(arg) + "'");
        return usageError("unexpected argument '" + std::string(arg) + "'");
    }
    return line;
}

std::optional<Language> languageOption(CommandLine& line) {
    const auto given = line.values.find(kLanguageOption.name);
    // With help, a version request or an earlier error the language is not examined, so
    // "--language xx --help" still prints the help. Since nullopt also stands for a bad name, the
    // caller has to look at line.action afterwards.
    if (line.action != CommandLine::Action::Run || given == line.values.end()) return std::nullopt;
    const std::optional<Language> language = languageNamed(given->second);
    if (!language) {
        // The message is built before the reset that frees the value it quotes.
        std::string error = "unknown language '" + given->second + "' (ru or en)";
        line = CommandLine{};
        line.action = CommandLine::Action::UsageError;
        line.error = std::move(error);
    }
    return language;
}

int finishWithoutWindow(const CommandLine& line, const std::string& program, const std::string& help,
                        const std::string& versionLine) {
    switch (line.action) {
        // Output is buffered, so a failed write may only show when it is flushed; the exit status
        // is then 1.
        case CommandLine::Action::Help: std::fputs(help.c_str(), stdout); return std::fflush(stdout) == 0 ? 0 : 1;
        case CommandLine::Action::Version:
            std::fputs((versionLine + "\n").c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        case CommandLine::Action::UsageError:
            // The error may quote the user's argument, so it is passed as data, where a "%" in it
            // is harmless.
            std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program.c_str(), line.error.c_str(),
                         program.c_str());
            return 2;
        case CommandLine::Action::Run: break;
    }
    return 0;
}

}  // namespace airduel
