// SPDX-License-Identifier: GPL-3.0-or-later
#include "spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace airduel {

namespace {

// Between fork and execve only async-signal-safe calls: write, _exit.
[[noreturn]] void reportAndExit(int fd, int err) {
    ssize_t n;
    do {
        n = ::write(fd, &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::_exit(127);
}

}  // namespace

int spawnDetached(const std::string& path, const std::vector<std::string>& arguments, const std::string& workingFolder) {
    // Everything the children need is built before fork: they must not allocate.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return err;
    }
    if (child == 0) {
        // The intermediate child: a new session, so the viewer outlives a closed terminal,
        // and a grandchild that init adopts once this one has exited.
        ::close(fds[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) reportAndExit(fds[1], errno);
        if (grandchild == 0) {
            // A fresh program expects default dispositions and nothing blocked.
            ::signal(SIGPIPE, SIG_DFL);
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            if (folder != nullptr && ::chdir(folder) != 0) reportAndExit(fds[1], errno);
            ::execve(argv[0], argv.data(), environ);
            reportAndExit(fds[1], errno);
        }
        ::_exit(0);
    }

    ::close(fds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // End of file: the pipe closed on a successful execve; four bytes: the failure's errno.
    int err = 0;
    ssize_t n;
    do {
        n = ::read(fds[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(fds[0]);
    return n == static_cast<ssize_t>(sizeof err) ? err : 0;
}

}  // namespace airduel
