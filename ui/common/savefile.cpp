// SPDX-License-Identifier: GPL-3.0-or-later
#include "savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <stdexcept>
#include <string>
#include <string_view>

#include "fileio/fileaccess.h"

namespace airduel {

void saveFailed(const QString& path, const QString& reason) {
    throw std::runtime_error(QCoreApplication::translate("airduel::StudyExport", "Не удалось записать файл «%1»: %2.")
                                 .arg(QDir::toNativeSeparators(path), reason)
                                 .toStdString());
}

void saveBytes(const QString& path, const QByteArray& bytes) {
    writeFile(QFile::encodeName(path).toStdString(), QDir::toNativeSeparators(path).toStdString(),
              std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), FileKinds::RegularOnly);
}

}  // namespace airduel
