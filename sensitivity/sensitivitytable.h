// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tornado and the Sobol indices as CSV, the batch program's and a window's export alike:
// a header row, then a row per input (the tornado's sorted by swing), reals in their shortest
// form with a point, a side's reason where it has no share.

#include <string>

#include "sobol.h"
#include "tornado.h"

namespace airduel {

// "field,base,lowValue,lowPercent,highValue,highPercent,swing,basePercent,lowError,highError".
std::string tornadoCsv(const Tornado& tornado);
// "field,from,to,first,firstLow,firstHigh,total,totalLow,totalHigh".
std::string sobolCsv(const Sobol& sobol);

}  // namespace airduel
