// SPDX-License-Identifier: GPL-3.0-or-later
// What every program does first: standard descriptors that were closed are taken before
// any file can take them, and an exception nothing caught ends the program with a message.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fileio/processstart.h"
#include "tests/testfiles.h"

using namespace airduel;
using namespace testfiles;

namespace {

// Started with 0, 1 and 2 closed, in any combination: a file opened next gets a descriptor
// above 2, and a write to a closed standard output fails instead of reaching that file.
TEST(ProcessStart, ClosedStandardDescriptorsAreTakenBeforeAnyFile) {
    const TempDir dir;
    const std::string file = (dir.path() / "trace.jsonl").string();
    for (const std::vector<int>& closed : {std::vector<int>{1}, {0}, {2}, {0, 1, 2}}) {
        const std::string result = runInChild([&] {
            for (int fd : closed) ::close(fd);
            keepStandardDescriptors();
            const int opened = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            errno = 0;
            // Nothing to write: only whether the descriptor may be written to.
            const ssize_t n = ::write(STDOUT_FILENO, "", 0);
            const bool stdoutClosed = std::find(closed.begin(), closed.end(), 1) != closed.end();
            return std::to_string(opened > 2) + "|" + std::to_string(stdoutClosed ? n == -1 && errno == EBADF : n == 0);
        });
        EXPECT_EQ(result, "1|1") << "closed " << closed.size() << ": " << closed.front();
        EXPECT_EQ(readBytes(file), "");
    }
}

// Thrown on a thread of its own, so that nothing (not the test framework) catches it.
TEST(ProcessStart, AnExceptionNothingCaughtEndsTheProgramWithAMessageAndStatusOne) {
    EXPECT_EXIT(
        {
            installLastResortHandler("airduel-cli");
            std::thread([] { throw std::runtime_error("name t\xff"); }).join();
        },
        ::testing::ExitedWithCode(1), "airduel-cli: внутренняя ошибка: name t\\\\xFF\\.\n");
    EXPECT_EXIT(
        {
            installLastResortHandler("Panorama");
            std::thread([] { throw 42; }).join();
        },
        ::testing::ExitedWithCode(1), "Panorama: внутренняя ошибка: неизвестное исключение\\.\n");
}

}  // namespace
