// SPDX-License-Identifier: GPL-3.0-or-later
#include "realtext.h"

#include <charconv>

namespace airduel {

std::string realText(double value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

}  // namespace airduel
