// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Исследование → Сравнение с точным расчётом…": the last Calculate's estimates beside the
// exact expected shares, per series and outcome, with the difference in standard errors.
// It follows each Calculate of the main window.

#include <QWidget>

#include <optional>

#include "shownrun.h"

class QLabel;
class QTableWidget;

namespace airduel {

class ComparisonWindow : public QWidget {
    Q_OBJECT

public:
    explicit ComparisonWindow(QWidget* parent);

    enum Column { SeriesColumn, OutcomeColumn, EstimateColumn, IntervalColumn, ExactColumn, ScoreColumn, ColumnCount };
    // A difference beyond this many standard errors is marked.
    static constexpr double kMarkedScore = 3;

    // The main window's last Calculate, as it shows it.
    void showRun(const ShownRun& run);

    // Row of series k (0-2) and group g (0-4, "none" last).
    static int row(int series, int group) { return series * 5 + group; }
    // The figure behind a cell (the estimate, the interval's low end, the exact share in
    // percent, the score); empty where the cell shows none.
    std::optional<double> value(int row, Column column) const;
    bool marked(int row) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();  // every text in the current language, the last run's again

    // Named "comparisonHeading", "comparisonTable", "comparisonLegend", "comparisonNotes", "longRunLabel".
    QLabel* heading;
    QTableWidget* table;
    QLabel* legend = nullptr;
    QLabel* notes;
    QLabel* longRun;
    std::optional<ShownRun> shown_;  // the run on show, for a change of language
};

}  // namespace airduel
