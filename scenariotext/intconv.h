// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Strict conversion of an input field's text to a 32-bit integer: blanks, one sign, then
// decimal digits or a hexadecimal number ($1F, x1F, 0x1F), and nothing else.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace airduel {

class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::optional<std::int32_t> parseInteger(std::string_view text);

// A seed or a stream number: decimal digits only, 0 to 2^64-1, nothing else.
std::optional<std::uint64_t> parseUnsigned64(std::string_view text);

// As parseInteger, but an invalid text raises ConvertError quoting it (as quotedText
// shows it: a runaway text in part, control characters escaped).
std::int32_t toInteger(std::string_view text);

}  // namespace airduel
