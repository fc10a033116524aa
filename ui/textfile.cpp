// SPDX-License-Identifier: GPL-3.0-or-later
#include "textfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "report/systemerror.h"

namespace airduel {

namespace {

// Writes a byte string to a file through POSIX calls, turning a failed open, write or close into
// one exception built here from errno.
[[noreturn]] void fail(const std::string& shownName, int err) {
    throw std::runtime_error("Не удалось записать файл «" + shownName + "»: " + systemErrorText(err));
}

}  // namespace

void saveTextFile(const std::string& path, const std::string& bytes, const std::string& shownName) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) fail(shownName, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked: if 4 of 10 go, the next pass sends 6 from
        // offset 4.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because the cleanup calls below can overwrite errno.
            const int err = errno;
            [[maybe_unused]] const int truncated = ::ftruncate(fd, 0);
            ::close(fd);
            fail(shownName, err);
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a delayed write error only here.
    if (::close(fd) != 0) fail(shownName, errno);
}

}  // namespace airduel
