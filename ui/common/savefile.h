// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every file the windows save goes through fileio's writeFile: a regular file only, replaced
// whole or not at all. Any failure raises an error whose message is
// «Не удалось записать файл «<path>»: <reason>.», in the chosen language.

#include <QByteArray>
#include <QString>

#include <functional>
#include <string_view>

namespace airduel {

void saveBytes(const QString& path, const QByteArray& bytes);
// The same for a file too large to hold whole: `write` hands its bytes in pieces to the sink
// it is given.
void saveStream(const QString& path, const std::function<void(const std::function<void(std::string_view)>&)>& write);
// The error a save raises when its bytes could not even be made (an image encoder's failure).
[[noreturn]] void saveFailed(const QString& path, const QString& reason);

}  // namespace airduel
