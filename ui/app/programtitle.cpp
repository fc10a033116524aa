// SPDX-License-Identifier: GPL-3.0-or-later
#include "programtitle.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace airduel {

// Derives the title purely from the program's file name, with a fixed name when no path is known.
QString titleFromFileName(const QString& path) {
    QString name = QFileInfo(path).fileName();
    const qsizetype stop = name.indexOf(u'.');
    // A name without a full stop stays whole; one that begins with it gives an empty title.
    if (stop >= 0) name.truncate(stop);
    return name.left(1) + name.mid(1).toLower();
}

QString programTitle() {
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return titleFromFileName(path.isEmpty() ? QStringLiteral("airduel") : path);
}

}  // namespace airduel
