// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window program remembers from one run to the next: the folder its file dialogs
// open in.

#include <QString>

namespace airduel {

// The folder of the last file opened or saved (in any run), else the current one. Both are
// kept and read as the file system's bytes: a folder whose name is not valid text gives
// the nearest folder above it that a dialog can open.
QString lastFolder();
void rememberFolderOf(const QString& file);

}  // namespace airduel
