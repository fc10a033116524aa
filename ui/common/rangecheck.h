// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An entry whose number has an allowed range keeps what was typed, however far outside it,
// and refuses it with the range said: a spin box's own clamping would change 150 into 15
// or 0 into the last value behind the user's back. The box takes any number; the check
// marks it and gives the sentence to show where the answer or the run would be.

#include <QString>

class QAbstractSpinBox;
class QDoubleSpinBox;
class QSpinBox;

namespace airduel {

// The box takes any number from now on; `low`…`high` is what the check allows.
void allowRange(QSpinBox* box, int low, int high);
void allowRange(QDoubleSpinBox* box, double low, double high);

// Empty while the box's number is allowed; else "«N»: можно от 2 до 111111, введено 0." with the
// box marked (a red frame, the sentence as its tooltip) until its number is allowed again.
QString rangeRefusal(QAbstractSpinBox* box, const QString& caption);

}  // namespace airduel
