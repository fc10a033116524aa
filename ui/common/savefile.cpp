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

// Passes the windows' saves to the fileio layer and builds the error for bytes that could not be
// made. saveBytes hands over one finished block, while saveStream gathers the pieces its callback
// produces and writes them through one OutputFile.
void saveFailed(const QString& path, const QString& reason) {
    throw std::runtime_error(QCoreApplication::translate("airduel::StudyExport", "Не удалось записать файл «%1»: %2.")
                                 .arg(QDir::toNativeSeparators(path), reason)
                                 .toStdString());
}

void saveBytes(const QString& path, const QByteArray& bytes) {
    writeFile(QFile::encodeName(path).toStdString(), QDir::toNativeSeparators(path).toStdString(),
              std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), FileKinds::RegularOnly);
}

void saveStream(const QString& path, const std::function<void(const std::function<void(std::string_view)>&)>& write) {
    OutputFile file(QFile::encodeName(path).toStdString(), QDir::toNativeSeparators(path).toStdString(),
                    FileKinds::RegularOnly);
    // Small pieces gathered into writes of a mebibyte or so rather than a call each.
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    std::string chunk;
    write([&](std::string_view piece) {
        chunk += piece;
        // The check follows the append, so a write can exceed kChunk: 1,000,000 bytes held plus a
        // piece of 100,000 go out as one write of 1,100,000.
        if (chunk.size() >= kChunk) {
            file.writeAll(chunk);
            chunk.clear();
        }
    });
    // Writes the remainder, shorter than kChunk, that the sink still holds.
    file.writeAll(chunk);
    // Reached only if the callback and the writes all returned; an exception leaves before the
    // close.
    file.close();
}

}  // namespace airduel
