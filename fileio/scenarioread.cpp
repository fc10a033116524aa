// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarioread.h"

#include "scenariotext/quotedtext.h"

namespace airduel {

ScenarioFile readScenarioFile(const std::string& path, const std::string& shownName, FileKinds kinds) {
    const std::string& name = shownName.empty() ? path : shownName;
    std::string bytes;
    try {
        bytes = readFile(path, name, kinds, kMaxScenarioFileBytes,
                         "Файл «" + quotedText(name, std::string::npos) + "» слишком велик для файла сценария (больше " +
                             std::to_string(kMaxScenarioFileBytes / 1024) + " КиБ).");
    } catch (const FileError& e) {
        throw ScenarioFileError(e.what(), 0);
    }
    return parseScenarioFile(bytes, name);
}

}  // namespace airduel
