// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts of the module, each binding one area of the core; module.cpp calls them in
// order. A new area is one more file with its bind function here and in module.cpp.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <vector>

namespace airduel::python {

void bindScenario(pybind11::module_& m);
void bindRun(pybind11::module_& m);
void bindStudy(pybind11::module_& m);

// Series sizes as the batch program's --trials takes them: one count or several, each 1
// to 2^31 - 1 (ValueError otherwise).
std::vector<std::int32_t> seriesSizes(pybind11::handle trials);

}  // namespace airduel::python
