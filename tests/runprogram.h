// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a built program (or /bin/sh -c for a command line) in a child process and returns its
// exit status and both outputs. The one way the tests start programs.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace airduel::testing {

struct ProgramRun {
    int status = -1;  // the exit status; 128 + signal number when killed by a signal
    int signal = 0;   // the signal that killed it; 0 when it exited
    std::string out;
    std::string err;
};

struct RunOptions {
    std::vector<std::string> unset;                        // environment variables removed
    std::vector<std::pair<std::string, std::string>> set;  // and set
    // Runs in the child just before the program starts (limits, another user).
    std::function<void()> inChild;
    // Runs here once the program has started, before any of its output is read: it may keep
    // the reader away (a full pipe) or send signals.
    std::function<void(pid_t pid, int out)> started;
    // Sees standard output so far each time more arrives; a signal number it returns is sent
    // to the program, once.
    std::function<int(const std::string& out)> signalWhen;
};

// Standard input is /dev/null.
inline ProgramRun runProgram(const std::string& path, const std::vector<std::string>& arguments,
                             const RunOptions& options = {}) {
    ProgramRun run;
    int out[2], err[2];
    if (::pipe(out) != 0) return run;
    if (::pipe(err) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
        if (const int null = ::open("/dev/null", O_RDONLY); null >= 0) {
            ::dup2(null, 0);
            ::close(null);
        }
        for (const std::string& name : options.unset) ::unsetenv(name.c_str());
        for (const auto& [name, value] : options.set) ::setenv(name.c_str(), value.c_str(), 1);
        if (options.inChild) options.inChild();
        ::execv(path.c_str(), argv.data());
        ::_exit(126);
    }
    ::close(out[1]);
    ::close(err[1]);
    if (options.started) options.started(pid, out[0]);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&run.out, &run.err};
    bool signalled = false;
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buf[4096];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                into[i]->append(buf, static_cast<std::size_t>(n));
                if (i == 0 && options.signalWhen && !signalled) {
                    if (const int sig = options.signalWhen(run.out); sig != 0) {
                        ::kill(pid, sig);
                        signalled = true;
                    }
                }
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& p : fds)
        if (p.fd >= 0) ::close(p.fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + run.signal;
    return run;
}

// A command line run by the shell, for what needs one: redirections, ulimit, pipelines.
inline ProgramRun runShell(const std::string& commandLine, const RunOptions& options = {}) {
    return runProgram("/bin/sh", {"-c", commandLine}, options);
}

// What a session without any display looks like.
inline RunOptions withoutDisplay() {
    RunOptions options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    return options;
}

}  // namespace airduel::testing
