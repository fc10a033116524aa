// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The nine measures offered as one choice wherever a window shows a single measure: the
// four sums first, then the four outcomes, the uncounted share last, each under its shared
// caption, so that the goal and study windows name them alike.

#include <QString>
#include "measures/measures.h"


class QComboBox;
class QWidget;

namespace airduel {

// A choice of the nine measures named `name`; its texts come with retranslateMeasureChoice.
QComboBox* makeMeasureChoice(QWidget* parent, const QString& name);
void retranslateMeasureChoice(QComboBox* box);
Measure chosenMeasure(const QComboBox* box);
void chooseMeasure(QComboBox* box, Measure m);

// A measure with what it counts, for a chart: «Самолёт поражён (2 + 3)»,
// «2. Самолет гибнет - батарея ПВО выживает», «5. Исход не засчитан».
QString measureTitle(Measure m);
// Whether the measure is one of the four outcomes or the uncounted share, and which (0-4,
// report order, 4 the uncounted), rather than a sum of two.
int measureGroup(Measure m);  // -1 for a sum of two

}  // namespace airduel
