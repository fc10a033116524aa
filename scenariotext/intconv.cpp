// SPDX-License-Identifier: GPL-3.0-or-later
#include "intconv.h"

#include <charconv>

#include "quotedtext.h"

namespace airduel {

namespace {

// Strict text-to-number conversion: parseInteger reads the sign and base, then accumulates digits
// in unsigned arithmetic, and toInteger turns its empty result into a ConvertError. Here -1 marks
// a character that is no hexadecimal digit, which makes parseInteger refuse the whole text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> parseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    // Blanks are skipped only before the sign, so "- 5" and "+-5" are both refused.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Refuses empty, blank and sign-only texts, and makes the read of text[i] below valid.
    if (i == text.size()) return std::nullopt;

    const bool hex = text[i] == '$' || text[i] == 'x' || text[i] == 'X' ||
                     (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X'));
    if (hex) {
        i += text[i] == '0' ? 2 : 1;
        if (i == text.size()) return std::nullopt;
        std::uint32_t value = 0;
        for (; i < text.size(); ++i) {
            const int d = hexDigit(text[i]);
            // Above 0x0FFFFFFF the top four bits are in use and another digit would push them out;
            // leading zeros cost nothing.
            if (d < 0 || value > 0x0FFFFFFFu) return std::nullopt;
            value = value * 16 + static_cast<std::uint32_t>(d);
        }
        if (negative) value = 0u - value;
        // $FFFFFFFF therefore gives -1, and so does -$1.
        return static_cast<std::int32_t>(value);  // the 32 bits as two's complement
    }

    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Up to 214748364 a further digit gives at most 2147483649, which still fits 32 unsigned
        // bits; the exact bound is checked after the loop.
        if (c < '0' || c > '9' || value > 214748364u) return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
    if (value > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

std::optional<std::uint64_t> parseUnsigned64(std::string_view text) {
    // from_chars takes no sign and no blanks for an unsigned type, and stops at the first
    // character that is not a digit.
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

std::int32_t toInteger(std::string_view text) {
    if (auto v = parseInteger(text)) return *v;
    throw ConvertError("'" + quotedText(text) + "' is not a valid integer value");
}

}  // namespace airduel
