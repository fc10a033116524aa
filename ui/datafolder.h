// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the window program works when the desktop menu starts it (airduel --desktop): its
// own data folder, so that "3D модель" never writes config.dat into the home folder. From a
// terminal it keeps the current folder.

#include <string>

namespace airduel {

// $XDG_DATA_HOME/airduel when XDG_DATA_HOME is an absolute path, else
// <home>/.local/share/airduel; `home` empty: the user's home folder from the password
// database. Either argument may be null (unset).
std::string dataFolderPath(const char* xdgDataHome, const char* home);

// Creates the data folder of this process's environment where it is missing (each new
// folder with mode 0700) and makes it the current folder; returns its path. Throws
// std::runtime_error with a Russian message naming the folder and the reason.
std::string enterDataFolder();

}  // namespace airduel
