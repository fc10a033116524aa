// SPDX-License-Identifier: GPL-3.0-or-later
#include "startoptions.h"

#include <optional>

#include "scenariotext/intconv.h"

namespace airduel {

// Turns the command line into a WindowStart and supplies the text for --help. Parsing goes in
// stages, and each stage that ends in something other than Run returns at once, leaving the later
// fields at their defaults. A caller must therefore look at line.action before using the other
// fields.
WindowStart readWindowStart(int argc, const char* const* argv) {
    WindowStart start;
    start.line = parseCommandLine(argc, argv, {{"--seed", true}, {"--desktop", false}, kLanguageOption});
    if (start.line.action != CommandLine::Action::Run) return start;
    start.language = languageOption(start.line);
    // Checked a second time because languageOption() can turn the action into an error for an
    // unknown language.
    if (start.line.action != CommandLine::Action::Run) return start;
    start.desktop = start.line.values.count("--desktop") != 0;
    // Without --seed the field stays empty, which differs from --seed 0: that is a real seed.
    if (const auto it = start.line.values.find("--seed"); it != start.line.values.end()) {
        const std::string& text = it->second;
        if (const std::optional<std::uint64_t> seed = parseUnsigned64(text)) {
            start.seed = *seed;
        } else {
            // The seed stays empty and the action tells the caller to stop; "--seed abc" gives the
            // error "--seed: not an unsigned 64-bit number: 'abc'". Desktop and language are
            // already filled in by then.
            start.line.action = CommandLine::Action::UsageError;
            start.line.error = "--seed: not an unsigned 64-bit number: '" + text + "'";
        }
    }
    return start;
}

// One string joined from adjacent literals, each with its own newline. It is written by hand, so a
// change to the options accepted by readWindowStart() has to be repeated here.
std::string windowHelp() {
    return "Usage: airduel [--seed S] [--desktop] [--language ru|en] [Qt options]\n"
           "       airduel --help | --version\n"
           "\n"
           "Opens the window of airduel, a Monte-Carlo duel of an air-defence missile battery\n"
           "and an attack aircraft (in Russian, or in English with --language en). \"Вычислить\"\n"
           "(Calculate, F9) runs three trial series of 400, 800 and 1000 trials on one random\n"
           "stream; the first Calculate of a window started with --seed S equals the output of\n"
           "'airduel-cli --seed S'.\n"
           "\n"
           "Options:\n"
           "  --seed S     seed the random source with the unsigned 64-bit number S instead of\n"
           "               the clock\n"
           "  --desktop    work in $XDG_DATA_HOME/airduel (by default ~/.local/share/airduel,\n"
           "               created when missing), as the desktop menu starts the program;\n"
           "               \"3D модель\" writes config.dat there\n"
           "  --language ru|en\n"
           "               the window's language: Russian or English; without it, the language\n"
           "               last chosen in the menu \"Язык / Language\", else Russian\n"
           "  -h, --help   print this help and exit\n"
           "  --version    print the version and exit\n"
           "\n"
           "Qt's own options (-platform, -style, -display ...) are passed on to Qt.\n"
           "\n"
           "Exit status: 0 when the window is closed, 2 for an unknown option, a malformed seed\n"
           "or an unknown language.\n";
}

}  // namespace airduel
