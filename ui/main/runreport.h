// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's last Calculate as pages to hand out: the date, the seed and which
// Calculate it is, the inputs the results came from under their captions, the 18
// lines of the list, the trials counted nowhere, every share's 95 % interval and the large
// chart.

#include <QDateTime>

#include "shownrun.h"

class QPagedPaintDevice;

namespace airduel {

void paintRunReport(QPagedPaintDevice& device, const ShownRun& run, const QDateTime& made);

}  // namespace airduel
