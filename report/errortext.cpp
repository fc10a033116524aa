// SPDX-License-Identifier: GPL-3.0-or-later
#include "errortext.h"

namespace airduel {

std::string errorBoxText(const std::string& message) {
    // In UTF-8 the last byte of a non-ASCII character is above the full stop, as its code is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

}  // namespace airduel
