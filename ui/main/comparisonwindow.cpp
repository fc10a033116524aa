// SPDX-License-Identifier: GPL-3.0-or-later
#include "comparisonwindow.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "report/expectedtext.h"
#include "report/percent.h"
#include "report/seriessizes.h"
#include "ui/common/screenfit.h"
#include "ui/common/numbertext.h"

namespace airduel {

namespace {

const QColor kMarkedBackground(255, 214, 214);

// The value behind a cell's text, for tests and sorting; a cell without one holds none.
QTableWidgetItem* cell(const QString& text, const std::optional<double>& value = std::nullopt) {
    auto* item = new QTableWidgetItem(text);
    // Setting the flags outright drops ItemIsEditable, which a new item has by default.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (value.has_value()) item->setData(Qt::UserRole, value.value());
    return item;
}

}  // namespace

// Qt::Window makes this a window of its own although it has a parent; the parent still owns and
// deletes it.
ComparisonWindow::ComparisonWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ComparisonWindow"));

    heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("comparisonHeading"));
    heading->setWordWrap(true);

    // Sized for a complete run; showRun() cuts it to the finished series. row() counts five rows
    // to a series, so kExactGroups has to stay 5 for the rows to line up.
    table = new QTableWidget(static_cast<int>(kSeriesSizes.size()) * kExactGroups, ColumnCount, this);
    table->setObjectName(QStringLiteral("comparisonTable"));
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The call without a section sets every column, so this exception has to come after it.
    table->horizontalHeader()->setSectionResizeMode(OutcomeColumn, QHeaderView::Stretch);

    notes = new QLabel(this);
    notes->setObjectName(QStringLiteral("comparisonNotes"));
    notes->setWordWrap(true);
    longRun = new QLabel(this);
    longRun->setObjectName(QStringLiteral("longRunLabel"));
    longRun->setWordWrap(true);
    legend = new QLabel(this);
    legend->setObjectName(QStringLiteral("comparisonLegend"));
    legend->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(table, 1);
    layout->addWidget(legend);
    layout->addWidget(notes);
    layout->addWidget(longRun);
    // Needs the table and the labels in place, as it writes to them. shown_ is still empty, so no
    // run is filled in yet.
    retranslate();
    resize(900, 600);
    fitIntoScreen(this);
    closeOnEscape(this);
}

void ComparisonWindow::retranslate() {
    setWindowTitle(tr("Сравнение с точным расчётом"));
    table->setHorizontalHeaderLabels({tr("Испытаний"), tr("Исход"), tr("Оценка"), tr("95 % интервал"), tr("Точное значение"),
                                      tr("Разница, ст. ош.")});
    table->setAccessibleName(windowTitle());
    legend->setText(tr("Разница — (оценка − точное значение) / √(p(1 − p)/n), p — точная доля, n — испытаний в серии. "
                       "Разница больше трех стандартных ошибок выделена."));
    // showRun() assigns its argument to shown_, so it gets a copy instead of a reference to shown_
    // itself.
    if (shown_) showRun(ShownRun(*shown_));
}

void ComparisonWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Events can arrive while the constructor is still at work. legend is the last widget created
    // there and starts as null, so once it is set the others exist too.
    if (event->type() == QEvent::LanguageChange && legend != nullptr) retranslate();
}

