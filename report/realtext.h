// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reals as the trace, both CSVs and the viewer's log write them.

#include <string>

namespace airduel {

// The shortest text that reads back as the same double (std::to_chars): 0, 25.83, 1e-05.
std::string realText(double value);

}  // namespace airduel
