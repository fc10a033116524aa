// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program under test: read() on the file whose path ends in $FAILREAD_FILE
// fails with errno $FAILREAD_ERRNO (default EIO) once $FAILREAD_AFTER bytes of it have been
// read, as a failing disk or a file gone from a network share would. The bytes before that
// point are read as usual. Without $FAILREAD_AFTER every read succeeds.
#include <dlfcn.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

namespace {

bool isTheFile(int fd) {
    const char* want = std::getenv("FAILREAD_FILE");
    if (want == nullptr || *want == '\0') return false;
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0) return false;
    path[n] = '\0';
    const size_t len = strlen(want);
    return static_cast<size_t>(n) >= len && std::strcmp(path + n - len, want) == 0;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t count) {
    using Read = ssize_t (*)(int, void*, size_t);
    static const Read realRead = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
    const char* after = std::getenv("FAILREAD_AFTER");
    if (after == nullptr || !isTheFile(fd)) return realRead(fd, buf, count);

    const char* err = std::getenv("FAILREAD_ERRNO");
    const off_t limit = static_cast<off_t>(std::atoll(after));
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at >= limit) {
        errno = err ? std::atoi(err) : EIO;
        return -1;
    }
    if (static_cast<off_t>(count) > limit - at) count = static_cast<size_t>(limit - at);
    return realRead(fd, buf, count);
}
