// SPDX-License-Identifier: GPL-3.0-or-later
#include "writeall.h"

#include <unistd.h>

#include <cerrno>

namespace airduel {

int writeFully(int fd, std::string_view bytes) noexcept {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;  // a signal (a stop request) is no write error
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace airduel
