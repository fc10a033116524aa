// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldnames.h"

#include "scenariofile.h"

namespace airduel {

// Translates between a field's 0-based index and what the user types or reads, with kFieldNames as
// the one source of spellings. Names must match exactly, case included; a number is tried only
// after them.
std::optional<int> fieldIndex(std::string_view text) {
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        if (text == kFieldNames[static_cast<std::size_t>(i)]) return i;
    }
    static_assert(Scenario::kFieldCount <= 9, "a field's number is one digit");
    // "3" gives index 2; "0", "8" and "12" are refused.
    if (text.size() == 1 && text[0] >= '1' && text[0] < '1' + Scenario::kFieldCount) return text[0] - '1';
    return std::nullopt;
}

std::string fieldNameList() {
    std::string list;
    for (const char* name : kFieldNames) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

std::string notAnInputText(std::string_view shownName) {
    return "'" + std::string(shownName) + "' is not an input (" + fieldNameList() + " or 1-" +
           std::to_string(Scenario::kFieldCount) + ")";
}

// The index is printed plus one, which makes it the same number fieldIndex accepts.
std::string fieldErrorText(const FieldError& error) {
    return std::string(kFieldNames[static_cast<std::size_t>(error.field())]) + " (" + std::to_string(error.field() + 1) +
           "): " + error.what();
}

}  // namespace airduel