// Refills the whole window from one snapshot, so it can be called again for the same run, when the
// exact figures arrive, the fields change or the language does.
void ComparisonWindow::showRun(const ShownRun& shown) {
    shown_ = shown;
    const QLocale locale = readingLocale();
    const auto& run = shown.series;
    const ExactCommand& exact = shown.exact;
    // Deletes the old items with their colours and tooltips, so no mark of an earlier run lingers.
    // Two finished series then give 2 x 5 = 10 rows.
    table->clearContents();
    table->setRowCount(static_cast<int>(run.size()) * kExactGroups);

    if (shown.calculations == 0) {
        heading->setText(tr("Вычислений еще не было: нажмите «Вычислить» в главном окне."));
    } else {
        QString text =
            tr("Вычисление № %1, зерно %2. Точные значения рассчитаны без испытаний от состояния, "
               "в котором это вычисление застало программу%3.")
                .arg(shown.calculations)
                .arg(shown.seed)
                .arg(shown.calculations == 1 ? tr(" (начальное, как у пакетной программы)")
                                              : tr(" (после предыдущих вычислений)"));
        if (const auto& inputs = shown.inputs) text += tr(" Исходные данные: %1.").arg(inputsCaption(*inputs));
        if (shown.outdated) text += tr(" Устарело: поля главного окна изменены.");
        heading->setText(text);
    }
    // Greyed, like the main window's list, until the next Calculate.
    table->setEnabled(!shown.outdated);

    QStringList remarks;
    // k picks the exact figures as well as the trials, so the finished series must stand in the
    // order in which the exact ones were worked out.
    for (std::size_t k = 0; k < run.size(); ++k) {
        const std::int32_t n = run[k].trials;
        const auto counts = groupCounts(run[k].tally, n);
        // Three cases follow from e: null means no exact figures for this series, set without
        // counts means they are missing for a reason that can be named, and set with counts allows
        // a score.
        const SeriesExpectation* e = exactSeries(exact, k);
        if (e && !e->counts) remarks << tr("Серия %1: %2.").arg(n).arg(missingExactReason(*e, locale));
        for (int g = 0; g < kExactGroups; ++g) {
            const int r = row(static_cast<int>(k), g);
            const std::int32_t count = counts[static_cast<std::size_t>(g)];
            const Interval w = wilson95(count, n);
            const std::optional<double> share = e ? expectedShare(*e, g) : std::nullopt;
            const std::optional<double> z =
                e && e->counts ? standardScore(count, n, expectedOrder(*e->counts)[static_cast<std::size_t>(g)])
                               : std::nullopt;
            // The comparison is strict and ignores the sign. By the legend's formula, p = 0.5 and
            // n = 100 give a standard error of 0.05: an estimate of 0.65 scores 3 and stays plain,
            // 0.66 scores 3.2 and is marked.
            const bool mark = z && std::abs(*z) > kMarkedScore;
            table->setItem(r, SeriesColumn, cell(QString::number(n), n));
            table->setItem(r, OutcomeColumn, cell(groupCaption(g)));
            // The text is rounded for reading, while the item keeps the unrounded percentage,
            // which value() returns.
            table->setItem(r, EstimateColumn, cell(shareText(percentValue(count, n), locale), percentValue(count, n)));
            auto* interval = cell(QStringLiteral("%1–%2 %").arg(locale.toString(w.low, 'f', 3), locale.toString(w.high, 'f', 3)),
                                  w.low);
            // The second role holds the interval's high end here, but the mark's flag in the score
            // column, so its meaning depends on the column.
            interval->setData(Qt::UserRole + 1, w.high);
            table->setItem(r, IntervalColumn, interval);
            table->setItem(r, ExactColumn, cell(share ? shareText(*share, locale) : QStringLiteral("—"), share));
            table->setItem(r, ScoreColumn, cell(z ? locale.toString(*z, 'f', 2) : QString(), z));
            // Cannot clash with the tooltip of a marked row: a mark needs a score, and a score
            // needs the counts that are absent here.
            if (e && !e->counts) table->item(r, ExactColumn)->setToolTip(missingExactReason(*e, locale));
            if (mark) {
                for (int c = 0; c < ColumnCount; ++c) {
                    // Never null, because each column of this row was given an item just above,
                    // including those that show no figure.
                    QTableWidgetItem* item = table->item(r, c);
                    item->setBackground(kMarkedBackground);
                    QFont f = item->font();
                    f.setBold(true);
                    item->setFont(f);
                    item->setToolTip(tr("Разница больше трех стандартных ошибок"));
                }
                table->item(r, ScoreColumn)->setData(Qt::UserRole + 1, true);
            }
        }
    }
    if (shown.calculations > 0 && run.size() < kSeriesSizes.size())
        remarks << tr("Вычисление прервано ошибкой: показаны законченные серии.");
    // With neither an expectation nor an error the exact figures are still on their way: the cells
    // show dashes and no remark is made.
    if (!exact.expectation && !exact.error.empty())
        remarks << tr("Точный расчет невозможен: %1.").arg(QString::fromStdString(exact.error));
    notes->setText(remarks.join(u'\n'));
    notes->setVisible(!remarks.isEmpty());

    QString longText;
    if (exact.expectation) {
        if (const auto& shares = exact.expectation->longRun) {
            QStringList parts;
            const auto groups = groupCounts(*shares);
            for (int g = 0; g < kExactGroups; ++g)
                parts << QStringLiteral("%1) %2").arg(g + 1).arg(shareText(static_cast<double>(groups[static_cast<std::size_t>(g)] * 100), locale));
            longText = tr("При очень большом числе испытаний: %1.").arg(parts.join(QStringLiteral("; ")));
        } else if (const std::int32_t open = exact.expectation->longRunOpenSequence; open > 0) {
            longText = tr("Доли при очень большом числе испытаний не определены: %1.")
                           .arg(QString::fromStdString(openSequenceText(open)));
        } else {
            longText = tr("Доли при очень большом числе испытаний не определены: расчет может прерваться ошибкой.");
        }
    }
    // Why a share stops changing: what fits into a trial.
    if (const QString plan = launchPlanText(exact, locale); !plan.isEmpty()) longText += u'\n' + plan + u'.';
    longRun->setText(longText);
    // A hidden label takes no room in the layout, so the table gets the space.
    longRun->setVisible(!longText.isEmpty());
}

std::optional<double> ComparisonWindow::value(int r, Column column) const {
    const QTableWidgetItem* item = table->item(r, column);
    // item() returns null for a row outside the table, so such a row gives an empty result, like a
    // cell without a figure.
    if (!item || !item->data(Qt::UserRole).isValid()) return std::nullopt;
    return item->data(Qt::UserRole).toDouble();
}

bool ComparisonWindow::marked(int r) const {
    const QTableWidgetItem* item = table->item(r, ScoreColumn);
    // The flag is stored for marked rows alone; elsewhere the role is unset and its invalid
    // QVariant reads as false.
    return item && item->data(Qt::UserRole + 1).toBool();
}

}  // namespace airduel
