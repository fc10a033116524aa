// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkedoutput.h"

#include <cerrno>

#include "report/errortext.h"
#include "report/systemerror.h"

namespace airduel {

void CheckedOutput::fail(int errnum) {
    if (error_) return;
    const std::string reason = errnum != 0 ? systemErrorText(errnum) : "неизвестная ошибка";
    error_ = errorBoxText("Ошибка записи " + where_ + ": " + reason);
}

bool CheckedOutput::write(std::string_view text) {
    if (error_) return false;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::ferror(file_)) fail(errno);
    return ok();
}

bool CheckedOutput::finish() {
    if (error_) return false;
    errno = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_)) fail(errno);
    return ok();
}

}  // namespace airduel
