// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensitivitycharts.h"

#include <QLabel>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

#include "scenariotext/fieldnames.h"
#include "sensitivity/sensitivitytext.h"
#include "ui/common/numbertext.h"

namespace airduel {

namespace {


// Turns the results of the two sensitivity methods into BarChart values and their settings into
// sentences. tornadoChart and sobolChart each find the axis range from the values to be shown,
// then fill one row per input with two bars, whose colours match the legend. Missing estimates
// stay in the chart as a label without a bar. The small text helpers are shared by charts and
// settings, so both word a measure or a change alike.
const QColor kLowColour(70, 130, 210);
const QColor kHighColour(230, 140, 40);
const QColor kFirstColour(120, 170, 230);
const QColor kTotalColour(40, 80, 160);

// Digits enough to tell apart the shares on show.
int decimalsFor(double span) { return span >= 10 ? 0 : span >= 1 ? 1 : span >= 0.1 ? 2 : 3; }

QString quotedMeasure(Measure m) { return SensitivityText::tr("«%1»").arg(QString::fromUtf8(measureCaption(m))); }

QString shareText(double percent) { return fixedText(percent, 3) + QStringLiteral(" %"); }

QString changeText(const TornadoSettings& s) {
    // A step, when set, takes precedence over the percentage.
    return s.step ? SensitivityText::tr("на шаг %1").arg(wholeText(*s.step)) : SensitivityText::tr("на %1 % своего значения").arg(fixedText(s.percent, 1));
}

}  // namespace

QLabel* sentenceLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

BarChart tornadoChart(const Tornado& t) {
    BarChart c;
    c.title = SensitivityText::tr("Доля %1: каждый вход уменьшен и увеличен %2").arg(quotedMeasure(t.settings.measure), changeText(t.settings));
    c.axisTitle = SensitivityText::tr("Доля %1, %").arg(quotedMeasure(t.settings.measure));
    c.legend = {{kLowColour, SensitivityText::tr("вход уменьшен")}, {kHighColour, SensitivityText::tr("вход увеличен")}};
    const std::optional<double> base = t.base.percent;
    // Without a base share the range starts reversed, 100 to 0, so that the first share found sets
    // both ends.
    double low = base.value_or(100), high = base.value_or(0);
    for (const TornadoBar& bar : t.bars) {
        for (const TornadoSide* side : {&bar.low, &bar.high}) {
            if (const auto p = side->percent()) {
                low = std::min(low, *p);
                high = std::max(high, *p);
            }
        }
    }
    // Still reversed only if there was no share at all; the swap then gives the full 0 to 100.
    if (high < low) std::swap(low, high);
    // Shares from 40 to 60 get a pad of 1 and an axis from 39 to 61, shown without decimals. The
    // minimum of 0.5 keeps the axis from shrinking to a point when the shares are equal.
    const double pad = std::max(0.5, (high - low) * 0.05);
    c.low = std::max(0.0, low - pad);
    c.high = std::min(100.0, high + pad);
    c.tickDecimals = decimalsFor(c.high - c.low);
    if (base) {
        c.base = *base;
        c.baseLabel = SensitivityText::tr("исходный сценарий: %1").arg(shareText(*base));
    }
    for (const TornadoBar& bar : t.bars) {
        BarRow row;
        row.caption = SensitivityText::tr("%1 (%2)").arg(QString::fromUtf8(fieldCaption(bar.field)), wholeText(bar.base));
        // The lowered input comes first and so takes the upper half of the row.
        const std::pair<const TornadoSide*, QColor> sides[] = {{&bar.low, kLowColour}, {&bar.high, kHighColour}};
        for (std::size_t j = 0; j < 2; ++j) {
            const TornadoSide& side = *sides[j].first;
            DrawnBar& drawn = row.bars[j];
            drawn.colour = sides[j].second;
            const auto p = side.percent();
            // Without a base share there is nothing to measure from, so the bar starts and ends at
            // its own share.
            drawn.from = base.value_or(p.value_or(0));
            // A side without a share falls back to the start, which is where its label then
            // stands.
            drawn.to = p.value_or(drawn.from);
            drawn.shown = p.has_value();
            // The label goes on the side the bar grows to. With a base of 50, a share of 45 is
            // labelled on the left and 55 on the right; for exactly 50 the lowered side goes left
            // and the raised side right.
            drawn.labelRight = drawn.to > drawn.from || (drawn.to == drawn.from && j == 1);
            // A side without a share says why: its value was out of range, or there was no share
            // to give.
            drawn.label = SensitivityText::tr("при %1: %2").arg(wholeText(side.value), p                  ? shareText(*p)
                                                                            : side.outOfRange ? SensitivityText::tr("вне диапазона")
                                                                                              : SensitivityText::tr("нет доли"));
        }
        c.rows.push_back(std::move(row));
    }
    return c;
}

BarChart sobolChart(const Sobol& s) {
    BarChart c;
    c.title = SensitivityText::tr("Индексы Соболя доли %1: N = %2, точек %3, зерно %4")
                  .arg(quotedMeasure(s.settings.measure), wholeText(static_cast<long long>(s.settings.samples)),
                       wholeText(static_cast<long long>(s.settings.evaluations())))
                  .arg(s.settings.seed);
    c.axisTitle = SensitivityText::tr("Индекс");
    c.legend = {{kFirstColour, SensitivityText::tr("первого порядка")}, {kTotalColour, SensitivityText::tr("полный")},
                {Qt::black, SensitivityText::tr("отрезок: 95 % интервал бутстрепа")}};
    // The axis contains zero, where the bars start, and reaches at least 0.1, so that tiny indices
    // aren't blown up to full width.
    double low = 0, high = 0.1;
    std::vector<std::size_t> order(s.settings.ranges.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // An input without a total index gets a value below any real one and so sorts last.
    const auto total = [&](std::size_t i) { return s.indices.total[i].estimate.value_or(-1e300); };
    // Largest total first; the stable sort keeps inputs with equal totals in the order of the
    // settings.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return total(a) > total(b); });
    const std::string decimal = readingDecimal();
    for (std::size_t i : order) {
        const SobolRange& range = s.settings.ranges[i];
        BarRow row;
        row.caption = SensitivityText::tr("%1 (%2…%3)").arg(QString::fromUtf8(fieldCaption(range.field)), wholeText(range.from), wholeText(range.to));
        // ranges, first and total are all read with the same index i, so the three must stay in
        // the same order.
        const std::pair<const IndexEstimate*, QColor> kinds[] = {{&s.indices.first[i], kFirstColour},
                                                                 {&s.indices.total[i], kTotalColour}};
        for (std::size_t j = 0; j < 2; ++j) {
            const IndexEstimate& e = *kinds[j].first;
            DrawnBar& drawn = row.bars[j];
            drawn.colour = kinds[j].second;
            drawn.shown = e.estimate.has_value();
            drawn.to = e.estimate.value_or(0);
            drawn.labelRight = true;
            drawn.label = QString::fromStdString(indexText(e.estimate, decimal));
            // The whisker and the bracketed interval appear only when both ends are known.
            if (e.low && e.high) {
                drawn.whisker = std::pair(*e.low, *e.high);
                drawn.label += QStringLiteral(" [%1; %2]").arg(QString::fromStdString(indexText(e.low, decimal)),
                                                               QString::fromStdString(indexText(e.high, decimal)));
            }
            // A missing value counts as 0, which is already within the range and so doesn't change
            // it. Negative estimates extend the axis to the left.
            for (double v : {drawn.to, e.low.value_or(0), e.high.value_or(0)}) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        c.rows.push_back(std::move(row));
    }
    c.low = low;
    // A margin of 2 % on the right only: a range of 0 to 0.5 ends at 0.51 and gets one decimal.
    c.high = high + (high - low) * 0.02;
    c.tickDecimals = c.high - c.low >= 0.5 ? 1 : 2;
    return c;
}

QString tornadoSettingsText(const TornadoSettings& s) {
    return SensitivityText::tr("Торнадо доли %1: каждый вход уменьшен и увеличен %2; точный расчёт, испытаний в серии: %3")
        .arg(quotedMeasure(s.measure), changeText(s))
        .arg(s.trials);
}

QString sobolSettingsText(const SobolSettings& s) {
    QStringList ranges;
    for (const SobolRange& r : s.ranges)
        ranges << SensitivityText::tr("%1 %2…%3").arg(QString::fromUtf8(fieldCaption(r.field)), wholeText(r.from), wholeText(r.to));
    // The first arg call fills %1 to %4 together; each later one fills the lowest number left, so
    // seed, trials and ranges must follow in this order.
    return SensitivityText::tr("Индексы Соболя доли %1: N = %2, точек %3, повторных выборок %4, зерно %5; точный расчёт, испытаний в "
                    "серии: %6; диапазоны: %7")
        .arg(quotedMeasure(s.measure), wholeText(static_cast<long long>(s.samples)),
             wholeText(static_cast<long long>(s.evaluations())), wholeText(s.bootstrap))
        .arg(s.seed)
        .arg(s.trials)
        .arg(ranges.join(QStringLiteral("; ")));
}

}  // namespace airduel
