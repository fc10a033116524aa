// SPDX-License-Identifier: GPL-3.0-or-later
// The one write-all loop: a buffer larger than a pipe holds goes out whole, in order, and a
// descriptor that cannot be written gives its error rather than a loop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "fileio/writeall.h"

namespace airduel {
namespace {

TEST(WriteFully, WritesEverythingThroughShortWrites) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string bytes(1 << 20, '\0');  // many times a pipe's buffer: many short writes
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    std::string read;
    std::thread reader([&] {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0) read.append(buf, static_cast<std::size_t>(n));
    });
    EXPECT_EQ(writeFully(fds[1], bytes), 0);
    ::close(fds[1]);
    reader.join();
    ::close(fds[0]);
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(writeFully(fds[1], ""), 0);  // nothing to write touches no descriptor
}

TEST(WriteFully, GivesTheErrorOfADescriptorThatCannotBeWritten) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_EQ(writeFully(fds[0], "x"), EBADF);  // the read end
    ::close(fds[0]);
    const auto previous = std::signal(SIGPIPE, SIG_IGN);  // the error, not the signal
    EXPECT_EQ(writeFully(fds[1], "x"), EPIPE);
    std::signal(SIGPIPE, previous);
    ::close(fds[1]);
    EXPECT_EQ(writeFully(fds[1], "x"), EBADF);
}

}  // namespace
}  // namespace airduel
