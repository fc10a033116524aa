// SPDX-License-Identifier: GPL-3.0-or-later
#include "rangecheck.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <limits>

#include "numbertext.h"

namespace airduel {

namespace {

// Wide enough for any percent or count mistyped, narrow enough that the box's width stays
// that of an ordinary number.
constexpr double kWidestDouble = 1e6;

QString numberText(const QAbstractSpinBox* box, double v) {
    // As few decimals as the number needs: "0 %", "0,1 %", never "0,000 %".
    if (const auto* d = qobject_cast<const QDoubleSpinBox*>(box)) return d->locale().toString(v, 'g', 12) + d->suffix();
    return wholeText(static_cast<long long>(v));
}

double valueOf(const QAbstractSpinBox* box) {
    if (const auto* d = qobject_cast<const QDoubleSpinBox*>(box)) return d->value();
    if (const auto* i = qobject_cast<const QSpinBox*>(box)) return i->value();
    return 0;
}

}  // namespace

void allowRange(QSpinBox* box, int low, int high) {
    box->setProperty("allowedLow", low);
    box->setProperty("allowedHigh", high);
    box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void allowRange(QDoubleSpinBox* box, double low, double high) {
    box->setProperty("allowedLow", low);
    box->setProperty("allowedHigh", high);
    box->setRange(-kWidestDouble, kWidestDouble);
}

QString rangeRefusal(QAbstractSpinBox* box, const QString& caption) {
    const QVariant low = box->property("allowedLow"), high = box->property("allowedHigh");
    const double v = valueOf(box);
    const bool allowed = !low.isValid() || (v >= low.toDouble() && v <= high.toDouble());
    QString refusal;
    if (!allowed) {
        refusal = QCoreApplication::translate("RangeCheck", "«%1»: можно от %2 до %3, введено %4.")
                      .arg(caption, numberText(box, low.toDouble()), numberText(box, high.toDouble()), numberText(box, v));
    }
    // A frame of the warning colour around what is refused, and the reason on hover.
    box->setStyleSheet(allowed ? QString() : QStringLiteral("QAbstractSpinBox { border: 2px solid #c00000; }"));
    box->setToolTip(refusal);
    return refusal;
}

}  // namespace airduel
