// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one loop that writes a whole buffer to a descriptor: the batch program's output, a
// saved file and the last-resort message all go through it, so a short write, a signal and
// a write that writes nothing are handled alike everywhere.

#include <string_view>

namespace airduel {

// Writes all of `bytes` to `fd`, going on after a signal (EINTR) and after a short write.
// Returns 0 once everything is written, else the error; a write that writes nothing and
// reports no error is EIO rather than a loop without end. Calls nothing but write(2), so a
// terminate handler may use it.
int writeFully(int fd, std::string_view bytes) noexcept;

}  // namespace airduel
