// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as the reader of the chosen language writes them, whatever the system's regional
// settings: a decimal comma in Russian, a point in English, and never a group separator
// (a Russian reader takes «1,400» for 1.4; inputs are whole numbers and read as typed).
// The results list and the small chart's marks keep the system's decimal symbol: their
// format is fixed, and they are not formatted here.

#include <QLocale>
#include <QString>

#include <string>

namespace airduel {

QLocale readingLocale();

QString wholeText(long long value);
// Fixed-point with `decimals` digits after the decimal mark.
QString fixedText(double value, int decimals);
// The decimal mark for the Qt-free report texts.
std::string readingDecimal();

}  // namespace airduel
