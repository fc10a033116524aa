// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartwindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QTimer>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "measures/outcomes.h"
#include "report/percent.h"
#include "report/seriessizes.h"
#include "resultschart.h"
#include "ui/common/screenfit.h"
#include "ui/common/numbertext.h"

namespace airduel {

namespace {

// Breaks `text` at blanks into lines no wider than `room`; empty when a single word is
// wider than the room. Reading the lines back joined by blanks gives the text.
QStringList wrapped(const QString& text, const QFontMetricsF& metrics, double room) {
    // Fills lines greedily: a word joins the last line while the result still fits, else it starts
    // a new one. Text without words gives an empty list too, so an empty result alone does not
    // prove that a word was too wide.
    QStringList lines;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > room) return {};
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + u' ' + word) <= room)
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    return lines;
}

// Sizes are in pixels so that widths measured with these fonts can be compared directly with the
// chart's own widths.
QFont pixelFont(const QFont& base, int pixels, bool bold = false) {
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

}  // namespace

// The order matters: Qt Charts attaches an axis only to a series when both already belong to the
// same chart, so each addSeries and addAxis comes before its attachAxis. The fitting calls come
// last because they read the sets, marks, labels, axes and check box built before them.
ChartWindow::ChartWindow(QWidget* parent) : QWidget(parent, Qt::Window), chart_(new QChart) {
    setObjectName(QStringLiteral("ChartWindow"));
    setMinimumSize(560, 380);
    resize(920, 580);

    chart_->setTheme(QChart::ChartThemeLight);
    chart_->setTitleFont(pixelFont(font(), 16, true));
    chart_->setLocalizeNumbers(true);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->legend()->setFont(pixelFont(font(), 13));

    auto* series = new QBarSeries;
    series_ = series;
    // Appending hands each set to the series, which then owns it; sets_ only keeps pointers for
    // later changes.
    for (std::size_t k = 0; k < sets_.size(); ++k) {
        sets_[k] = new QBarSet(QString());
        sets_[k]->setColor(kSeriesColours[k]);
        sets_[k]->setBorderColor(Qt::black);
        sets_[k]->setLabelColor(Qt::black);
        sets_[k]->setLabelFont(pixelFont(font(), 12));
        series->append(sets_[k]);
    }
    // The value labels are the chart's own items rather than the series' labels, which
    // sit on the bar's top whatever is drawn there: the exact mark ran through them.
    series->setLabelsVisible(false);
    chart_->addSeries(series);
    for (auto& row : labels_)
        for (auto*& label : row) {
            // As a child of the chart item the label is deleted with it, and its position is in
            // the chart's coordinates, the same ones that mapToPosition returns in placeLabels.
            label = new QGraphicsSimpleTextItem(chart_);
            label->setZValue(20);
            label->setBrush(Qt::black);
            label->setFont(pixelFont(font(), 12));
        }

    outcomes_ = new QBarCategoryAxis;
    // The categories have to exist from here on: retranslate and fitTexts only replace them by
    // position and add none.
    outcomes_->append(groupNames());
    outcomes_->setLabelsFont(pixelFont(font(), 13));
    outcomes_->setTruncateLabels(false);
    chart_->addAxis(outcomes_, Qt::AlignBottom);
    series->attachAxis(outcomes_);

    // The bars of a group fill half its width, side by side in series order.
    constexpr double kGroupWidth = 0.5;
    // Nothing here sets the series' bar width, so it keeps Qt's default of 0.5, and kGroupWidth
    // must equal it or the marks drift off their bars. With three sets a bar is about 0.167 wide.
    const double barWidth = kGroupWidth / static_cast<double>(sets_.size());
    for (std::size_t k = 0; k < marks_.size(); ++k) {
        for (std::size_t o = 0; o < marks_[k].size(); ++o) {
            auto* mark = new QLineSeries;
            mark->setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::FlatCap));
            // A little narrower than its bar, so that each bar's mark stands apart.
            const double left = static_cast<double>(o) - kGroupWidth / 2 + static_cast<double>(k) * barWidth;
            // Categories are centred on whole numbers. For k = 2 and o = 1, left is 1 - 0.25 +
            // 0.333 = 1.083, so the mark runs from 1.1 to 1.233. The ends are kept as properties
            // because setExact clears the points, while placeLabels needs the bar's centre even
            // when there is no mark.
            mark->setProperty("left", left + barWidth * 0.1);
            mark->setProperty("right", left + barWidth * 0.9);
            marks_[k][o] = mark;
        }
    }

    shares_ = new QValueAxis;
    shares_->setTitleFont(pixelFont(font(), 13));
    shares_->setLabelsFont(pixelFont(font(), 12));
    shares_->setLabelFormat(QStringLiteral("%.0f"));
    shares_->setRange(0, 100);
    chart_->addAxis(shares_, Qt::AlignLeft);
    series->attachAxis(shares_);
    for (const auto& row : marks_) {
        for (QLineSeries* mark : row) {
            // The legend has a marker for a line series only once that series is in the chart, so
            // this precedes the lookup of its marker below.
            chart_->addSeries(mark);
            mark->attachAxis(outcomes_);
            mark->attachAxis(shares_);
            // One legend entry names them all.
            chart_->legend()->markers(mark).at(0)->setVisible(mark == marks_[0][0]);
        }
    }

    auto* view = new QChartView(chart_, this);
    view->setObjectName(QStringLiteral("ChartView"));
    view->setRenderHint(QPainter::Antialiasing);
    // A full axis by default, so that a small share never looks like most of the trials.
    view_ = view;
    fitBox_ = new QCheckBox(this);
    fitBox_->setObjectName(QStringLiteral("FitScaleBox"));
    connect(fitBox_, &QCheckBox::toggled, this, [this] { fitAxis(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(view, 1);
    auto* options = new QHBoxLayout;
    options->setContentsMargins(12, 0, 12, 0);
    options->addWidget(fitBox_);
    options->addStretch(1);
    layout->addLayout(options);
    // Sets the range and tick count for the unticked box. There are no bars yet, so every value
    // label is hidden.
    fitAxis();
    retranslate();
    // After the chart has laid itself out: its plot area gives the room for each text.
    connect(chart_, &QChart::plotAreaChanged, this, [this] { fitTexts(); }, Qt::QueuedConnection);
    fitIntoScreen(this);
    closeOnEscape(this);
}

QStringList ChartWindow::groupNames() {
    // Each name on two lines, broken after its dash, so four fit side by side.
    QStringList names;
    for (std::size_t i = 0; i < kGroups; ++i) {
        // Positions past the end of kReportOrder stand for the trials counted under no outcome.
        const Outcome o = i < kReportOrder.size() ? kReportOrder[i] : Outcome::None;
        // The number in front also keeps the categories distinct, which a bar category axis
        // requires.
        QString name = QStringLiteral("%1. %2").arg(i + 1).arg(QString::fromUtf8(outcomeCaption(o)));
        name.replace(QStringLiteral(" - "), QStringLiteral(" -<br>"));
        // The name without a dash breaks after its first word.
        if (o == Outcome::None) {
            // The first blank follows the number and the second ends the first word: in "5. Word
            // rest" they are at 2 and 7. A caption of one word has no second blank, gives -1 and
            // stays whole.
            const qsizetype space = name.indexOf(u' ', name.indexOf(u' ') + 1);
            if (space > 0) name.replace(space, 1, QStringLiteral("<br>"));
        }
        names << name;
    }
    return names;
}

// Replaces texts only; the bar and mark values stay. The group names are first put back in their
// two-line form, then fitTexts at the end wraps them to the current plot width.
void ChartWindow::retranslate() {
    setWindowTitle(tr("Диаграмма результатов испытаний"));
    view_->setAccessibleName(windowTitle());
    chart_->setLocale(readingLocale());  // the bars' value labels
    for (std::size_t k = 0; k < sets_.size(); ++k) sets_[k]->setLabel(tr("%1 испытаний").arg(kSeriesSizes[k]));
    const QStringList names = groupNames();
    const QStringList shown = outcomes_->categories();
    for (qsizetype i = 0; i < names.size() && i < shown.size(); ++i)
        if (shown[i] != names[i]) outcomes_->replace(shown[i], names[i]);
    for (const auto& row : marks_)
        for (QLineSeries* mark : row) mark->setName(tr("Точное ожидаемое значение"));
    shares_->setTitleText(tr("Доля испытаний, %"));
    fitBox_->setText(tr("Масштаб по данным"));
    fitBox_->setToolTip(tr("Ось долей до самого высокого столбца, а не от 0 до 100 %"));
    // Passing the stored values back rebuilds the title in the new language without changing the
    // state.
    setInputs(caption_, outdated_);
    fitTexts();
}

void ChartWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // view_ stays null until late in the constructor, so a language change before that cannot
    // reach widgets not yet built.
    if (event->type() == QEvent::LanguageChange && view_ != nullptr) retranslate();
}

// Replaces all the bars. A row may be shorter than the number of groups, even empty; placeLabels
// hides the labels left without a bar.
void ChartWindow::setRows(const std::array<QList<double>, 3>& rows) {
    for (std::size_t k = 0; k < sets_.size(); ++k) {
        sets_[k]->remove(0, sets_[k]->count());
        sets_[k]->append(rows[k]);
    }
    // The axis comes first because fitTexts ends by placing the labels, and their heights depend
    // on the axis range.
    fitAxis();
    fitTexts();
}

// Series missing from a shorter run keep an empty row and no marks, so nothing from the previous
// run remains on show.
void ChartWindow::showRun(const std::vector<SeriesTally>& run, const ExactCommand& exact) {
    std::array<QList<double>, 3> rows;
    std::array<std::optional<std::array<double, kGroups>>, 3> marks;
    for (std::size_t k = 0; k < rows.size() && k < run.size(); ++k) {
        const auto counts = groupCounts(run[k].tally, run[k].trials);
        for (std::int32_t c : counts) rows[k] << percentValue(c, run[k].trials);
        const SeriesExpectation* e = exactSeries(exact, k);
        // Without exact counts the series' entry stays unset, which setExact takes as "no marks".
        // Past this check expectedShare is relied on to give a value for every group.
        if (!e || !e->counts) continue;
        marks[k].emplace();
        for (int g = 0; g < kGroups; ++g) (*marks[k])[static_cast<std::size_t>(g)] = *expectedShare(*e, g);
    }
    // During this call the previous run's marks still count towards a fitted axis; setExact then
    // replaces them and fits the axis again.
    setRows(rows);
    setExact(marks);
}

// The check box is the only store of this setting. Its toggled signal runs fitAxis, and setting
// the state it already has emits nothing.
void ChartWindow::setFitScale(bool fit) { fitBox_->setChecked(fit); }

bool ChartWindow::fitScale() const { return fitBox_->isChecked(); }

void ChartWindow::fitAxis() {
    double roof = 100;
    if (fitBox_->isChecked()) {
        double top = 0;
        for (const QBarSet* set : sets_)
            for (int i = 0; i < set->count(); ++i) top = std::max(top, set->at(i));
        // Marks count too, so that an exact share higher than every bar stays inside the plot.
        // Both ends of a mark have the same height, so the first point is enough.
        for (const auto& row : marks_)
            for (const QLineSeries* mark : row)
                if (mark->count() > 0) top = std::max(top, mark->at(0).y());
        // Room above the tallest bar for its label; whole tens on the axis.
        roof = std::min(110.0, std::max(10.0, std::ceil(top * 1.12 / 10.0) * 10.0));
    }
    // A top of 37 gives 37 * 1.12 / 10 = 4.144, rounded up to 5, so the axis ends at 50. With no
    // data it ends at 10, and a top of 100 would give 120 but is held at 110.
    shares_->setRange(0, roof);
    // The roof is a multiple of ten, so this puts a tick at every ten: 6 ticks for 0 to 50.
    shares_->setTickCount(static_cast<int>(roof / 10.0) + 1);
    placeLabels();
}

void ChartWindow::setExact(const std::array<std::optional<std::array<double, kGroups>>, 3>& shares) {
    for (std::size_t k = 0; k < marks_.size(); ++k) {
        for (std::size_t o = 0; o < marks_[k].size(); ++o) {
            QLineSeries* mark = marks_[k][o];
            mark->clear();
            // A mark without points means "no exact figure"; fitAxis, exactMarks, fitTexts' label
            // placing and the label height all rely on that test of count().
            if (!shares[k]) continue;
            const double y = (*shares[k])[o];
            mark->append(mark->property("left").toDouble(), y);
            mark->append(mark->property("right").toDouble(), y);
        }
    }
    fitAxis();
    placeLabels();
}

QList<double> ChartWindow::exactMarks(int series) const {
    QList<double> out;
    for (const QLineSeries* mark : marks_.at(static_cast<std::size_t>(series)))
        if (mark->count() > 0) out << mark->at(0).y();
    return out;
}

QLineSeries* ChartWindow::exactMark(int series, int outcome) const {
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge unsigned value
    // and is caught as well.
    return marks_.at(static_cast<std::size_t>(series)).at(static_cast<std::size_t>(outcome));
}


void ChartWindow::setInputs(const QString& caption, bool outdated) {
    caption_ = caption;
    outdated_ = outdated;
    fitTitle();
    // The colour is worked out from the base palette each time, so repeated calls with `outdated`
    // set do not fade the bars further.
    for (std::size_t k = 0; k < sets_.size(); ++k)
        sets_[k]->setColor(outdated ? dimmedColour(kSeriesColours[k]) : kSeriesColours[k]);
}

void ChartWindow::fitTitle() {
    // The subtitle wraps to the chart's width rather than losing its end (the Calculate's
    // number) to an ellipsis.
    const double room = std::max(120.0, chart_->size().width() - 60);
    const QFontMetricsF small(pixelFont(font(), 12));
    // The title is shown as rich text, so the text is escaped, but only after wrapping: the widths
    // are then measured on the characters as seen, and no entity is counted at its source length.
    // Text with a word too wide for the room goes in unwrapped.
    auto line = [&](const QString& text, const char* style) {
        QStringList lines = wrapped(text, small, room);
        if (lines.isEmpty()) lines = {text};
        for (QString& l : lines) l = l.toHtmlEscaped();
        return QStringLiteral("<br><span style=\"font-size: 12px; %1\">%2</span>").arg(QLatin1String(style), lines.join(QStringLiteral("<br>")));
    };
    QString title = tr("Доля исходов в сериях испытаний");
    if (!caption_.isEmpty()) title += line(caption_, "font-weight: normal;");
    if (outdated_) title += line(tr("Результаты устарели: поля главного окна изменены, нажмите «Вычислить»"), "color: #800000;");
    // A new title can change the plot area, which queues another fitTexts; setting it only when it
    // differs lets that cycle come to rest.
    if (chart_->title() != title) chart_->setTitle(title);
}

void ChartWindow::fitTexts() {
    fitTitle();
    const QRectF plot = chart_->plotArea();
    // A plot this narrow has not been laid out usefully yet; the names and the label angle wait
    // for the next change of the plot area.
    if (plot.width() < 50) return;
    const double group = plot.width() / kGroups;

    // Every group named under its bars: the name wrapped to its group's width, in a smaller
    // font where one word would not fit.
    const QStringList names = groupNames();
    QStringList fitted;
    int pixels = 13;
    // Tries 13 pixels down to 8 and stops at the first size where every name fits. A name that
    // cannot be wrapped joins to an empty string, which is what the check looks for. If no size
    // fits, the loop ends with pixels at 7, hence the lower bound of 8 below.
    for (; pixels >= 8; --pixels) {
        const QFontMetricsF metrics(pixelFont(font(), pixels));
        fitted.clear();
        for (const QString& name : names) {
            // The fixed line break is undone first, so that the name can break wherever this width
            // asks for it.
            QString plain = name;
            plain.replace(QStringLiteral("<br>"), QStringLiteral(" "));
            fitted << wrapped(plain, metrics, group - 8).join(QStringLiteral("<br>"));
        }
        if (!fitted.contains(QString())) break;
    }
    // No size fitted: the two-line names are used at the smallest font, even if they overrun their
    // group.
    if (fitted.contains(QString())) fitted = names;
    if (outcomes_->labelsFont().pixelSize() != std::max(pixels, 8)) outcomes_->setLabelsFont(pixelFont(font(), std::max(pixels, 8)));
    const QStringList shown = outcomes_->categories();
    for (qsizetype i = 0; i < fitted.size() && i < shown.size(); ++i)
        if (shown[i] != fitted[i]) outcomes_->replace(shown[i], fitted[i]);

    // Value labels side by side when each fits over its bar, else turned upright.
    const double bar = group * series_->barWidth() / static_cast<double>(sets_.size());
    const QLocale locale = readingLocale();
    double widest = 0;
    // The labels share one font, so the first one's metrics serve for all.
    const QFontMetricsF metrics(labels_[0][0]->font());
    for (const QBarSet* set : sets_)
        for (int i = 0; i < set->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(locale.toString(set->at(i))));
    // One angle serves every label, so a single wide figure turns them all. A plot 800 wide with
    // five groups gives groups of 160 and bars of 160 * 0.5 / 3 = 26.7; labels wider than about
    // 24.7 are then turned.
    labelAngle_ = widest + 2 > bar ? -90 : 0;
    placeLabels();
}

// Works from the current bars, marks, axis range and label angle, so it has to run again after any
// of these changes.
void ChartWindow::placeLabels() {
    const QLocale locale = readingLocale();
    const bool laidOut = chart_->plotArea().width() >= 50;
    for (std::size_t k = 0; k < labels_.size(); ++k) {
        for (std::size_t o = 0; o < labels_[k].size(); ++o) {
            QGraphicsSimpleTextItem* label = labels_[k][o];
            const QBarSet* set = sets_[k];
            const int i = static_cast<int>(o);
            if (!laidOut || i >= set->count()) {
                label->setVisible(false);
                continue;
            }
            const QLineSeries* mark = marks_[k][o];
            // Over the bar's top, or over its mark where the mark stands higher; the mark's
            // pen is 3 pixels wide.
            const double bar = set->at(i);
            const bool marked = mark->count() > 0;
            const double high = marked ? std::max(bar, mark->at(0).y()) : bar;
            const double low = marked ? std::min(bar, mark->at(0).y()) : bar;
            // Halfway between the mark's ends is the middle of the bar, in the axis coordinates
            // that mapToPosition expects.
            const double centre = (mark->property("left").toDouble() + mark->property("right").toDouble()) / 2;
            label->setText(locale.toString(bar));
            label->setRotation(labelAngle_);
            // Measured after the text is set. The box ignores the rotation, so for an upright
            // label its width is the extent up the axis.
            const QRectF box = label->boundingRect();
            const double along = labelAngle_ == 0 ? box.height() : box.width();  // the label's extent up the axis
            // Above the bar and its mark; where the plot has no room left above, inside the
            // bar under both.
            const QPointF above = chart_->mapToPosition(QPointF(centre, high), series_);
            // y grows downwards, so subtracting moves up. `at` is the middle of the label's foot;
            // the wider gap clears the half of the mark's pen that lies above its line.
            QPointF at = above - QPointF(0, marked ? 4 : 2);
            if (at.y() - along < chart_->plotArea().top()) {
                const QPointF under = chart_->mapToPosition(QPointF(centre, low), series_);
                // Adding the label's extent keeps `at` at the foot: with `under` at 120, a mark
                // and a label 15 high, the foot is at 139 and the top at 124.
                at = under + QPointF(0, (marked ? 4 : 2) + along);
            }
            // An item turns about its own top left corner. Upright, its text runs up from that
            // point and its height extends to the right, so the foot itself is the position and
            // half the height centres it.
            if (labelAngle_ == 0)
                label->setPos(at.x() - box.width() / 2, at.y() - box.height());
            else  // turned upright, reading upwards from its foot
                label->setPos(at.x() - box.height() / 2, at.y());
            label->setVisible(true);
        }
    }
}

QGraphicsSimpleTextItem* ChartWindow::valueLabel(int series, int outcome) const {
    // The label exists even where its series has no bar; it is then hidden.
    return labels_.at(static_cast<std::size_t>(series)).at(static_cast<std::size_t>(outcome));
}

QList<double> ChartWindow::bars(int series) const {
    QList<double> out;
    const QBarSet* set = sets_.at(static_cast<std::size_t>(series));
    for (int i = 0; i < set->count(); ++i) out << set->at(i);
    return out;
}

QStringList ChartWindow::outcomeNames() const {
    QStringList names = outcomes_->categories();
    // Undoes whichever wrapping is in force, the fixed one or that of fitTexts, so the result does
    // not depend on the window's size.
    for (QString& name : names) name.replace(QStringLiteral("<br>"), QStringLiteral(" "));
    return names;
}

QStringList ChartWindow::seriesNames() const {
    QStringList out;
    for (const QBarSet* set : sets_) out << set->label();
    return out;
}

}  // namespace airduel
