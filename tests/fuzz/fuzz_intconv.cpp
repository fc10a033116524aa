// SPDX-License-Identifier: GPL-3.0-or-later
// The strict integer conversion against a second implementation that works the other way
// round: it first checks the shape of the whole text, then reads the digits into an
// unbounded number (a digit string) and applies the range rules once, at the end. The
// conversion under test checks its bound digit by digit in 32 bits; both must agree on
// validity and value for every byte string, and an invalid text must raise the error that
// quotes it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "scenariotext/intconv.h"
#include "scenariotext/quotedtext.h"

namespace {

int digitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < base ? d : -1;
}

// An unsigned number of any size: its digits without leading zeros, lower case; "" is 0.
struct Unbounded {
    std::string digits;
    int base;

    bool notAbove(std::string_view limit) const {
        if (digits.size() != limit.size()) return digits.size() < limit.size();
        return digits <= limit;  // same length, and '0'-'9' sort before 'a'-'f'
    }
    std::int64_t value() const {  // only once notAbove a 32-bit limit
        std::int64_t v = 0;
        for (char c : digits) v = v * base + digitValue(c, base);
        return v;
    }
};

std::optional<Unbounded> readDigits(std::string_view body, int base) {
    if (body.empty()) return std::nullopt;
    Unbounded n{"", base};
    for (char c : body) {
        const int d = digitValue(c, base);
        if (d < 0) return std::nullopt;
        if (n.digits.empty() && d == 0) continue;
        n.digits.push_back("0123456789abcdef"[d]);
    }
    return n;
}

std::optional<std::int32_t> reference(std::string_view text) {
    const std::size_t blanks = text.find_first_not_of(' ');
    if (blanks == std::string_view::npos) return std::nullopt;  // empty, or blanks only
    std::string_view rest = text.substr(blanks);
    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) return std::nullopt;

    std::size_t prefix = 0;
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') prefix = 1;
    else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) prefix = 2;

    if (prefix == 0) {
        const auto n = readDigits(rest, 10);
        if (!n || !n->notAbove(negative ? "2147483648" : "2147483647")) return std::nullopt;
        return static_cast<std::int32_t>(negative ? -n->value() : n->value());
    }
    const auto n = readDigits(rest.substr(prefix), 16);
    if (!n || !n->notAbove("ffffffff")) return std::nullopt;
    // The 32 bits as two's complement, then negated modulo 2^32.
    std::int64_t v = n->value();
    if (v >= (std::int64_t{1} << 31)) v -= std::int64_t{1} << 32;
    if (negative) v = -v;
    if (v >= (std::int64_t{1} << 31)) v -= std::int64_t{1} << 32;
    return static_cast<std::int32_t>(v);
}

[[noreturn]] void fail(std::string_view text, const char* what) {
    std::fprintf(stderr, "conversion mismatch (%s) on %zu bytes:", what, text.size());
    for (unsigned char c : text) std::fprintf(stderr, " %02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> got = airduel::parseInteger(text);
    const std::optional<std::int32_t> want = reference(text);
    if (got.has_value() != want.has_value()) fail(text, "validity");
    if (got && *got != *want) fail(text, "value");

    try {
        const std::int32_t v = airduel::toInteger(text);
        if (!want || v != *want) fail(text, "toInteger accepted");
    } catch (const airduel::ConvertError& e) {
        if (want) fail(text, "toInteger refused");
        // The text is quoted cut and escaped: whatever it holds, the message is short and
        // free of control characters (a NUL would end it early, a CR garble a terminal).
        const std::string full = "'" + airduel::quotedText(text) + "' is not a valid integer value";
        const std::string_view got = e.what();
        if (got != full) fail(text, "message");
        if (got.size() > 4 * airduel::kQuotedBytes + 64) fail(text, "message not cut");  // a byte: \xNN at most
        for (unsigned char c : got)
            if ((c < 0x20 && c != '\t') || c == 0x7F) fail(text, "control character in the message");
    }
    return 0;
}
