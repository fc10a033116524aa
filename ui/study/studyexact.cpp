// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyexact.h"

#include <QCoreApplication>

#include <array>

#include "sim/scenario.h"
#include "study/studyrun.h"
#include "ui/common/exactfigures.h"
#include "ui/common/measurechoice.h"

namespace airduel {

// Turns a study point's exact series into percent shares and into the lines of its tooltip.
// exactPoint computes a point through the study core and passes it to exactPointOf, which takes
// over the index, series and error; exactPointLines then prints either a reason or the shares.
// Both share overloads return nothing for a failed point.
std::optional<double> ExactPoint::share(int group) const {
    if (failed()) return std::nullopt;
    return expectedShare(series, group);
}

std::optional<double> ExactPoint::share(Measure m) const {
    // A series without trials has no percentage, so it yields nothing either.
    if (failed() || series.trials <= 0) return std::nullopt;
    return static_cast<double>(expectedPercent(measureExpected(m, *series.counts), series.trials));
}

ExactPoint exactPoint(const Study& study, std::size_t index) {
    // The study runner's own exact point, so the window's hover and the study's rows agree.
    ExactPoint p = exactPointOf(airduel::exactPoint(study.pointScenario(index), study.trials, index));
    // A point without an expectation leaves the series at its defaults, so the trial count is
    // filled in here.
    p.series.trials = study.trials;
    return p;
}

ExactPoint exactPointOf(const PointResult& point) {
    ExactPoint p;
    p.index = point.index;
    if (point.expected) p.series = *point.expected;
    if (point.failed) p.error = point.error;
    return p;
}

QStringList exactPointLines(const ExactPoint& p, const QLocale& locale, std::optional<Measure> chosen) {
    QStringList lines;
    // An error comes before missing counts: a point with both shows only the error.
    if (!p.error.empty()) {
        lines << QCoreApplication::translate("airduel::StudyExact", "Точный расчет: ошибка: %1").arg(QString::fromStdString(p.error));
        return lines;
    }
    if (!p.series.counts) {
        lines << missingExactReason(p.series, locale);
        return lines;
    }
    lines << QCoreApplication::translate("airduel::StudyExact", "Точный расчет:");
    if (chosen && measureGroup(*chosen) < 0)
        lines << QStringLiteral("%1: %2").arg(QString::fromUtf8(measureCaption(*chosen)), shareText(*p.share(*chosen), locale));
    for (int g = 0; g < kExactGroups; ++g)
        lines << QStringLiteral("%1: %2").arg(groupCaption(g), shareText(*p.share(g), locale));
    return lines;
}

}  // namespace airduel
