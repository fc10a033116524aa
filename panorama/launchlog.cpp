// SPDX-License-Identifier: GPL-3.0-or-later
#include "launchlog.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "language/language.h"
#include "measures/outcomes.h"
#include "report/realtext.h"
#include "scenariotext/fieldnames.h"
#include "scenariotext/refusal.h"

namespace airduel::panorama {

namespace {

// Writes a replayed trial as log lines, each in two forms: rounded for reading and with reals in
// full. One routine walks the trial record and a Writer decides how numbers look, so both forms
// share their wording and order. Rounded times and ranges take their decimals from the size of the
// whole replay, while other figures take them from their own size.
constexpr double kScientificFrom = 1e9;
constexpr int kDigits = 4;

// Zeros are stripped only after a decimal point, so "100" keeps its own, and the point itself
// stops the loop.
std::string trimmed(std::string s) {
    // "12.500" -> "12.5", "3.000" -> "3", "-0.00" -> "0"
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

std::string scientific(double value, int digits) {
    char buf[48];
    // The precision counts digits after the point, hence one less than the significant digits:
    // 1234567890 with 4 digits gives "1.235e+09", returned as "1.235e9".
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    const std::string s(buf, r.ptr);
    const std::size_t e = s.find('e');
    std::string exponent = s.substr(e + 1);
    if (exponent.front() == '+') exponent.erase(0, 1);
    // Skips a minus sign so that only the zeros behind it go: "-07" becomes "-7". One digit is
    // always left, so "00" becomes "0".
    const std::size_t digit = exponent.front() == '-' ? 1 : 0;
    while (exponent.size() > digit + 1 && exponent[digit] == '0') exponent.erase(digit, 1);  // e09 -> e9
    return trimmed(s.substr(0, e)) + 'e' + exponent;
}

// Decimals that give `digits` significant digits to a quantity of the size of `scale`.
int decimalsFor(double scale, int digits) {
    const double a = std::abs(scale);
    // Zero, NaN and infinity have no usable logarithm; the negated comparison catches NaN too.
    if (!(a > 0) || !std::isfinite(a)) return digits - 1;
    // For 4 digits, a scale of 12.5 gives 3 - 1 = 2 decimals and 0.05 gives 3 + 2 = 5. A scale of
    // 12345 would give -1 and is held at 0, so whole digits are never rounded away.
    return std::clamp(digits - 1 - static_cast<int>(std::floor(std::log10(a))), 0, 15);
}

// Times to four significant digits of the replay's length.
int timeDecimals(const Timeline& timeline) { return decimalsFor(timeline.end() - timeline.start(), kDigits); }

// The same line written twice, once with each way of writing reals.
struct Writer {
    // Decimal places for times and ranges, read only when full is false.
    int timePlaces;
    int rangePlaces;
    bool full;

    std::string time(double v) const { return full ? realText(v) : roundedText(v, timePlaces); }
    std::string range(double v) const { return full ? realText(v) : roundedText(v, rangePlaces); }
    std::string figure(double v) const { return full ? realText(v) : significantText(v, kDigits); }
    std::string duration(double v) const { return full ? realText(v) : significantText(v, 3); }

    std::string launch(const MissileFlight& m) const {
        const LaunchRecord& l = m.launch;
        std::string line = substitute(
            translated("%1, ракета %2: пуск в %3 (такт %4), дальность %5, скорость %6, вероятность %7, жребий %8 — "),
            {sideCaption(l.side), std::to_string(l.number), time(l.launchTime), std::to_string(l.clock),
             range(l.rangeAtLaunch), figure(l.missileSpeed), figure(l.killProbability), figure(l.draw)});
        // A miss has no hit time to report, so the line gives the end of the flight instead.
        if (!l.hit) return line + substitute(translated("промах, полет до %1"), {time(m.end)});
        if (!m.hitNotAfterLaunch)
            return line + substitute(translated("поражение в %1 (полет %2)"),
                                     {time(l.hitTime), duration(l.hitTime - l.launchTime)});
        // The model's hit-time formula can give a time at or before the launch; the hit then
        // counts at the launch, as the replay shows it. Said as the model's rule, not as a
        // flight backwards in time.
        line += translated("поражение сразу при пуске");
        // A hit time equal to the launch adds nothing. NaN fails this comparison and also equals
        // nothing, so it reaches the branch below and is still reported.
        if (l.hitTime < l.launchTime)
            line += substitute(translated(": формула модели дает время поражения %1, раньше пуска, "
                                          "и поражение засчитывается в момент пуска"),
                               {figure(l.hitTime)});
        else if (!(l.hitTime == l.launchTime))
            line += substitute(translated(": расчетное время поражения %1"), {time(l.hitTime)});  // NaN
        return line;
    }
};

// Which lines appear must depend on the record alone, never on the Writer: launchLog pairs the two
// results by index.
std::vector<std::string> lines(const Timeline& timeline, const Writer& w) {
    const TrialRecord& r = timeline.record();
    std::vector<std::string> out;
    out.push_back(substitute(translated("Зерно: %1"), {std::to_string(r.seed)}));
    // Without derived values these two lines are left out of both forms.
    if (r.derived) {
        out.push_back(substitute(translated("Момент разворота самолета: %1"), {w.time(r.turnTime)}));
        out.push_back(substitute(translated("Предел стрельбы ЗРУ по времени: %1"), {w.time(r.horizon)}));
    }
    for (const MissileFlight& m : timeline.missiles()) out.push_back(w.launch(m));
    if (r.outcome)
        out.push_back(substitute(
            translated("Исход: %1 (сравнены времена поражения: ракетой самолета %2, ракетой ЗРУ %3)"),
            {outcomeCaption(*r.outcome), w.time(r.a), w.time(r.b)}));
    else
        out.push_back(substitute(translated("Испытание прервано: %1"), {trialErrorText(r)}));
    return out;
}

}  // namespace

const char* sideCaption(Side side) { return side == Side::Battery ? translated("ЗРУ") : translated("Самолет"); }

std::string scenarioText(const Scenario& scenario) {
    std::string text;
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        if (i > 0) text += '\n';
        text += std::string(fieldCaption(i)) + ": " + std::to_string(scenario.values()[static_cast<std::size_t>(i)]);
    }
    return text;
}

std::string trialErrorText(const TrialRecord& record) {
    // A refusal takes precedence over the record's own error text.
    return record.refused ? refusalText(*record.refused) : record.error;
}

std::string roundedText(double value, int decimals) {
    if (!std::isfinite(value)) return realText(value);
    // This also bounds the fixed form below: under 1e9 with at most 15 decimals from decimalsFor,
    // the text fits the buffer easily.
    if (std::abs(value) >= kScientificFrom) return scientific(value, kDigits);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return trimmed(std::string(buf, r.ptr));
}

std::string significantText(double value, int digits) {
    // Zero has no leading digit to count from, so it goes straight to "0"; non-finite values are
    // passed on to realText.
    if (!std::isfinite(value) || value == 0) return roundedText(value, 0);
    const double a = std::abs(value);
    // Below a millionth the leading zeros would hide the digits.
    if (a < 1e-6) return scientific(value, digits);
    // digits is a minimum for large values: 12345.6 with 3 digits gives "12346", not "12300".
    return roundedText(value, decimalsFor(a, digits));
}

std::string replayTimeText(const Timeline& timeline, double t) { return roundedText(t, timeDecimals(timeline)); }

std::vector<LogLine> launchLog(const Timeline& timeline) {
    const TrialRecord& r = timeline.record();
    // Ranges to four significant digits of the opening range.
    const Writer rounded{timeDecimals(timeline),
                         decimalsFor(std::max(std::abs(static_cast<double>(openingRange(r.scenario))), 1.0), kDigits),
                         false};
    // The zero places are placeholders, since full makes every number bypass them.
    const Writer full{0, 0, true};
    const std::vector<std::string> shown = lines(timeline, rounded);
    const std::vector<std::string> exact = lines(timeline, full);
    std::vector<LogLine> out;
    // Indexing exact by shown's size relies on both calls having produced the same number of
    // lines.
    for (std::size_t i = 0; i < shown.size(); ++i) out.push_back({shown[i], exact[i]});
    return out;
}

}  // namespace airduel::panorama
