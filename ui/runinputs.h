// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a set of results came from: the seven field texts, the scenario they converted to
// and the seed of the random source. Every copy, save and picture of results carries it, so
// that a result handed on can be told apart from one of other inputs.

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
};

// "самолёт: скорость 200, интервал 2, ракет 3, дальность 1000; ЗРУ: интервал 10, ракет 3,
// дальность 1400; зерно 7": one line under a picture.
QString inputsCaption(const Scenario& scenario, std::uint64_t seed);
// The seven values in field order and the seed: "200, 2, 3, 1000, 10, 3, 1400; зерно 7".
QString inputsShort(const Scenario& scenario, std::uint64_t seed);
// One line per input under its full caption, then the seed; each ended by a line feed.
QString inputsLines(const Scenario& scenario, std::uint64_t seed);

// CSV columns: the seven field names (prefixed by `prefix`, capitalised after it), then
// "seed"; and a row's cells, each led by a comma.
std::string inputsCsvHeader(const std::string& prefix = {});
std::string inputsCsvCells(const Scenario& scenario, std::uint64_t seed);

}  // namespace airduel
