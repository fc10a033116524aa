// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File errors of the viewer hand-off as numbered I/O errors: a fixed code per kind of
// failure (the Windows error code of the same failure) and a fixed English message per
// code, so the error box reads the same whatever the C library's own wording.

#include <stdexcept>
#include <string>

namespace airduel {

// "File not found" (2), "Invalid filename" (3), "Too many open files" (4),
// "File access denied" (5), "Read beyond end of file" (100), "Disk full" (101),
// "Invalid numeric input" (106); any other code gives "I/O error <code>".
std::string inOutErrorMessage(int code);

// The I/O error code for an errno value: permission failures are 5, a missing folder 3,
// too many open files 4, a full disk 112, a busy file 32 (a sharing violation); any other
// errno value is used as the code unchanged.
int inOutCodeFromErrno(int err);

class InOutError : public std::runtime_error {
public:
    explicit InOutError(int code) : std::runtime_error(inOutErrorMessage(code)), code_(code) {}
    // The code's message followed by what went wrong, where the code alone would not say it.
    InOutError(int code, const std::string& detail)
        : std::runtime_error(inOutErrorMessage(code) + ": " + detail), code_(code) {}
    static InOutError fromErrno(int err) { return InOutError(inOutCodeFromErrno(err)); }

    int code() const { return code_; }

private:
    int code_;
};

}  // namespace airduel
