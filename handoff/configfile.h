// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing the seven input texts to config.dat, the file the companion viewer reads.

#include <string>

#include "inouterror.h"
#include "scenariotext/scenariofile.h"

namespace airduel {

// Creates or truncates `path` and writes configFileBytes(texts) (fileio's writeFile): a
// write that fails part-way leaves the file empty, never half-written.
// Only a regular file is written: a folder, a FIFO or a device under that name is refused
// before anything could block the window. Throws InOutError when the file cannot be
// created, written or closed; a folder or another kind of file in its place is code 5,
// with what it is in the message.
void writeConfigFile(const ScenarioTexts& texts, const std::string& path = kConfigFileName);

}  // namespace airduel
