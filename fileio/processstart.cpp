// SPDX-License-Identifier: GPL-3.0-or-later
#include "processstart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <string>

#include "language/language.h"
#include "scenariotext/quotedtext.h"
#include "writeall.h"

namespace airduel {

namespace {

const char* gProgram = "airduel";

[[noreturn]] void onTerminate() {
    std::string what = translated("неизвестное исключение");
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = quotedText(ex.what());
        } catch (...) {
        }
    } else {
        what = translated("программа прервана");
    }
    // Nothing is left to tell a failure to.
    const std::string message = std::string(gProgram) + ": " + substitute(translated("внутренняя ошибка: %1."), {what}) + "\n";
    [[maybe_unused]] const int failed = writeFully(STDERR_FILENO, message);
    // Whatever state the program is in, nothing of it is run on the way out.
    std::_Exit(1);
}

}  // namespace

void keepStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor is this one.
        const int opened = ::open("/dev/null", O_RDONLY);
        if (opened != fd && opened >= 0) ::close(opened);
    }
}

void installLastResortHandler(const char* program) {
    gProgram = program;
    std::set_terminate(onTerminate);
}

}  // namespace airduel
