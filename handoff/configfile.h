// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing the seven input texts to config.dat, the file the companion viewer reads.

#include <string>

#include "handoff/inouterror.h"
#include "sim/scenariofile.h"

namespace airduel {

// Creates or truncates `path` and writes the seven texts as they stand (their bytes
// unchanged, nothing trimmed or checked), each followed by CR LF. The bytes are held back
// until the file is closed, so a failed write leaves the file empty, never half-written.
// Throws InOutError when the file cannot be created, written or closed.
void writeConfigFile(const ScenarioTexts& texts, const std::string& path = kConfigFileName);

}  // namespace airduel
