// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output whose every write is checked: a full disk or a closed pipe must not pass for a
// finished run. The first failure is kept with its reason; later writes are skipped.
// Writes go straight to the descriptor, not through stdio: a write interrupted by a signal
// is carried on where it stopped, where stdio would drop what it had buffered.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace airduel {

class CheckedOutput {
public:
    // `where` completes "Ошибка записи ..." (e.g. "в стандартный вывод"). What stdio holds
    // for `file` is flushed first.
    CheckedOutput(std::FILE* file, std::string where);
    CheckedOutput(int fd, std::string where) : fd_(fd), where_(std::move(where)) {}
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    bool write(std::string_view text);
    // Writes out what is buffered; false if that or any earlier write failed.
    bool finish();
    bool ok() const { return !error_; }
    // «Ошибка записи <where>: <reason>.»
    const std::optional<std::string>& error() const { return error_; }

    // Records a failure found outside write() and finish(), such as the file's close.
    void fail(int errnum);

private:
    int fd_;
    std::string where_;
    std::string buffer_;
    std::optional<std::string> error_;
};

}  // namespace airduel
