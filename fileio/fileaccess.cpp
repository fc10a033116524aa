// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileaccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <random>
#include <system_error>

#include "language/language.h"
#include "report/systemerror.h"
#include "scenariotext/quotedtext.h"
#include "writeall.h"

namespace airduel {

namespace {

std::string quoted(const std::string& shownName) { return quotedText(shownName, std::string::npos); }

// What a file that is not a regular one is, for a refusal.
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return translated("это папка, а не файл");
    if (S_ISFIFO(mode)) return translated("это именованный канал (FIFO), а не обычный файл");
    if (S_ISSOCK(mode)) return translated("это сокет, а не обычный файл");
    return translated("это устройство, а не обычный файл");
}

// Why opening `path` failed with `err`, told apart as far as the file system lets us: a
// link to nothing, a folder that is not there, a folder or device in place of the file.
std::string openReason(const std::string& path, int err) {
    struct stat st {};
    if (err == ENOENT) {
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            std::error_code ec;
            const auto target = std::filesystem::read_symlink(path, ec);
            return substitute(translated("это ссылка на несуществующий файл «%1»"), {quotedText(target.string(), std::string::npos)});
        }
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (folder.empty()) folder = ".";
        if (::stat(folder.c_str(), &st) != 0 && errno == ENOENT)
            return substitute(translated("нет папки «%1»"), {quotedText(folder.string(), std::string::npos)});
    }
    if (err == EISDIR) return kindOf(S_IFDIR);
    // A FIFO without a reader, or a device without its hardware, refuses a non-blocking open.
    if ((err == ENXIO || err == ENODEV) && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return kindOf(st.st_mode);
    return systemErrorText(err);
}

enum class Step { Open, Read };

[[noreturn]] void readFailed(const std::string& shownName, Step step, const std::string& reason, int err) {
    const char* pattern = step == Step::Open ? translated("Файл «%1» не удалось открыть: %2.")
                                             : translated("Файл «%1» не удалось прочитать: %2.");
    throw FileError(substitute(pattern, {quoted(shownName), reason}), reason, err);
}

// A file that cannot be opened for reading; a folder in its place gets the shorter sentence.
[[noreturn]] void openRefused(const std::string& shownName, const std::string& reason, int err) {
    if (reason == kindOf(S_IFDIR))
        throw FileError(substitute(translated("Файл «%1» — %2."), {quoted(shownName), reason}), reason, err);
    readFailed(shownName, Step::Open, reason, err);
}

[[noreturn]] void openForReadingFailed(const std::string& path, const std::string& shownName, int err) {
    const std::string reason = openReason(path, err);
    if (reason == systemErrorText(ENOENT))
        throw FileError(substitute(translated("Файл «%1» не найден."), {quoted(shownName)}), reason, err);
    openRefused(shownName, reason, err);
}

[[noreturn]] void writeFailed(const std::string& shownName, const std::string& reason, int err,
                             bool oldKept = false) {
    throw FileError(substitute(translated("Не удалось записать файл «%1»: %2."), {quoted(shownName), reason}) +
                        (oldKept ? std::string(" ") + translated(kOldFileKept) : std::string()),
                    reason, err);
}

// Whether `path`, or a link on the way from it, lies in /dev or /proc: such names (/dev/stdout,
// /dev/fd/1, /proc/self/fd/1) stand for descriptors and devices, and are written to as
// streams even where they end at a regular file. Replacing them would replace the link.
bool namesADescriptor(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        fs::path folder = at.parent_path();
        if (folder.empty()) folder = ".";
        const fs::path real = fs::canonical(folder, ec);
        if (!ec) {
            const auto top = real.begin() != real.end() ? std::next(real.begin()) : real.end();
            if (top != real.end() && (*top == "dev" || *top == "proc")) return true;
        }
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) return false;
        at = target.is_absolute() ? target : folder / target;
    }
    return false;
}

// A name for the temporary file beside `path` that replaces it: hidden, and short enough
// for any file system whatever the length of the target's name.
std::string temporaryBeside(const std::string& path) {
    static std::mt19937_64 random(std::random_device{}() ^
                                  static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::filesystem::path target(path);
    std::string base = target.filename().string().substr(0, 64);
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, ".%012llx~", static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    return (target.parent_path() / ("." + base + suffix)).string();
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
        readFailed(shownName, Step::Open, systemErrorText(err), err);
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
            readFailed(shownName_, Step::Read, systemErrorText(err), err);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > limit) throw FileError(tooLarge, translated("файл слишком велик"), 0);
    bytes.resize(done);
    return bytes;
}

OutputFile::OutputFile(const std::string& path, const std::string& shownName, FileKinds kinds)
    : fd_(-1), path_(path), shownName_(shownName) {
    const std::string refusal = refusalBeforeOpening(path, kinds);
    if (!refusal.empty()) writeFailed(shownName, refusal, 0);

    // A regular file (or a name not taken yet, or a link, which is replaced itself) is
    // written beside and renamed over the old one only once complete, so that a full disk
    // or a killed program never leaves it empty or half-written. Streams are written as such.
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if ((!exists || S_ISREG(old.st_mode)) && !namesADescriptor(path)) {
        // The rename would replace a file that may not be written to.
        if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
            const int err = errno;
            writeFailed(shownName, systemErrorText(err), err);
        }
        int err = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporary_ = temporaryBeside(path);
            fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd_ >= 0) break;
            err = errno;
            if (err != EEXIST && err != EINTR) break;
        }
        if (fd_ >= 0) {
            regular_ = true;
            replacesOld_ = exists;
            if (exists) {
                // The new file takes the old one's place with its owner (when we may) and mode.
                if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
                    [[maybe_unused]] const int owned = ::fchown(fd_, old.st_uid, old.st_gid);
                }
                [[maybe_unused]] const int mode = ::fchmod(fd_, old.st_mode & 07777);
            }
            return;
        }
        temporary_.clear();
        // A writable file in a folder we may not create files in is still written in place.
        if (!(exists && (err == EACCES || err == EPERM))) writeFailed(shownName, openReason(path, err), err);
    }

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

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void OutputFile::fail(int err) {
    const bool kept = replacesOld_ && !temporary_.empty();
    discard();
    writeFailed(shownName_, systemErrorText(err), err, kept);
}

void OutputFile::writeAll(std::string_view bytes) {
    if (const int err = writeFully(fd_, bytes)) {
        // A file written in place: empty rather than half-written. Should that fail too,
        // the write error is still the one worth showing.
        if (regular_ && temporary_.empty()) {
            [[maybe_unused]] const int truncated = ::ftruncate(fd_, 0);
        }
        fail(err);
    }
}

void OutputFile::close() {
    if (!temporary_.empty() && ::fsync(fd_) != 0) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    // On Linux the descriptor is released even when close reports an error.
    if (::close(fd) != 0) fail(errno);
    if (temporary_.empty()) return;
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) fail(errno);
    temporary_.clear();
    // The rename itself reaches the disk with the folder; a failure here loses nothing
    // that is not also lost when the machine stops a moment before the save.
    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        [[maybe_unused]] const int synced = ::fsync(dir);
        ::close(dir);
    }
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
