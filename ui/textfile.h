// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a text the user asked for (the results as CSV) into a file of the user's choice.

#include <string>

namespace airduel {

// Creates or truncates `path` and writes `bytes`. A failure throws std::runtime_error
// "Не удалось записать файл «<shownName>»: <reason>", the reason in Russian; a file whose
// writing failed part-way is left empty rather than half-written.
void saveTextFile(const std::string& path, const std::string& bytes, const std::string& shownName);

}  // namespace airduel
