// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenariofile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace airduel {

namespace {

std::string fileIn(const std::string& name) { return "Файл «" + name + "»"; }

std::string atLine(const std::string& name, int line) {
    return fileIn(name) + ", строка " + std::to_string(line) + ": ";
}

// The conversion message quotes the whole text; a runaway line would swamp the message, so
// quote at most this many bytes of it (cut on a character boundary).
constexpr std::size_t kQuotedBytes = 120;

std::string conversionMessage(const FieldError& e, const std::string& text) {
    if (text.size() <= kQuotedBytes) return e.what();
    // If byte 120 is a UTF-8 continuation byte (10xxxxxx), cutting there would split a character,
    // so the cut moves back to that character's first byte. text[cut] exists because the text is
    // longer than kQuotedBytes.
    std::size_t cut = kQuotedBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "'" + text.substr(0, cut) + "…' is not a valid integer value";
}

}  // namespace

void readInto(Scenario& s, const ScenarioTexts& texts) {
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        try {
            s.field(i) = toInteger(texts[static_cast<std::size_t>(i)]);
        } catch (const ConvertError& e) {
            // Adds the 0-based field index, which the converter does not know and
            // parseScenarioFile needs to name the line.
            throw FieldError(e, i);
        }
    }
}

ScenarioTexts parseScenarioTexts(std::string_view bytes, const std::string& shownName) {
    ScenarioTexts texts;
    std::size_t pos = 0;
    for (int line = 0; line < Scenario::kFieldCount; ++line) {
        if (pos >= bytes.size()) {
            throw ScenarioFileError(atLine(shownName, line + 1) + "строки нет — в файле должно быть семь строк.",
                                    line + 1);
        }
        const std::size_t lf = bytes.find('\n', pos);
        std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        const std::size_t next = lf == std::string_view::npos ? bytes.size() : lf + 1;
        // Only one CR directly before an LF belongs to the line end; a last line without LF keeps
        // its CR as text.
        if (lf != std::string_view::npos && end > pos && bytes[end - 1] == '\r') --end;
        texts[static_cast<std::size_t>(line)].assign(bytes.substr(pos, end - pos));
        pos = next;
    }
    // The seventh line's own line end is already consumed, so even a single further LF counts as
    // an eighth line.
    if (pos < bytes.size()) {
        const int line = Scenario::kFieldCount + 1;
        throw ScenarioFileError(atLine(shownName, line) + "лишняя строка — в файле должно быть ровно семь строк.", line);
    }
    return texts;
}

ScenarioFile parseScenarioFile(std::string_view bytes, const std::string& shownName) {
    ScenarioFile file{parseScenarioTexts(bytes, shownName), {}};
    try {
        readInto(file.scenario, file.texts);
    } catch (const FieldError& e) {
        const int line = e.field() + 1;
        throw ScenarioFileError(
            atLine(shownName, line) + conversionMessage(e, file.texts[static_cast<std::size_t>(e.field())]) + ".",
            line);
    }
    return file;
}

ScenarioFile readScenarioFile(const std::string& path, const std::string& shownName) {
    const std::string& name = shownName.empty() ? path : shownName;
    std::error_code ec;
    // The error_code overload does not throw, so a failed lookup ends in one of the messages below
    // instead of a filesystem_error.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) throw ScenarioFileError(fileIn(name) + " не найден.", 0);
    // On some platforms a directory opens like a file and fails only when read, so it is refused
    // beforehand.
    if (std::filesystem::is_directory(status)) throw ScenarioFileError(fileIn(name) + " — это папка, а не файл.", 0);

    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScenarioFileError(fileIn(name) + " не удалось открыть: " + std::strerror(errno) + ".", 0);
    // One byte above the limit is enough to tell a file that is too large from one of exactly the
    // limit, without reading the rest.
    std::string bytes(kMaxScenarioFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case here; only
    // badbit means that reading failed. gcount then gives the real length.
    if (in.bad()) throw ScenarioFileError(fileIn(name) + " не удалось прочитать.", 0);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxScenarioFileBytes) {
        throw ScenarioFileError(fileIn(name) + " слишком велик для файла сценария (больше " +
                                    std::to_string(kMaxScenarioFileBytes / 1024) + " КиБ).",
                                0);
    }
    return parseScenarioFile(bytes, name);
}

}  // namespace airduel
