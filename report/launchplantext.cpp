// SPDX-License-Identifier: GPL-3.0-or-later
#include "launchplantext.h"

#include "language/language.h"
#include "realtext.h"

namespace airduel {

// Words a count of missiles and the launch plan line that uses it. English has its singular for 1
// alone. Russian goes by the last two digits, with 11 to 14 set apart: 21 takes "ракету", 22
// "ракеты", but 11 and 12 take "ракет".
std::string missileCount(long long n) {
    // The sign is dropped for choosing the noun only; -21 is declined like 21 and still printed
    // with its minus.
    const long long last = (n < 0 ? -n : n) % 100;
    const char* noun;
    if (currentLanguage() == Language::English) {
        noun = n == 1 ? translated("ракету") : translated("ракет");
    } else if (last % 10 == 1 && last != 11) {
        noun = translated("ракету");
    } else if (last % 10 >= 2 && last % 10 <= 4 && (last < 12 || last > 14)) {
        noun = translated("ракеты");
    } else {
        noun = translated("ракет");
    }
    return std::to_string(n) + " " + noun;
}

std::string launchPlanLine(const LaunchSchedule& s, const std::string& decimal) {
    // Rounded as the shares beside it, to three decimals, without the zeros that end them:
    // "12", "328,81", never "328,8101265822785".
    std::string window = fixedText(s.batteryWindow, 3, decimal);
    // A text without the separator, such as "inf", is left alone. Otherwise the separator stops
    // the loop, so "100,000" becomes "100," and keeps its own zeros.
    if (window.size() > decimal.size() && window.find(decimal) != std::string::npos) {
        while (window.back() == '0') window.pop_back();
        // Removed by its full length, since a separator may take several bytes.
        if (window.ends_with(decimal)) window.resize(window.size() - decimal.size());
    }
    return substitute(translated("ЗРУ успевает выпустить %1 из %2 (окно стрельбы %3), самолёт — %4 из %5"),
                      {missileCount(static_cast<long long>(s.battery.size())), std::to_string(s.batteryCarried), window,
                       std::to_string(s.aircraft.size()), std::to_string(s.aircraftCarried)});
}

}  // namespace airduel
