// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch program's tornado and Sobol indices as text, CSV and JSON. Text follows the
// language and the locale's decimal symbol; CSV and JSON keep their names and a point.

#include <string>

#include "sensitivity/sobol.h"
#include "sensitivity/tornado.h"
#include "studyoutput.h"

namespace airduel {

std::string tornadoOutput(const Tornado& tornado, StudyFormat format, const std::string& decimal);
std::string sobolOutput(const Sobol& sobol, StudyFormat format, const std::string& decimal);
// A Sobol run that ended without indices: JSON carries the settings and the error.
std::string sobolErrorJson(const SobolSettings& settings, const std::string& error);

}  // namespace airduel
