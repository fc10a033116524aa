// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sensitivity window remembers from one run to the next: the measure, the
// tornado's change, the Sobol run's numbers and the tab on show. Kept under the keys
// sensitivity/<name>.

#include <QString>

#include "sensitivity/saltelli.h"
#include "sensitivity/sobol.h"
#include "sensitivity/tornado.h"

namespace airduel {

struct SensitivitySettings {
    int measure = 0;  // in kMeasures
    double percent = kDefaultTornadoPercent;
    int step = 1;
    bool byStep = false;
    int samples = static_cast<int>(kDefaultSobolSamples);
    int bootstrap = kDefaultBootstrap;
    QString seed = QStringLiteral("1");
    int tab = 0;  // 0 the tornado, 1 the Sobol indices
};

SensitivitySettings loadSensitivitySettings();
void saveSensitivitySettings(const SensitivitySettings& settings);

}  // namespace airduel
