// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileaccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "report/systemerror.h"
#include "scenariotext/quotedtext.h"

namespace airduel {

namespace {

std::string named(const std::string& shownName) { return "«" + quotedText(shownName, std::string::npos) + "»"; }

// What a file that is not a regular one is, for a refusal.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "это папка, а не файл";
    if (S_ISFIFO(mode)) return "это именованный канал (FIFO), а не обычный файл";
    if (S_ISSOCK(mode)) return "это сокет, а не обычный файл";
    return "это устройство, а не обычный файл";
}

// Why opening `path` failed with `err`, told apart as far as the file system lets us: a
// link to nothing, a folder that is not there, a folder or device in place of the file.
std::string openReason(const std::string& path, int err) {
    struct stat st {};
    if (err == ENOENT) {
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            std::error_code ec;
            const auto target = std::filesystem::read_symlink(path, ec);
            return "это ссылка на несуществующий файл «" + quotedText(target.string(), std::string::npos) + "»";
        }
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (folder.empty()) folder = ".";
        if (::stat(folder.c_str(), &st) != 0 && errno == ENOENT)
            return "нет папки «" + quotedText(folder.string(), std::string::npos) + "»";
    }
    if (err == EISDIR) return kindOf(S_IFDIR);
    // A FIFO without a reader, or a device without its hardware, refuses a non-blocking open.
    if ((err == ENXIO || err == ENODEV) && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return kindOf(st.st_mode);
    return systemErrorText(err);
}

[[noreturn]] void readFailed(const std::string& shownName, const std::string& verb, const std::string& reason,
                             int err) {
    throw FileError("Файл " + named(shownName) + " не удалось " + verb + ": " + reason + ".", reason, err);
}

// A file that cannot be opened for reading; a folder in its place gets the shorter sentence.
[[noreturn]] void openRefused(const std::string& shownName, const std::string& reason, int err) {
    if (reason == kindOf(S_IFDIR)) throw FileError("Файл " + named(shownName) + " — " + reason + ".", reason, err);
    readFailed(shownName, "открыть", reason, err);
}

[[noreturn]] void openForReadingFailed(const std::string& path, const std::string& shownName, int err) {
    const std::string reason = openReason(path, err);
    if (reason == systemErrorText(ENOENT)) throw FileError("Файл " + named(shownName) + " не найден.", reason, err);
    openRefused(shownName, reason, err);
}

[[noreturn]] void writeFailed(const std::string& shownName, const std::string& reason, int err) {
    throw FileError("Не удалось записать файл " + named(shownName) + ": " + reason + ".", reason, err);
}

// Back to blocking reads and writes once the file is known to be a regular one (or the
// caller accepts a stream).
void clearNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// For the window programs a name that is not a regular file is refused before it is even
// opened: opening a device can have effects of its own. Returns an empty reason when the
// name may be opened (also when it does not exist yet).
std::string refusalBeforeOpening(const std::string& path, FileKinds kinds) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return kindOf(st.st_mode);
    if (kinds == FileKinds::RegularOnly && !S_ISREG(st.st_mode)) return kindOf(st.st_mode);
    return {};
}

int openFlags(FileKinds kinds) {
    // A non-blocking open returns at once on a FIFO that no one else has open; the file's
    // kind is checked right after.
    return O_CLOEXEC | O_NOCTTY | (kinds == FileKinds::RegularOnly ? O_NONBLOCK : 0);
}

}  // namespace

InputFile::InputFile(const std::string& path, const std::string& shownName, FileKinds kinds)
    : fd_(-1), shownName_(shownName) {
    const std::string refusal = refusalBeforeOpening(path, kinds);
    if (!refusal.empty()) openRefused(shownName, refusal, 0);

    do {
        fd_ = ::open(path.c_str(), O_RDONLY | openFlags(kinds));
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) openForReadingFailed(path, shownName, errno);

    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        ::close(fd_);
        readFailed(shownName, "открыть", systemErrorText(err), err);
    }
    // Also what changed between the check above and the open.
    const std::string late = S_ISDIR(st.st_mode) || (kinds == FileKinds::RegularOnly && !S_ISREG(st.st_mode))
                                 ? kindOf(st.st_mode)
                                 : std::string();
    if (!late.empty()) {
        ::close(fd_);
        openRefused(shownName, late, 0);
    }
    clearNonBlocking(fd_);
}

InputFile::~InputFile() { ::close(fd_); }

std::string InputFile::readAtMost(std::size_t limit, const std::string& tooLarge) {
    std::string bytes(limit + 1, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            readFailed(shownName_, "прочитать", systemErrorText(err), err);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > limit) throw FileError(tooLarge, "файл слишком велик", 0);
    bytes.resize(done);
    return bytes;
}

OutputFile::OutputFile(const std::string& path, const std::string& shownName, FileKinds kinds)
    : fd_(-1), shownName_(shownName) {
    const std::string refusal = refusalBeforeOpening(path, kinds);
    if (!refusal.empty()) writeFailed(shownName, refusal, 0);

    do {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | openFlags(kinds), 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        const int err = errno;
        writeFailed(shownName, openReason(path, err), err);
    }

    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int err = errno;
        ::close(fd_);
        writeFailed(shownName, systemErrorText(err), err);
    }
    regular_ = S_ISREG(st.st_mode);
    if (kinds == FileKinds::RegularOnly && !regular_) {
        ::close(fd_);
        writeFailed(shownName, kindOf(st.st_mode), 0);
    }
    clearNonBlocking(fd_);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

void OutputFile::fail(int err) const { writeFailed(shownName_, systemErrorText(err), err); }

void OutputFile::writeAll(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            // Empty rather than half-written. Should that fail too, the write error is still
            // the one worth showing.
            if (regular_) {
                [[maybe_unused]] const int truncated = ::ftruncate(fd_, 0);
            }
            fail(err);
        }
        done += static_cast<std::size_t>(n);
    }
}

void OutputFile::close() {
    const int fd = fd_;
    fd_ = -1;
    // On Linux the descriptor is released even when close reports an error.
    if (::close(fd) != 0) fail(errno);
}

int OutputFile::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

std::string readFile(const std::string& path, const std::string& shownName, FileKinds kinds, std::size_t limit,
                     const std::string& tooLarge) {
    InputFile file(path, shownName, kinds);
    return file.readAtMost(limit, tooLarge);
}

void writeFile(const std::string& path, const std::string& shownName, std::string_view bytes, FileKinds kinds) {
    OutputFile file(path, shownName, kinds);
    file.writeAll(bytes);
    file.close();
}

}  // namespace airduel
