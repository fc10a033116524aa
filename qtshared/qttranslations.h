// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts in Russian, as the rest of the program speaks: the edit fields' context
// menu, the file dialogs, the standard buttons.

class QCoreApplication;

namespace airduel {

// Installs qtbase_ru.qm from Qt's translations folder (Debian: qt6-translations-l10n).
// Returns false when it is not there; Qt's texts then stay English.
bool installQtRussian(QCoreApplication& app);

}  // namespace airduel
