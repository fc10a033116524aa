// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a config.dat-style file from any bytes (long lines, NUL bytes, a missing final
// line end, too few or too many lines): either seven texts and then seven values or a
// clear error naming the file and the line, never a crash. The result is checked against a
// plain line split: the lines end at LF, one CR before an LF belongs to the line end, and a
// last line may lack its end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenariotext/intconv.h"
#include "scenariotext/quotedtext.h"
#include "scenariotext/scenariofile.h"

namespace {

constexpr const char* kName = "config.dat";

[[noreturn]] void fail(std::string_view bytes, const char* what) {
    std::fprintf(stderr, "scenario file mismatch (%s) on %zu bytes\n", what, bytes.size());
    std::abort();
}

std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') {
            line.push_back(bytes[i]);
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        line.clear();
    }
    if (!bytes.empty() && bytes.back() != '\n') lines.push_back(std::move(line));
    return lines;
}

void checkValues(std::string_view bytes, const airduel::ScenarioTexts& texts) {
    // The fields after the first invalid text must keep what they held.
    constexpr std::int32_t kSentinel = 0x5A5A5A5A;
    airduel::Scenario s{kSentinel, kSentinel, kSentinel, kSentinel, kSentinel, kSentinel, kSentinel};
    int firstInvalid = airduel::Scenario::kFieldCount;
    std::array<std::int32_t, airduel::Scenario::kFieldCount> want{};
    for (int i = 0; i < airduel::Scenario::kFieldCount; ++i) {
        const std::optional<std::int32_t> v = airduel::parseInteger(texts[i]);
        if (!v) {
            firstInvalid = i;
            break;
        }
        want[i] = *v;
    }
    for (int i = firstInvalid; i < airduel::Scenario::kFieldCount; ++i) want[i] = kSentinel;

    try {
        airduel::readInto(s, texts);
        if (firstInvalid != airduel::Scenario::kFieldCount) fail(bytes, "invalid text accepted");
    } catch (const airduel::ConvertError& e) {
        if (firstInvalid == airduel::Scenario::kFieldCount) fail(bytes, "valid texts refused");
        // The text is quoted cut and escaped: whatever it holds, the message is short and
        // free of control characters (a NUL would end it early, a CR garble a terminal).
        const std::string full = "'" + airduel::quotedText(texts[firstInvalid]) + "' is not a valid integer value";
        const std::string_view got = e.what();
        if (got != full) fail(bytes, "message");
        if (got.size() > 4 * airduel::kQuotedBytes + 64) fail(bytes, "message not cut");  // a byte: \xNN at most
        for (unsigned char c : got)
            if ((c < 0x20 && c != '\t') || c == 0x7F) fail(bytes, "control character in the message");
    }
    if (s.values() != want) fail(bytes, "stored fields");

    // The whole reader: the values, or the first invalid text named by its line.
    try {
        const airduel::ScenarioFile file = airduel::parseScenarioFile(bytes, kName);
        if (firstInvalid != airduel::Scenario::kFieldCount) fail(bytes, "file with an invalid text accepted");
        if (file.texts != texts || file.scenario.values() != want) fail(bytes, "file values");
    } catch (const airduel::ScenarioFileError& e) {
        if (e.line() != firstInvalid + 1) fail(bytes, "file error line");
        if (std::string_view(e.what()).find(kName) == std::string_view::npos) fail(bytes, "file not named");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A leading UTF-8 byte-order mark, as some editors write, is no part of the first line.
    const std::string_view body = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    const std::vector<std::string> lines = splitLines(body);
    const int count = static_cast<int>(lines.size());

    airduel::ScenarioTexts texts;
    try {
        texts = airduel::parseScenarioTexts(bytes, kName);
    } catch (const airduel::ScenarioFileError& e) {
        if (count == airduel::Scenario::kFieldCount) fail(bytes, "seven lines refused");
        if (e.line() != (count < airduel::Scenario::kFieldCount ? count + 1 : 8)) fail(bytes, "error line");
        if (std::string_view(e.what()).find(kName) == std::string_view::npos) fail(bytes, "file not named");
        return 0;
    }
    if (count != airduel::Scenario::kFieldCount) fail(bytes, "not seven lines accepted");
    for (int i = 0; i < count; ++i)
        if (texts[i] != lines[i]) fail(bytes, "line text");
    checkValues(bytes, texts);
    return 0;
}
