// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A parameter study's pages to hand out: its settings, the curve or map as it is shown and a
// table of its points (the first 2,000; the CSV holds them all).

#include <QDateTime>

#include <vector>

#include "exact/expectation.h"
#include "study/study.h"
#include "study/studypoints.h"
#include "studyexact.h"

class QPagedPaintDevice;
class QWidget;

namespace airduel {

// The study as its window shows it, handed to the report as it stands.
struct StudyReportContent {
    const Study& study;
    ShareMethod method;
    QWidget* view;  // the curve or the map on show
    PointList<PointResult> points;     // by their trials (none with the exact method)
    PointList<ExactPoint> exactPoints;  // by their expectation (none with the trials method)
    Measure measure = Measure::AircraftDestroyedOnly;  // the one the window shows, in a column of its own
};

void paintStudyReport(QPagedPaintDevice& device, const StudyReportContent& content, const QDateTime& made);

}  // namespace airduel
