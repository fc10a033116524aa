#include "configread.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "sim/intconv.h"

namespace airduel::panorama {

namespace {

std::string fileIn(const std::string& name) { return "Файл «" + name + "»"; }

std::string atLine(const std::string& name, int line) {
    return fileIn(name) + ", строка " + std::to_string(line) + ": ";
}

// A message box sentence ends with a full stop; UTF-8 letters end in bytes above '.'.
std::string sentence(std::string text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

// The conversion message quotes the whole line; a runaway line would swamp the box, so
// quote at most this many bytes of it (cut on a character boundary).
constexpr std::size_t kQuotedBytes = 120;

std::string quotedPart(const std::string& text) {
    std::size_t cut = kQuotedBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "…";
}

}  // namespace

Config parseConfig(const std::string& bytes, const std::string& shownName) {
    Config config;
    try {
        config.texts = parseScenarioTexts(bytes, shownName);
    } catch (const ScenarioFileError& e) {
        if (e.line() > Scenario::kFieldCount)
            throw ConfigError(atLine(shownName, e.line()) + "лишняя строка — в файле должно быть ровно семь строк.",
                              e.line());
        throw ConfigError(atLine(shownName, e.line()) + "строки нет — в файле должно быть семь строк.", e.line());
    }
    // Field by field, the first invalid line is the one reported.
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        const std::string& text = config.texts[static_cast<std::size_t>(i)];
        try {
            config.scenario.field(i) = toInteger(text);
        } catch (const ConvertError& e) {
            // The conversion's own message, unless the line is too long to quote whole.
            const std::string detail = text.size() <= kQuotedBytes
                ? std::string(e.what())
                : "'" + quotedPart(text) + "' is not a valid integer value";
            throw ConfigError(sentence(atLine(shownName, i + 1) + detail), i + 1);
        }
    }
    return config;
}

Config readConfig(const std::string& path, const std::string& shownName) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) throw ConfigError(fileIn(shownName) + " не найден.", 0);
    if (std::filesystem::is_directory(status)) throw ConfigError(fileIn(shownName) + " — это папка, а не файл.", 0);

    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError(sentence(fileIn(shownName) + " не удалось открыть: " + std::strerror(errno)), 0);
    std::string bytes(kMaxConfigBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) throw ConfigError(fileIn(shownName) + " не удалось прочитать.", 0);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxConfigBytes)
        throw ConfigError(fileIn(shownName) + " слишком велик для файла сценария (больше " +
                              std::to_string(kMaxConfigBytes / 1024) + " КиБ).",
                          0);
    return parseConfig(bytes, shownName);
}

}  // namespace airduel::panorama
