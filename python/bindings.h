// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts of the module, each binding one area of the core; module.cpp calls them in
// order. A new area is one more file with its bind function, declared here, called in
// module.cpp and listed in CMakeLists.txt; the package re-exports every public name it
// binds, and __init__.pyi gets its stubs.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <vector>

#include "exact/expectation.h"

namespace airduel::python {

void bindScenario(pybind11::module_& m);
void bindRun(pybind11::module_& m);
void bindStudy(pybind11::module_& m);
void bindSensitivity(pybind11::module_& m);

// Series sizes as the batch program's --trials takes them: one count or several, each 1
// to 2^31 - 1 (ValueError otherwise).
std::vector<std::int32_t> seriesSizes(pybind11::handle trials);

// method= by name, as the methods' table spells it (ValueError naming every choice).
ShareMethod methodOf(const std::string& name);

}  // namespace airduel::python
