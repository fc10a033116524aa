// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the window program works when the desktop menu starts it (airduel --desktop): its
// own data folder, so that "3D модель" never writes config.dat into the home folder. From a
// terminal it keeps the current folder.

#include <stdexcept>
#include <string>

namespace airduel {

// $XDG_DATA_HOME/airduel when XDG_DATA_HOME is an absolute path, else
// <home>/.local/share/airduel; `home` empty: the user's home folder from the password
// database. Either argument may be null (unset).
std::string dataFolderPath(const char* xdgDataHome, const char* home);

// The folder could not be made or entered: "Не удалось перейти в папку данных «<folder>»:
// <reason>. …", in the language translated() speaks.
std::string dataFolderFailure(const std::string& folder, int err);

class DataFolderError : public std::runtime_error {
public:
    DataFolderError(const std::string& folder, int err);  // what(): in the language of the moment
    const std::string& folder() const { return folder_; }
    int error() const { return error_; }

private:
    std::string folder_;
    int error_;
};

// Creates the data folder of this process's environment where it is missing (each new
// folder with mode 0700) and makes it the current folder; returns its path. Throws
// DataFolderError naming the folder and the reason.
std::string enterDataFolder();

}  // namespace airduel
