// SPDX-License-Identifier: GPL-3.0-or-later
#include "studyexact.h"

#include <QCoreApplication>

#include <array>

#include "scenariotext/refusal.h"
#include "sim/floaterror.h"
#include "sim/scenario.h"
#include "ui/common/exactfigures.h"

namespace airduel {

std::optional<double> ExactPoint::share(int group) const {
    if (failed()) return std::nullopt;
    return expectedShare(series, group);
}

std::optional<double> ExactPoint::share(Measure m) const {
    if (failed() || series.trials <= 0) return std::nullopt;
    return static_cast<double>(expectedPercent(measureExpected(m, *series.counts), series.trials));
}

ExactPoint exactPoint(const Study& study, std::size_t index) {
    ExactPoint p;
    p.index = index;
    p.series.trials = study.trials;
    try {
        const std::array<std::int32_t, 1> sizes{study.trials};
        p.series = expectCommand(study.pointScenario(index), EngagementState{}, sizes).series.at(0);
    } catch (const FloatError& e) {
        p.error = e.what();
    } catch (const ScenarioRefused& e) {
        p.error = refusalText(e);
    }
    return p;
}

ExactPoint exactPointOf(const PointResult& point) {
    ExactPoint p;
    p.index = point.index;
    if (point.expected) p.series = *point.expected;
    if (point.failed) p.error = point.error;
    return p;
}

QStringList exactPointLines(const ExactPoint& p, const QLocale& locale) {
    QStringList lines;
    if (!p.error.empty()) {
        lines << QCoreApplication::translate("airduel::StudyExact", "Точный расчет: ошибка: %1").arg(QString::fromStdString(p.error));
        return lines;
    }
    if (!p.series.counts) {
        lines << missingExactReason(p.series, locale);
        return lines;
    }
    lines << QCoreApplication::translate("airduel::StudyExact", "Точный расчет:");
    for (int g = 0; g < kExactGroups; ++g)
        lines << QStringLiteral("%1: %2").arg(groupCaption(g), shareText(*p.share(g), locale));
    return lines;
}

}  // namespace airduel
