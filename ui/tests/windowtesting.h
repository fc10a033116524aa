// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the main window's tests: typing into a field as a user does, reading the results
// list, and the lines and bars a run of Calculates must show.

#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <cstdint>

#include "report/outcomes.h"
#include "report/percent.h"
#include "report/reportlines.h"
#include "sim/random.h"
#include "report/seriessizes.h"
#include "sim/trials.h"

namespace airduel::testing {

inline QStringList listLines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

inline void setField(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// What one Calculate shows: the results list's lines and the chart's rows of bars.
struct Expected {
    QStringList lines;
    QList<QList<double>> bars;
};

// Calculates as the window makes them, one after another: one seeded source and one
// engagement state carried over from each to the next.
class CalculateReference {
public:
    explicit CalculateReference(std::uint64_t seed) : source_(seed) {}

    Expected next(const Scenario& s, const QString& decimal) {
        Expected e;
        for (std::int32_t n : kSeriesSizes) {
            const OutcomeTally t = runTrialSeries(s, state_, source_, n);
            for (const auto& line : reportLines(n, t, decimal.toStdString())) e.lines << QString::fromStdString(line);
            QList<double> row;
            for (std::int32_t c : reportOrder(t)) row << percentValue(c, n);
            e.bars << row;
        }
        return e;
    }

private:
    EngagementState state_;
    PcgSource source_;
};

// The first Calculate of a window with this seed.
inline Expected expectedFor(std::uint64_t seed, const Scenario& s, const QString& decimal) {
    return CalculateReference(seed).next(s, decimal);
}

}  // namespace airduel::testing
