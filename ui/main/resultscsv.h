// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results list's "Сохранить как CSV…": the last Calculate's series as the batch
// program's CSV rows, each followed by the seven inputs and the seed they came from.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/common/exactfigures.h"
#include "ui/common/runinputs.h"

class QWidget;

namespace airduel {

std::string resultsCsv(const std::vector<SeriesTally>& series, const RunInputs& inputs);
// Asks where to write `csv` (airduel-<seed>.csv in the last folder used); nothing when cancelled.
void saveResultsCsv(QWidget* parent, const std::string& csv, std::uint64_t seed);

}  // namespace airduel
