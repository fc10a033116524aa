// SPDX-License-Identifier: GPL-3.0-or-later
#include "exactfigures.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <exception>

#include "measures/outcomes.h"
#include "report/launchplantext.h"

namespace airduel {

std::array<long double, kExactGroups> groupCounts(const ExpectedCounts& c) { return expectedOrder(c); }

// Puts the tally into the same order as the expected counts, so one group index reads both; each
// count is narrowed from 64 to 32 bits.
std::array<std::int32_t, kExactGroups> groupCounts(const OutcomeTally& t, std::int32_t trials) {
    std::array<std::int32_t, kExactGroups> counts{};
    std::ranges::transform(countedOrder(t, trials), counts.begin(), [](std::int64_t c) { return static_cast<std::int32_t>(c); });
    return counts;
}

// Groups 0 to 3 index the report order and a higher one means no outcome; the number shown is one
// more, so group 4 reads "5.".
QString groupCaption(int group) {
    const Outcome o = group < 4 ? kReportOrder[static_cast<std::size_t>(group)] : Outcome::None;
    return QStringLiteral("%1. %2").arg(group + 1).arg(QString::fromUtf8(outcomeCaption(o)));
}

std::optional<double> expectedShare(const SeriesExpectation& e, int group) {
    // Without this test a series of zero trials would have its share worked out against zero.
    if (!e.counts || e.trials <= 0) return std::nullopt;
    return static_cast<double>(expectedPercent(groupCounts(*e.counts)[static_cast<std::size_t>(group)], e.trials));
}

QString shareText(double percent, const QLocale& locale) { return locale.toString(percent, 'f', 3) + QStringLiteral(" %"); }

// Below 0.001 % three fixed decimals would round to nothing or nearly so, so three significant
// digits are used: a probability of 0.00000025 is 0.000025 %, which would otherwise read 0.000.
// Exact zero is caught first and gets no decimals.
QString probabilityText(long double probability, const QLocale& locale) {
    const double percent = static_cast<double>(probability * 100);
    if (percent == 0) return QStringLiteral("0 %");
    if (percent >= 0.001) return locale.toString(percent, 'f', 3) + QStringLiteral(" %");
    return locale.toString(percent, 'g', 3) + QStringLiteral(" %");
}

// A possible fault is tested before the open sequence, so a series with both is explained by its
// fault probability.
QString missingExactReason(const SeriesExpectation& e, const QLocale& locale) {
    if (e.counts) return {};
    if (e.canFail)
        return QCoreApplication::translate("airduel::ExactFigures", "Точного значения нет: серия может завершиться ошибкой (вероятность ошибки к концу "
                                           "серии %1)")
            .arg(probabilityText(e.faultProbability, locale));
    return QCoreApplication::translate("airduel::ExactFigures", "Точное значение неизвестно: %1")
        .arg(QString::fromStdString(openSequenceText(e.openSequence)));
}

QString launchPlanText(const ExactCommand& c, const QLocale& locale) {
    return c.plan ? QString::fromStdString(launchPlanLine(*c.plan, locale.decimalPoint().toStdString())) : QString();
}

QString exactShareLine(const SeriesExpectation& e, int group, const QLocale& locale) {
    // The share is tested for presence, not for size, so an expected 0 % is still printed as a
    // value.
    if (const auto share = expectedShare(e, group))
        return QCoreApplication::translate("airduel::ExactFigures", "Точное ожидаемое значение: %1").arg(shareText(*share, locale));
    return missingExactReason(e, locale);
}

}  // namespace airduel
