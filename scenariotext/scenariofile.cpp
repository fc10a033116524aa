// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenariofile.h"

#include "quotedtext.h"

#include "language/language.h"

namespace airduel {

namespace {

// Writes and reads the seven-line scenario format: parseScenarioTexts checks the shape of the
// file, then readInto converts the texts, and both kinds of failure leave parseScenarioFile as a
// ScenarioFileError that opens with this prefix. The npos limit quotes the file name in full,
// however long.
std::string atLine(const std::string& name, int line) {
    return substitute(translated("Файл «%1», строка %2: "), {quotedText(name, std::string::npos), std::to_string(line)});
}

}  // namespace

// parseScenarioTexts gives the same texts back only while none of them contains a line feed, which
// would split it into two lines.
std::string configFileBytes(const ScenarioTexts& texts) {
    std::string bytes;
    for (const std::string& text : texts) {
        bytes += text;
        bytes += "\r\n";
    }
    return bytes;
}

void readInto(Scenario& s, const ScenarioTexts& texts) {
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        try {
            s.field(i) = toInteger(texts[static_cast<std::size_t>(i)]);
        } catch (const ConvertError& e) {
            // FieldError derives from ConvertError, so a caller that doesn't need the field can
            // catch the base class.
            throw FieldError(e, i);
        }
    }
}

ScenarioTexts parseScenarioTexts(std::string_view bytes, const std::string& shownName) {
    // Some editors start a UTF-8 file with a byte-order mark; it is no part of the first
    // line. (Ours never write one.)
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    ScenarioTexts texts;
    std::size_t pos = 0;
    for (int line = 0; line < Scenario::kFieldCount; ++line) {
        // An empty seventh text needs its own line end: after six ended lines and nothing more,
        // the seventh counts as missing.
        if (pos >= bytes.size()) {
            throw ScenarioFileError(atLine(shownName, line + 1) + translated("строки нет — в файле должно быть семь строк."),
                                    line + 1);
        }
        const std::size_t lf = bytes.find('\n', pos);
        std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        const std::size_t next = lf == std::string_view::npos ? bytes.size() : lf + 1;
        // Only one CR directly before the LF is dropped. The end > pos test keeps an empty first
        // line from indexing before the start of the bytes.
        if (lf != std::string_view::npos && end > pos && bytes[end - 1] == '\r') --end;
        texts[static_cast<std::size_t>(line)].assign(bytes.substr(pos, end - pos));
        pos = next;
    }
    // The seventh line's end is already consumed here, so even a blank eighth line is refused.
    if (pos < bytes.size()) {
        const int line = Scenario::kFieldCount + 1;
        throw ScenarioFileError(atLine(shownName, line) + translated("лишняя строка — в файле должно быть ровно семь строк."), line);
    }
    return texts;
}

ScenarioFile parseScenarioFile(std::string_view bytes, const std::string& shownName) {
    // The split comes first, so a wrong number of lines is reported ahead of an invalid number in
    // an earlier line.
    ScenarioFile file{parseScenarioTexts(bytes, shownName), {}};
    try {
        readInto(file.scenario, file.texts);
    } catch (const FieldError& e) {
        const int line = e.field() + 1;
        throw ScenarioFileError(
            atLine(shownName, line) + e.what() + ".",
            line);
    }
    return file;
}

}  // namespace airduel
