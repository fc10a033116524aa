// SPDX-License-Identifier: GPL-3.0-or-later
#include "measurechoice.h"

#include <QComboBox>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cstddef>

#include "measures/outcomes.h"
#include "ui/common/exactfigures.h"

namespace airduel {

namespace {

// The ways (1-5, the uncounted fifth) a measure adds up, from the measures' table.
QList<int> partsOf(Measure m) {
    QList<int> parts;
    // Position k in kExpectedOrder picks the bit and k + 1 is the number shown, so bits 1 and 2
    // give the parts 2 and 3.
    for (std::size_t k = 0; k < kExpectedOrder.size(); ++k)
        if (measureRow(m).ways & wayBit(k)) parts << static_cast<int>(k) + 1;
    return parts;
}

}  // namespace

QComboBox* makeMeasureChoice(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // The blank items must exist first, because setItemText only changes an existing item; item i
    // stands for kMeasures[i].
    for (std::size_t i = 0; i < kMeasures.size(); ++i) box->addItem(QString());
    retranslateMeasureChoice(box);
    return box;
}

void retranslateMeasureChoice(QComboBox* box) {
    for (std::size_t i = 0; i < kMeasures.size(); ++i)
        box->setItemText(static_cast<int>(i), QString::fromUtf8(measureCaption(kMeasures[i])));
}

Measure chosenMeasure(const QComboBox* box) {
    // currentIndex is -1 when nothing is selected, and the clamp turns that into the first
    // measure.
    const int i = std::clamp(box->currentIndex(), 0, static_cast<int>(kMeasures.size()) - 1);
    return kMeasures[static_cast<std::size_t>(i)];
}

void chooseMeasure(QComboBox* box, Measure m) {
    const auto at = std::find(kMeasures.begin(), kMeasures.end(), m);
    box->setCurrentIndex(static_cast<int>(at - kMeasures.begin()));
}

int measureGroup(Measure m) {
    const QList<int> parts = partsOf(m);
    // A lone part 5 gives group 4; parts 2 and 3 together give -1.
    return parts.size() == 1 ? parts[0] - 1 : -1;
}

QString measureTitle(Measure m) {
    const int group = measureGroup(m);
    if (group >= 0) return groupCaption(group);
    QStringList parts;
    for (const int k : partsOf(m)) parts << QString::number(k);
    // Both strings go in with one arg call, so a percent mark inside the caption is not taken for
    // a placeholder.
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(measureCaption(m)), parts.join(QStringLiteral(" + ")));
}

}  // namespace airduel
