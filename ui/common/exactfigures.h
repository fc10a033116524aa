// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact expected shares as the windows show them beside an estimate: the figures of one
// series and outcome, the difference in standard errors, and their Russian texts.

#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "command/calculate.h"
#include "exact/expectation.h"
#include "exact/launchschedule.h"
#include "report/expectedtext.h"
#include "sim/outcome.h"
#include "sim/scenario.h"

namespace airduel {

// A finished trial series of a Calculate (its expectation is kept apart, in ExactCommand).
using SeriesTally = SeriesResult;

// The four outcomes in report order and "none", the fifth group.
inline constexpr int kExactGroups = static_cast<int>(kExpectedOrder.size());

// A command's exact figures, worked out by the command layer.
using ExactCommand = ExactFigures;

// Counts in report order, "none" last.
std::array<long double, kExactGroups> groupCounts(const ExpectedCounts& c);
std::array<std::int32_t, kExactGroups> groupCounts(const OutcomeTally& t, std::int32_t trials);

// "1. Батарея ПВО гибнет - самолет выживает" ... "5. Исход не засчитан".
QString groupCaption(int group);

// The expected share in percent of one group in a series; empty where the series has none.
std::optional<double> expectedShare(const SeriesExpectation& e, int group);

// A share in percent with three decimals, as the results list writes it.
QString shareText(double percent, const QLocale& locale);
// A probability in percent, readable however small it is.
QString probabilityText(long double probability, const QLocale& locale);

// The line a share's tooltip adds: the exact value, or why there is none.
QString exactShareLine(const SeriesExpectation& e, int group, const QLocale& locale);
// The launch plan in words: «ЗРУ успевает выпустить 2 ракеты из 3 (окно стрельбы 12), …».
QString launchPlanText(const ExactCommand& c, const QLocale& locale);
// Why a series has no exact shares (empty when it has them).
QString missingExactReason(const SeriesExpectation& e, const QLocale& locale);

}  // namespace airduel
