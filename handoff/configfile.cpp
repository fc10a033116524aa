// SPDX-License-Identifier: GPL-3.0-or-later
#include "configfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace airduel {

namespace {

// Closes the descriptor on every path out; the first error is the one reported.
class OutputFile {
public:
    explicit OutputFile(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
        if (fd_ < 0) throw InOutError::fromErrno(errno);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() {
        if (fd_ >= 0) ::close(fd_);
    }

    void writeAll(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int err = errno;
                // Drop whatever part got through: empty rather than half-written. Should that
                // fail too, the write error is still the one worth showing.
                [[maybe_unused]] const int truncated = ::ftruncate(fd_, 0);
                throw InOutError::fromErrno(err);
            }
            done += static_cast<std::size_t>(n);
        }
    }

    void close() {
        const int fd = fd_;
        fd_ = -1;
        // On Linux the descriptor is released even when close reports an error.
        if (::close(fd) != 0) throw InOutError::fromErrno(errno);
    }

private:
    int fd_;
};

}  // namespace

void writeConfigFile(const ScenarioTexts& texts, const std::string& path) {
    OutputFile file(path);
    std::string bytes;
    for (const std::string& text : texts) {
        bytes += text;
        bytes += "\r\n";
    }
    file.writeAll(bytes);
    file.close();
}

}  // namespace airduel
