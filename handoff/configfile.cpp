// SPDX-License-Identifier: GPL-3.0-or-later
#include "configfile.h"

#include <cerrno>
#include <filesystem>

#include "fileio/fileaccess.h"

namespace airduel {

void writeConfigFile(const ScenarioTexts& texts, const std::string& path) {
    try {
        writeFile(path, path, configFileBytes(texts), FileKinds::RegularOnly);
    } catch (const FileError& e) {
        // A name that is not a regular file: what the user must know is what it is.
        if (e.error() == 0 || e.error() == EISDIR || e.error() == ENXIO)
            throw InOutError(5, "«" + std::filesystem::path(path).filename().string() + "» — " + e.reason());
        throw InOutError::fromErrno(e.error());
    }
}

}  // namespace airduel
