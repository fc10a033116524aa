// SPDX-License-Identifier: GPL-3.0-or-later
#include "uncounted.h"

#include <charconv>

#include "language/language.h"
#include "outcomes.h"
#include "percent.h"

namespace airduel {

namespace {

// One decimal, the given symbol; the interval's bounds never need more to be read.
std::string oneDecimal(double value, const std::string& decimal) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1).ptr;
    std::string text(buf, end);
    if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, decimal);
    return text;
}

}  // namespace

std::int32_t uncountedTrials(std::int32_t trials, const OutcomeTally& tally) {
    std::int64_t left = trials;
    for (std::int32_t c : reportOrder(tally)) left -= c;
    return static_cast<std::int32_t>(left);
}

std::string uncountedLine(std::span<const FinishedSeries> series, const std::string& decimal) {
    if (series.empty()) return {};
    std::string shares;
    for (std::size_t k = 0; k < series.size(); ++k) {
        if (k > 0) shares += ", ";
        shares += std::to_string(series[k].trials) + " — " +
                  percentText(uncountedTrials(series[k].trials, series[k].tally), series[k].trials, decimal) + "%";
    }
    return substitute(translated("Ни в один исход не попали: %1"), {shares});
}

std::string uncountedReason() {
    return translated(
        "Когда гибнет только одна сторона, исход засчитывается, лишь если время попадания её ракеты "
        "не меньше нуля и раньше времени, записанного для последней ракеты другой стороны. "
        "Это время осталось от прежних испытаний, серий или расчётов, поэтому испытание, в котором "
        "условие не выполнено, не попадает ни в один из четырёх исходов.");
}

std::string shareWithInterval(std::int32_t count, std::int32_t trials, const std::string& decimal) {
    const Interval w = wilson95(count, trials);
    return percentText(count, trials, decimal) + "% (" + oneDecimal(w.low, decimal) + "–" +
           oneDecimal(w.high, decimal) + " %)";
}

}  // namespace airduel
