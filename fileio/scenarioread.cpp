// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarioread.h"

#include "language/language.h"
#include "scenariotext/quotedtext.h"

namespace airduel {

// Fetches the bytes with readFile, then hands them to parseScenarioFile. Only the fetch is inside
// the try, so a FileError changes type here while the parser's own ScenarioFileError passes
// through untouched.
ScenarioFile readScenarioFile(const std::string& path, const std::string& shownName, FileKinds kinds) {
    const std::string& name = shownName.empty() ? path : shownName;
    std::string bytes;
    try {
        bytes = readFile(path, name, kinds, kMaxScenarioFileBytes,
                         substitute(translated("Файл «%1» слишком велик для файла сценария (больше %2 КиБ)."),
                                    {quotedText(name, std::string::npos), std::to_string(kMaxScenarioFileBytes / 1024)}));
    } catch (const FileError& e) {
        throw ScenarioFileError(e.what(), 0);
    }
    return parseScenarioFile(bytes, name);
}

}  // namespace airduel
