// SPDX-License-Identifier: GPL-3.0-or-later
#include "quotedtext.h"

namespace airduel {

namespace {

// Length of the well-formed UTF-8 character at the start of `s` (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when its first byte starts none.
std::size_t utf8Length(std::string_view s) {
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(0);
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < n || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    return n;
}

void escapeByte(std::string& out, unsigned char u) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[u >> 4];
    out += kHex[u & 0xF];
}

}  // namespace

std::string quotedText(std::string_view text, std::size_t limit) {
    bool cut = false;
    if (text.size() > limit) {
        // Never half a character: a well-formed one that straddles the limit is left out
        // whole; bytes that make no character are cut where the limit falls.
        std::size_t start = limit;
        while (start > 0 && limit - start < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        const std::size_t end = start < limit && utf8Length(text.substr(start)) > limit - start ? start : limit;
        text = text.substr(0, end);
        cut = true;
    }
    std::string out;
    out.reserve(text.size() + 3);
    for (std::size_t i = 0; i < text.size();) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u >= 0x80) {
            // A byte that starts no character would make the whole message invalid text
            // for a JSON writer, a terminal or the window.
            const std::size_t n = utf8Length(text.substr(i));
            if (n == 0) {
                escapeByte(out, u);
                ++i;
            } else {
                out += text.substr(i, n);
                i += n;
            }
            continue;
        }
        ++i;
        if (u >= 0x20 && u != 0x7F) {
            out += static_cast<char>(u);
            continue;
        }
        switch (u) {
            case '\t': out += '\t'; break;
            case '\0': out += "\\0"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: escapeByte(out, u);
        }
    }
    if (cut) out += "…";
    return out;
}

}  // namespace airduel
