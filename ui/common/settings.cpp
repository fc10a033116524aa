// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace airduel {

namespace {

QSettings settings() { return QSettings(QStringLiteral("airduel"), QStringLiteral("airduel")); }
const QString kLastFolderKey = QStringLiteral("files/lastFolder");

}  // namespace

QString lastFolder() {
    const QString folder = settings().value(kLastFolderKey).toString();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::currentPath();
}

void rememberFolderOf(const QString& file) { settings().setValue(kLastFolderKey, QFileInfo(file).absolutePath()); }

}  // namespace airduel
