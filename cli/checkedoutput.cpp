// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkedoutput.h"

#include <unistd.h>

#include <cerrno>

#include "fileio/writeall.h"
#include "language/language.h"
#include "report/errortext.h"
#include "report/systemerror.h"

namespace airduel {

namespace {

// Large enough that a report goes out in a few calls, small enough to be seen soon.
constexpr std::size_t kBufferBytes = 1 << 16;

}  // namespace

CheckedOutput::CheckedOutput(std::FILE* file, std::string where) : fd_(::fileno(file)), where_(std::move(where)) {
    // Cleared after fileno() has run, so a negative descriptor, or a flush that fails without
    // setting a code, is reported as EBADF.
    errno = 0;
    if (std::fflush(file) != 0 || fd_ < 0) fail(errno != 0 ? errno : EBADF);
}

void CheckedOutput::fail(int errnum) {
    if (error_) return;
    const std::string reason = errnum != 0 ? systemErrorText(errnum) : std::string(translated("неизвестная ошибка"));
    error_ = errorBoxText(substitute(translated("Ошибка записи %1: %2"), {where_, reason}));
}

bool CheckedOutput::write(std::string_view text) {
    if (error_) return false;
    buffer_ += text;
    // Shorter text stays buffered, so true does not yet mean written. No destructor flushes: the
    // owner must call finish() at the end.
    if (buffer_.size() >= kBufferBytes) finish();
    return ok();
}

bool CheckedOutput::finish() {
    if (error_) return false;
    // On failure the text stays in the buffer, but error_ now stops each later write from sending
    // it again.
    if (const int err = writeFully(fd_, buffer_)) fail(err);
    buffer_.clear();
    return ok();
}

}  // namespace airduel
