// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <vector>

namespace airduel {

namespace {

QSettings settings() { return QSettings(QStringLiteral("airduel"), QStringLiteral("airduel")); }
const QString kLastFolderKey = QStringLiteral("files/lastFolder");

// A folder by its file system bytes as a dialog can open it: itself where its name reads as
// text, else the nearest folder above it whose name does (a name that is not valid text
// does not survive the trip through a QString). Empty where none exists.
QString openableFolder(QByteArray bytes) {
    while (!bytes.isEmpty()) {
        const QString name = QFile::decodeName(bytes);
        if (QFile::encodeName(name) == bytes) return QFileInfo(name).isDir() ? name : QString();
        const qsizetype slash = bytes.lastIndexOf('/');
        if (slash < 0) return {};
        bytes.truncate(slash == 0 ? 1 : slash);
    }
    return {};
}

QByteArray currentFolderBytes() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.data());
}

}  // namespace

QString lastFolder() {
    // Kept as the file system's bytes; settings from before hold it as text.
    const QVariant stored = settings().value(kLastFolderKey);
    const QByteArray bytes =
        stored.typeId() == QMetaType::QByteArray ? stored.toByteArray() : QFile::encodeName(stored.toString());
    if (const QString folder = openableFolder(bytes); !folder.isEmpty()) return folder;
    if (const QString current = openableFolder(currentFolderBytes()); !current.isEmpty()) return current;
    return QDir::currentPath();
}

void rememberFolderOf(const QString& file) {
    settings().setValue(kLastFolderKey, QFile::encodeName(QFileInfo(file).absolutePath()));
}

}  // namespace airduel
