// SPDX-License-Identifier: GPL-3.0-or-later
#include "uncounted.h"

#include "language/language.h"
#include "measures/outcomes.h"
#include "percent.h"
#include "realtext.h"

namespace airduel {

// Puts into words the trials that ended in no outcome: uncountedLine asks this function for each
// series' remainder and prints it as a share of that series' own trials. The remainder is read as
// the last element of countedOrder, so that order must keep it at the end.
std::int32_t uncountedTrials(std::int32_t trials, const OutcomeTally& tally) {
    return static_cast<std::int32_t>(countedOrder(tally, trials).back());
}

std::string uncountedLine(std::span<const FinishedSeries> series, const std::string& decimal) {
    if (series.empty()) return {};
    std::string shares;
    for (std::size_t k = 0; k < series.size(); ++k) {
        if (k > 0) shares += ", ";
        shares += std::to_string(series[k].trials) + " — " +
                  percentText(uncountedTrials(series[k].trials, series[k].tally), series[k].trials, decimal) + "%";
    }
    // The shares go in after the translation, so every translated sentence must keep its %1.
    return substitute(translated("Ни в один исход не попали: %1"), {shares});
}

std::string uncountedReason() {
    return translated(
        "Когда гибнет только одна сторона, исход засчитывается, лишь если время попадания её ракеты "
        "не меньше нуля и раньше времени, записанного для последней ракеты другой стороны. "
        "Это время осталось от прежних испытаний, серий или расчётов, поэтому испытание, в котором "
        "условие не выполнено, не попадает ни в один из четырёх исходов.");
}

// The Wilson bounds are printed unscaled beside the percentage, so wilson95 has to give them in
// percent, not as fractions of one.
std::string shareWithInterval(std::int32_t count, std::int32_t trials, const std::string& decimal) {
    const Interval w = wilson95(count, trials);
    return percentText(count, trials, decimal) + "% (" + fixedText(w.low, 1, decimal) + "–" +
           fixedText(w.high, 1, decimal) + " %)";
}

}  // namespace airduel
