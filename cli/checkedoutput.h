// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output whose every write is checked: a full disk or a closed pipe must not pass for a
// finished run. The first failure is kept with its reason; later writes are skipped.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace airduel {

class CheckedOutput {
public:
    // `where` completes "Ошибка записи ..." (e.g. "в стандартный вывод").
    CheckedOutput(std::FILE* file, std::string where) : file_(file), where_(std::move(where)) {}

    bool write(std::string_view text);
    // Flushes what is buffered; false if that or any earlier write failed.
    bool finish();
    bool ok() const { return !error_; }
    // «Ошибка записи <where>: <reason>.»
    const std::optional<std::string>& error() const { return error_; }

    // Records a failure found outside write() and finish(), such as the file's close.
    void fail(int errnum);

private:
    std::FILE* file_;
    std::string where_;
    std::optional<std::string> error_;
};

}  // namespace airduel
