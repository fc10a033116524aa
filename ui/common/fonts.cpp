// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace airduel::fonts {

namespace {

// Builds the windows' fonts from a family name and a pixel size. load replaces the fallback family
// below once Tahoma is registered, and tahoma reads it on each call, so fonts made before load
// keep the fallback.
QString tahomaFamily = QStringLiteral("DejaVu Sans");

QFont make(const QString& family, int pixelSize, bool bold) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

}  // namespace

void load() {
    // Wine ships Tahoma (with Cyrillic) outside fontconfig's folders.
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        // A negative id means the file was not loaded, and the family name then stays as it was.
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            tahomaFamily = QFontDatabase::applicationFontFamilies(id).first();
    }
}

// 8 points at 96 dpi are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
QFont windowDefault() { return make(QStringLiteral("Liberation Sans"), 11, false); }
QFont tahoma(bool bold) { return make(tahomaFamily, 11, bold); }
QFont arial(int pixelSize, bool bold) { return make(QStringLiteral("Liberation Sans"), pixelSize, bold); }

}  // namespace airduel::fonts
