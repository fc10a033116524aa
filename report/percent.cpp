// SPDX-License-Identifier: GPL-3.0-or-later
#include "percent.h"

#include <cmath>
#include <cstdlib>

#include "realtext.h"

namespace airduel {

std::string percentText(std::int32_t count, std::int32_t trials, const std::string& decimal) {
    // The run time rounds the decimal expansion of the extended quotient to three places,
    // ties away from zero; for count and trials below 2^31 the extended value lies far
    // closer to the exact fraction than any rounding boundary it is not exactly on, so
    // exact integer rounding gives the same digits.
    percentExt(count, trials);  // the same fault as the chart for 0 trials
    const long long num = static_cast<long long>(count) * 100 * 1000;
    const long long den = trials;
    long long q = (2 * std::llabs(num) + std::llabs(den)) / (2 * std::llabs(den));
    const bool negative = (num < 0) != (den < 0) && q != 0;
    std::string text = negative ? "-" : "";
    text += std::to_string(q / 1000) + decimal;
    const std::string frac = std::to_string(q % 1000);
    text += std::string(3 - frac.size(), '0') + frac;
    return text;
}

std::string markText(double value, const std::string& decimal, const std::string& group) {
    std::string digits = fixedText(value, 3);  // the symbols are ours to place
    std::string sign;
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string frac = point == std::string::npos ? "" : digits.substr(point + 1);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<std::size_t>(i), group);
    if (sign == "-" && whole == "0" && frac.empty()) sign.clear();
    return sign + whole + (frac.empty() ? "" : decimal + frac);
}

Interval wilson95(std::int32_t count, std::int32_t trials) {
    if (trials <= 0) return {};
    const double z = 1.959963984540054;
    const double n = trials;
    const double p = count / n;
    const double z2n = z * z / n;
    const double centre = (p + z2n / 2) / (1 + z2n);
    const double half = z / (1 + z2n) * std::sqrt(p * (1 - p) / n + z2n / (4 * n));
    // At the ends the interval touches 0 or 1 exactly; rounding would leave a crumb.
    return {count <= 0 ? 0.0 : 100 * std::max(0.0, centre - half),
            count >= trials ? 100.0 : 100 * std::min(1.0, centre + half)};
}

}  // namespace airduel
