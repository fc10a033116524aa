// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window program's command line: airduel [--seed S] [--desktop] [--language ru|en] [Qt options].

#include <cstdint>
#include <optional>
#include <string>

#include "qtshared/commandline.h"

namespace airduel {

struct WindowStart {
    CommandLine line;                   // Run, or what to do instead of opening the window
    std::optional<std::uint64_t> seed;  // --seed S: the random source's seed instead of the clock
    bool desktop = false;               // --desktop: work in the data folder (see datafolder.h)
    std::optional<Language> language;   // --language ru|en
};

// A seed that is not an unsigned 64-bit decimal number is a usage error.
WindowStart readWindowStart(int argc, const char* const* argv);

// What --help prints.
std::string windowHelp();

}  // namespace airduel
