// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of an error box, in the window program, the viewer and the batch program alike.

#include <string>

namespace airduel {

// A full stop is appended unless the message is empty or already ends in a character whose
// code is not above the full stop's, such as '.', '!' or ')'.
std::string errorBoxText(const std::string& message);

}  // namespace airduel
