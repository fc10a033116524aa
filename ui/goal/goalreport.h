// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A goal seek on pages to hand out: the scenario, the goal, the answer, the curve as it is
// shown and a table of the values (the first 2,000; the CSV holds them all).

#include <QDateTime>
#include <QString>

#include <vector>

#include "report/goaltext.h"
#include "study/study.h"

class QPagedPaintDevice;
class QWidget;

namespace airduel {

struct GoalReportContent {
    const Study& study;
    const Goal& goal;
    const QString& answer;
    QWidget* view;  // the curve on show
    const std::vector<PointResult>& points;
};

void paintGoalReport(QPagedPaintDevice& device, const GoalReportContent& content, const QDateTime& made);

}  // namespace airduel
