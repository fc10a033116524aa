// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seven input texts and config.dat, the file that carries them from the window program
// to the viewer and that the batch program reads with --config: seven lines, each ended by
// CR LF or LF (the last one may lack its line end), nothing after them, each converted as
// an input field is.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "intconv.h"
#include "sim/scenario.h"

namespace airduel {

using ScenarioTexts = std::array<std::string, Scenario::kFieldCount>;

// The field texts of the window program, as they stand at start-up.
inline const ScenarioTexts kInitialTexts = {"200", "2", "3", "1000", "10", "3", "1400"};

// The name the window program writes and the viewer reads, in the current folder.
inline constexpr const char* kConfigFileName = "config.dat";

// Anything larger is not a scenario file; reading it whole would only stall the reader.
inline constexpr std::size_t kMaxScenarioFileBytes = 64 * 1024;

// A file that is missing, unreadable or malformed. The message is a Russian sentence that
// names the file and, where one is at fault, the line.
class ScenarioFileError : public std::runtime_error {
public:
    ScenarioFileError(const std::string& message, int line) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }  // 1-based; 0 when the file as a whole is at fault

private:
    int line_;
};

// An invalid field text: the conversion's own message, and which field it was.
class FieldError : public ConvertError {
public:
    FieldError(const ConvertError& error, int field) : ConvertError(error), field_(field) {}
    int field() const { return field_; }  // 0-based, in input-field order

private:
    int field_;
};

// The seven texts as they stand (their bytes unchanged, nothing trimmed or checked), each
// followed by CR LF: config.dat's format, also that of a scenario the user saves.
std::string configFileBytes(const ScenarioTexts& texts);

// Converts and stores the texts field by field in input order. On an invalid text the
// fields before it are already stored and a FieldError names it.
void readInto(Scenario& s, const ScenarioTexts& texts);

// Splits the file's bytes into the seven texts; `shownName` names the file in the messages.
ScenarioTexts parseScenarioTexts(std::string_view bytes, const std::string& shownName);

struct ScenarioFile {
    ScenarioTexts texts;
    Scenario scenario;
};

// The seven texts and their values; the first invalid text is a ScenarioFileError naming
// its line.
ScenarioFile parseScenarioFile(std::string_view bytes, const std::string& shownName);

}  // namespace airduel
