// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbertext.h"

#include "language/language.h"

namespace airduel {

// Formats numbers for the chosen language instead of the system's locale. The other functions go
// through readingLocale, which asks for the language on each call, so a switch shows at the next
// formatting.
QLocale readingLocale() {
    QLocale locale = currentLanguage() == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                            : QLocale(QLocale::Russian, QLocale::Russia);
    // Without this, English text would show 1400 as 1,400.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString wholeText(long long value) { return readingLocale().toString(value); }

QString fixedText(double value, int decimals) { return readingLocale().toString(value, 'f', decimals); }

std::string readingDecimal() { return readingLocale().decimalPoint().toStdString(); }

}  // namespace airduel
