// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a set of results came from: the seven field texts, the scenario they converted to
// and the seed of the random source. Every copy, save and picture of results carries it, so
// that a result handed on can be told apart from one of other inputs. The main window's
// trials carry their state on from one Calculate to the next, so its results also need the
// number of the Calculate to be repeated; runs on a fresh state have none (0).

#include <QString>

#include <cstdint>
#include <string>

#include "scenariotext/scenariofile.h"
#include "sim/scenario.h"

namespace airduel {

struct RunInputs {
    ScenarioTexts texts;
    Scenario scenario;
    std::uint64_t seed = 0;
    int calculation = 0;  // 1 for a window's first Calculate with this seed; 0: fresh state
};

// "самолёт: скорость 200, интервал 2, ракет 3, дальность 1000; ЗРУ: интервал 10, ракет 3,
// дальность 1400; зерно 7": one line under a picture. A `calculation` above 0 follows the
// seed as ", расчёт № 2" in the one-line forms.
QString inputsCaption(const Scenario& scenario, std::uint64_t seed, int calculation = 0);
// The seven values in field order and the seed: "200, 2, 3, 1000, 10, 3, 1400; зерно 7".
QString inputsShort(const Scenario& scenario, std::uint64_t seed, int calculation = 0);
// One line per input under its full caption, then the seed (and "; расчёт № 2 с этим
// зерном"); each ended by a line feed.
QString inputsLines(const Scenario& scenario, std::uint64_t seed, int calculation = 0);
QString inputsCaption(const RunInputs& inputs);
QString inputsShort(const RunInputs& inputs);
QString inputsLines(const RunInputs& inputs);

// CSV columns: the seven field names (prefixed by `prefix`, capitalised after it), then
// "seed" (and "calculation" after it); and a row's cells, each led by a comma, the
// calculation's only when above 0.
std::string inputsCsvHeader(const std::string& prefix = {}, bool withCalculation = false);
std::string inputsCsvCells(const Scenario& scenario, std::uint64_t seed, int calculation = 0);

}  // namespace airduel
