// SPDX-License-Identifier: GPL-3.0-or-later
#include "inouterror.h"

#include <cerrno>

namespace airduel {

// Turns errno values into fixed codes and codes into fixed English messages. InOutError::fromErrno
// chains the two: EROFS becomes 5, then "File access denied", while EBUSY becomes 32, which has no
// case here and reads "I/O error 32".
std::string inOutErrorMessage(int code) {
    switch (code) {
        case 2: return "File not found";
        case 3: return "Invalid filename";
        case 4: return "Too many open files";
        case 5: return "File access denied";
        case 100: return "Read beyond end of file";
        case 101: return "Disk full";
        case 106: return "Invalid numeric input";
        default: return "I/O error " + std::to_string(code);
    }
}

// Unlisted values pass through, so EFBIG, 27 on Linux, reads "I/O error 27".
int inOutCodeFromErrno(int err) {
    switch (err) {
        case EACCES:
        case EROFS:
        case EPERM: return 5;     // ERROR_ACCESS_DENIED
        case ENOENT:
        case ENOTDIR: return 3;   // ERROR_PATH_NOT_FOUND: config.dat itself is always created
        case EMFILE:
        case ENFILE: return 4;    // ERROR_TOO_MANY_OPEN_FILES
        case ENOSPC: return 112;  // ERROR_DISK_FULL
        case ETXTBSY:
        case EBUSY: return 32;    // ERROR_SHARING_VIOLATION
        default: return err;
    }
}

}  // namespace airduel
