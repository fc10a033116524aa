// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every file the windows save goes through fileio's writeFile: a regular file only, replaced
// whole or not at all. Any failure raises an error whose message is
// «Не удалось записать файл «<path>»: <reason>.», in the chosen language.

#include <QByteArray>
#include <QString>

namespace airduel {

void saveBytes(const QString& path, const QByteArray& bytes);
// The error a save raises when its bytes could not even be made (an image encoder's failure).
[[noreturn]] void saveFailed(const QString& path, const QString& reason);

}  // namespace airduel
