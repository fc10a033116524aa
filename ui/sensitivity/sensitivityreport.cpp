// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensitivityreport.h"

#include <QApplication>
#include <QPagedPaintDevice>

#include <algorithm>

#include "barrowsview.h"
#include "scenariotext/fieldnames.h"
#include "sensitivity/sensitivitytext.h"
#include "ui/common/numbertext.h"
#include "ui/print/pageparts.h"
#include "ui/print/pagewriter.h"

namespace airduel {

namespace {

using namespace page;  // the report's fonts and sizes

// The chart as a window of this size shows it, scaled to the page.
const QSizeF kChartSize(720, 440);

// The height follows from the page's width by the 720:440 ratio, so a width of 360 gives 220. The
// cap of left() − 8 matters on a page too low for that height: the picture then gets what is left,
// with the gap below it still kept.
void chart(PageWriter& w, const BarChart& c) {
    // Whole on one page, at the page's width: a new page rather than a shrunk chart.
    const double height = w.width() * kChartSize.height() / kChartSize.width();
    // The 8 is the gap skipped after the picture, asked for together with it. This must come
    // before left() is read for the picture's height, since a new page changes what is left.
    w.ensure(height + 8);
    w.picture(
        [&](QPainter& p, const QRectF& r) {
            // The font is the window's, not one of the report's: the chart is laid out at 720×440
            // and then scaled whole, its letters included.
            paintScaled(p, r, kChartSize, [&](QPainter& scaled) { paintBarChart(scaled, c, kChartSize, QApplication::font()); });
        },
        std::min(height, w.left() - 8));
    w.skip(8);
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// A section is written when its pointer in the content is set, so a report may hold either answer,
// both or neither. The content only points at answers and charts; they must live until this
// returns. Text, charts and tables go through one PageWriter in reading order.
void paintSensitivityReport(QPagedPaintDevice& device, const SensitivityReportContent& c, const QDateTime& made) {
    PageWriter w(device);
    // Read once, so that the shares and indices of both tables use the same decimal sign.
    const std::string decimal = readingDecimal();
    w.text(HandoutReport::tr("Чувствительность"), font(kTitle, true));
    w.skip(4);
    // Both values go into one arg() call, which replaces the markers in a single pass: a % inside
    // the inputs line is not taken for a marker.
    w.text(HandoutReport::tr("Дата расчёта: %1\nИсходный сценарий — %2").arg(dateText(made), inputsLine(c.base)),
           font(kBody));
    w.skip(8);
    if (c.tornado) {
        const Tornado& t = *c.tornado;
        w.text(HandoutReport::tr("Торнадо"), font(kHeading, true));
        w.text(c.tornadoSettings, font(kBody));
        w.skip(4);
        w.text(c.tornadoSentence, font(kBody, true));
        w.skip(6);
        if (c.tornadoChart) chart(w, *c.tornadoChart);
        // The first row is the heading. Its seven cells stand in the same order as those pushed
        // for each bar below, so a new column has to be added in both places.
        std::vector<QStringList> rows = {{HandoutReport::tr("Вход"), HandoutReport::tr("Значение"), HandoutReport::tr("x − d"),
                                          HandoutReport::tr("Доля"), HandoutReport::tr("x + d"), HandoutReport::tr("Доля"),
                                          HandoutReport::tr("Размах, п. п.")}};
        for (const TornadoBar& bar : t.bars) {
            // The swing is optional: a bar without one keeps its row and gets a dash in the last
            // column.
            const auto swing = bar.swing();
            rows.push_back({QString::fromUtf8(fieldCaption(bar.field)), wholeText(bar.base), wholeText(bar.low.value),
                            text(tornadoSideText(bar.low, decimal)), wholeText(bar.high.value),
                            text(tornadoSideText(bar.high, decimal)), swing ? fixedText(*swing, 3) : QStringLiteral("—")});
        }
        w.table(rows, kSmall, {0});
        w.skip(12);
    }
    if (c.sobol) {
        const Sobol& s = *c.sobol;
        w.text(HandoutReport::tr("Индексы Соболя"), font(kHeading, true));
        w.text(c.sobolSettings, font(kBody));
        w.skip(4);
        w.text(c.sobolSentence, font(kBody, true));
        w.skip(6);
        if (c.sobolChart) chart(w, *c.sobolChart);
        std::vector<QStringList> rows = {{HandoutReport::tr("Вход"), HandoutReport::tr("От"), HandoutReport::tr("До"),
                                          HandoutReport::tr("Первого порядка"), HandoutReport::tr("95 %"),
                                          HandoutReport::tr("Полный"), HandoutReport::tr("95 %")}};
        // An interval needs both bounds. With either missing the cell is a dash, not half an
        // interval.
        const auto interval = [&](const IndexEstimate& e) {
            return e.low && e.high ? text(indexText(e.low, decimal) + "…" + indexText(e.high, decimal)) : QStringLiteral("—");
        };
        // Indices are matched to ranges by position, not by field number. With fields 0 and 3
        // chosen there are two rows, and the second takes first[1] and total[1] but its caption
        // from field 3.
        for (std::size_t i = 0; i < s.settings.ranges.size(); ++i) {
            const SobolRange& r = s.settings.ranges[i];
            rows.push_back({QString::fromUtf8(fieldCaption(r.field)), wholeText(r.from), wholeText(r.to),
                            text(indexText(s.indices.first[i].estimate, decimal)), interval(s.indices.first[i]),
                            text(indexText(s.indices.total[i].estimate, decimal)), interval(s.indices.total[i])});
        }
        w.table(rows, kSmall, {0});
    }
    w.footer(HandoutReport::tr("Отчёт программы airduel."));
}

}  // namespace airduel
