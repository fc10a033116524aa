// SPDX-License-Identifier: GPL-3.0-or-later
#include "realtext.h"

#include <charconv>

namespace airduel {

std::string realText(double value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string fixedText(double value, int digits, const std::string& decimal) {
    char buf[400];  // the largest double has 309 digits before the point
    std::string text(buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits).ptr);
    if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, decimal);
    return text;
}

}  // namespace airduel
