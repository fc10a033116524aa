// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a scenario file (config.dat and its kin) from disk: one reader, one size limit,
// for the batch program, the window's "Открыть сценарий…" and the viewer.

#include <string>

#include "fileaccess.h"
#include "scenariotext/scenariofile.h"

namespace airduel {

// Reads the file at `path` (at most kMaxScenarioFileBytes) and parses it. The messages name
// it `shownName`, or `path` if that is empty. Throws ScenarioFileError, never anything else,
// for a file that is missing, unreadable, of the wrong kind, too large or malformed.
ScenarioFile readScenarioFile(const std::string& path, const std::string& shownName, FileKinds kinds);

}  // namespace airduel
