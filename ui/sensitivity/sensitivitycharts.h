// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sensitivity answers as rows of bars, and their settings in words: shared by the
// window's two tabs, its saved pictures and its report.

#include <QCoreApplication>
#include <QString>

#include "barrowsview.h"
#include "sensitivity/sobol.h"
#include "sensitivity/tornado.h"

class QLabel;
class QWidget;

namespace airduel {

// The window's texts, whichever of its parts writes them.
struct SensitivityText {
    Q_DECLARE_TR_FUNCTIONS(airduel::SensitivityWindow)
};

// One bar from the base share to the share with each input lowered, one to it raised.
BarChart tornadoChart(const Tornado& tornado);
// A first-order and a total bar per input, with their intervals as whiskers.
BarChart sobolChart(const Sobol& sobol);

// «Торнадо доли «…»: каждый вход уменьшен и увеличен …»: an answer's settings.
QString tornadoSettingsText(const TornadoSettings& settings);
QString sobolSettingsText(const SobolSettings& settings);

// The sentence under a chart: bold, wrapped, to be selected and copied.
QLabel* sentenceLabel(QWidget* parent, const char* name);

}  // namespace airduel
