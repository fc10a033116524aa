// SPDX-License-Identifier: GPL-3.0-or-later
#include "runinputs.h"

#include <QCoreApplication>
#include <QStringList>

#include <cctype>

#include "scenariotext/fieldnames.h"

namespace airduel {

namespace {

// Describes a run's scenario, seed and calculation number as captions for people and as CSV
// columns. The text and cell forms read the inputs through Scenario::values(), whose order
// therefore fixes the order of the output, and the RunInputs overloads only unpack their fields
// and forward. A calculation of 0 or less is left out of the texts and the cells.
QString calculationSuffix(int calculation) {
    return calculation > 0 ? QCoreApplication::translate("airduel::RunInputs", ", расчёт № %1").arg(calculation) : QString();
}

}  // namespace

QString inputsCaption(const Scenario& s, std::uint64_t seed, int calculation) {
    const auto v = s.values();
    // Each arg fills the lowest marker still left, so the calls must stay in the order of the
    // markers; the inserted values are plain numbers and cannot bring in new markers.
    return QCoreApplication::translate("airduel::RunInputs",
                                       "самолёт: скорость %1, интервал %2, ракет %3, дальность %4; ЗРУ: интервал %5, "
                                       "ракет %6, дальность %7; зерно %8")
        .arg(v[0])
        .arg(v[1])
        .arg(v[2])
        .arg(v[3])
        .arg(v[4])
        .arg(v[5])
        .arg(v[6])
        .arg(seed) +
           calculationSuffix(calculation);
}

QString inputsShort(const Scenario& s, std::uint64_t seed, int calculation) {
    QStringList values;
    for (std::int32_t v : s.values()) values << QString::number(v);
    // The joined list goes in as a single argument, so %1 is all the values and %2 the seed.
    return QCoreApplication::translate("airduel::RunInputs", "%1; зерно %2").arg(values.join(QStringLiteral(", "))).arg(seed) + calculationSuffix(calculation);
}

QString inputsLines(const Scenario& s, std::uint64_t seed, int calculation) {
    QString text;
    const auto v = s.values();
    // One index picks both the caption and the value, so fieldCaption must number the fields as
    // values() orders them.
    for (std::size_t i = 0; i < v.size(); ++i)
        text += QStringLiteral("%1: %2\n").arg(QString::fromUtf8(fieldCaption(static_cast<int>(i)))).arg(v[i]);
    text += QCoreApplication::translate("airduel::RunInputs", "Зерно генератора случайных чисел: %1").arg(seed);
    if (calculation > 0) text += QCoreApplication::translate("airduel::RunInputs", "; расчёт № %1 с этим зерном").arg(calculation);
    // The line feed comes after the optional calculation, which thus stays on the seed's line.
    return text + u'\n';
}

QString inputsCaption(const RunInputs& r) { return inputsCaption(r.scenario, r.seed, r.calculation); }
QString inputsShort(const RunInputs& r) { return inputsShort(r.scenario, r.seed, r.calculation); }
QString inputsLines(const RunInputs& r) { return inputsLines(r.scenario, r.seed, r.calculation); }

std::string inputsCsvHeader(const std::string& prefix, bool withCalculation) {
    std::string h;
    for (const char* name : kFieldNames) {
        std::string column = name;
        // A prefix "run" turns a column "abc" into "runAbc". The cast is needed because toupper is
        // undefined for negative char values other than EOF.
        if (!prefix.empty()) column = prefix + static_cast<char>(std::toupper(static_cast<unsigned char>(column[0]))) + column.substr(1);
        h += "," + column;
    }
    return h + (withCalculation ? ",seed,calculation" : ",seed");
}

std::string inputsCsvCells(const Scenario& s, std::uint64_t seed, int calculation) {
    std::string cells;
    for (std::int32_t v : s.values()) cells += "," + std::to_string(v);
    cells += "," + std::to_string(seed);
    // The header adds its calculation column by flag, the cells by value, so rows under a header
    // with that column need a calculation of at least 1 to line up.
    if (calculation > 0) cells += "," + std::to_string(calculation);
    return cells;
}

}  // namespace airduel
