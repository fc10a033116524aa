// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The launch log the viewer shows beside the replay. Each line comes twice: rounded to what a
// reader needs (times to the replay's scale, ranges to the opening range's, other figures to
// four significant digits) and with every value in full, the shortest text that reads back as
// the same double, for the line's tooltip.

#include <string>
#include <vector>

#include "timeline.h"

namespace airduel::panorama {

struct LogLine {
    std::string shown;
    std::string full;

    bool operator==(const LogLine&) const = default;
};

std::vector<LogLine> launchLog(const Timeline& timeline);

// The texts below are in the current language (language/language.h), looked up each time.

// "ЗРУ" or "Самолет", as the log and the scene name the sides.
const char* sideCaption(Side side);

// The scenario's seven inputs, a line each: "Скорость самолета: 200".
std::string scenarioText(const Scenario& scenario);

// Why the trial stopped, for a record whose run ended in an error.
std::string trialErrorText(const TrialRecord& record);

// A moment of the replay as the log writes it.
std::string replayTimeText(const Timeline& timeline, double t);

// `value` with `decimals` digits after the point, trailing zeros dropped, never "-0";
// beyond a billion in scientific form (4.612e18), where whole digits would mean nothing.
std::string roundedText(double value, int decimals);
// `value` to `digits` significant digits in the same style (1030, 791.7, 0.001394).
std::string significantText(double value, int digits);

}  // namespace airduel::panorama
