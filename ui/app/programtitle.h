// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window program's title, which captions its error box: made from the program file's
// name, so a renamed copy names itself.

#include <QString>

namespace airduel {

// No folder, nothing from the first full stop on, the first character as it is and the
// rest in lower case: "/usr/bin/AirDuel.bin" gives "Airduel".
QString titleFromFileName(const QString& path);

// The title of the running program (of "airduel" before the application object exists).
QString programTitle();

}  // namespace airduel
