// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text the user gave, as it may stand inside an error message.

#include <cstddef>
#include <string>
#include <string_view>

namespace airduel {

// Runaway texts would swamp a message: this many bytes of them are quoted.
inline constexpr std::size_t kQuotedBytes = 120;

// At most `limit` bytes of `text` (cut between UTF-8 characters, then "…"), with control
// characters other than the tab escaped (\0, \r, \n, \xNN) so that none can cut the
// message short, move the cursor back over it or garble a terminal, and every byte that is
// not part of a well-formed UTF-8 character shown as \xNN, so that the message is always
// valid UTF-8. A text that needs neither comes back unchanged.
std::string quotedText(std::string_view text, std::size_t limit = kQuotedBytes);

}  // namespace airduel
