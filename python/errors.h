// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The module's exceptions: a scenario the model refuses (airduel.ScenarioRefused, a
// ValueError), a floating-point fault that ends a series (airduel.SeriesFault, an
// ArithmeticError carrying the series and those finished before it), and ValueError or
// OSError for bad texts, studies and files. Messages are the programs' own, in the chosen
// language, as the batch program prints them.

#include <pybind11/pybind11.h>

#include <string>

#include "sim/scenario.h"

namespace airduel::python {

void bindErrors(pybind11::module_& m);

// Each sets the Python error and throws pybind11::error_already_set.
[[noreturn]] void raiseRefused(const ScenarioRefused& refused);
// `finished`: the series that ended before the fault, as a list of Series objects;
// `result`: the whole run up to the fault.
[[noreturn]] void raiseSeriesFault(const std::string& what, std::size_t series, pybind11::object finished,
                                   pybind11::object result);
[[noreturn]] void raiseValueError(const std::string& message);
[[noreturn]] void raiseOSError(const std::string& message, int error);

// The message of a fault as the error box (and the batch program) shows it.
std::string boxText(const std::string& message);

}  // namespace airduel::python
