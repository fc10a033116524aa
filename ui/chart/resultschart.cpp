// SPDX-License-Identifier: GPL-3.0-or-later
#include "resultschart.h"

#include <QLocale>

#include "qtshared/openglprobe.h"
#include "report/percent.h"

namespace airduel {

std::unique_ptr<ResultsChart> makeBarsChart(QWidget* parent);
std::unique_ptr<ResultsChart> makeFlatChart(QWidget* parent);

std::unique_ptr<ResultsChart> makeResultsChart(QWidget* parent) {
    return openGlAvailable() ? makeBarsChart(parent) : makeFlatChart(parent);
}

QString barMark(double value, const QLocale& locale) {
    return QString::fromStdString(markText(value, locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()));
}

}  // namespace airduel
