#pragma once
// Reading the seven input texts back from a config.dat-style file: seven lines, each
// ended by CR LF or LF (the last one may lack its line end), nothing after them.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "scenario.h"

namespace airduel {

using ScenarioTexts = std::array<std::string, Scenario::kFieldCount>;

// The field texts of the window program, as they stand at start-up.
inline const ScenarioTexts kInitialTexts = {"200", "2", "3", "1000", "10", "3", "1400"};

class ScenarioFileError : public std::runtime_error {
public:
    ScenarioFileError(const std::string& message, int line) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }  // 1-based; 0 when the file as a whole is at fault

private:
    int line_;
};

// Splits the file's bytes into the seven texts; `name` goes into the error messages.
ScenarioTexts parseScenarioTexts(std::string_view bytes, const std::string& name);
ScenarioTexts readScenarioFile(const std::string& path);

// Converts and stores the texts field by field in input order, like the window's DataRead:
// on an invalid text the fields before it are already stored.
void readInto(Scenario& s, const ScenarioTexts& texts);

}  // namespace airduel
