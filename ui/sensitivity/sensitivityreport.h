// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sensitivity answers on pages to hand out: the inputs, then for the tornado and the
// Sobol indices each (those worked out) the settings with the seed, the sentence, the chart
// and its figures.

#include <QDateTime>
#include <QString>

#include "sensitivity/sobol.h"
#include "sensitivity/tornado.h"

class QPagedPaintDevice;

namespace airduel {

struct BarChart;

struct SensitivityReportContent {
    const Scenario& base;
    // Each answer worked out, with its settings in words, its sentence and its chart.
    const Tornado* tornado = nullptr;
    QString tornadoSettings, tornadoSentence;
    const BarChart* tornadoChart = nullptr;
    const Sobol* sobol = nullptr;
    QString sobolSettings, sobolSentence;
    const BarChart* sobolChart = nullptr;
};

void paintSensitivityReport(QPagedPaintDevice& device, const SensitivityReportContent& content, const QDateTime& made);

}  // namespace airduel
