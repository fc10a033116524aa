// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the writer targets read their outputs back with: reals in std::to_chars's shortest
// form, bit-for-bit comparison, and RFC 4180 records.

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace airduel::fuzz {

// std::to_chars's shortest round-trip form, kept on the stack.
struct Shortest {
    char buf[32];
    std::size_t size;
    explicit Shortest(double v) : size(static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf)) {}
    std::string_view view() const { return {buf, size}; }
};

inline std::string shortest(double v) { return std::string(Shortest(v).view()); }

inline bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// A number's text read as a double; nullopt unless the whole text is one.
inline std::optional<double> readReal(std::string_view text) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

using CsvRecords = std::vector<std::vector<std::string>>;

// RFC 4180 records: a quoted field may hold commas, doubled quotes and line breaks. Nullopt,
// with `why`, for text that is not such records, each ended by a line feed.
inline std::optional<CsvRecords> csvRecords(std::string_view text, std::string& why) {
    CsvRecords rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            if (!field.empty()) return why = "a quote inside an unquoted field", std::nullopt;
            for (++i;; ++i) {
                if (i >= text.size()) return why = "an unclosed quote", std::nullopt;
                if (text[i] != '"') {
                    field += text[i];
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            if (i >= text.size() || (text[i] != ',' && text[i] != '\n')) return why = "text after a closing quote", std::nullopt;
        }
        if (text[i] == ',' || text[i] == '\n') {
            row.push_back(std::move(field));
            field.clear();
            if (text[i] == '\n') {
                rows.push_back(std::move(row));
                row.clear();
            }
        } else {
            if (text[i] == '\r') return why = "a bare CR", std::nullopt;
            field += text[i];
        }
        ++i;
    }
    if (!field.empty() || !row.empty()) return why = "the last record has no line feed", std::nullopt;
    return rows;
}

}  // namespace airduel::fuzz
