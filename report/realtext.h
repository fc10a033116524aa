// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reals as the programs write them: shortest, as the trace, both CSVs and the viewer's log
// do, or with a fixed number of decimals, as the reports do.

#include <string>

namespace airduel {

// The shortest text that reads back as the same double (std::to_chars): 0, 25.83, 1e-05.
std::string realText(double value);

// `digits` decimals, rounded as std::to_chars rounds, with `decimal` for the point: 25.830.
// Independent of the locale: the symbols are the caller's to choose.
std::string fixedText(double value, int digits, const std::string& decimal = ".");

}  // namespace airduel
