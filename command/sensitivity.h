// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which input matters most, as commands: the tornado and the Sobol indices of a measure's
// exact share, with the same control as every other command.

#include "control.h"
#include "sensitivity/sobol.h"
#include "sensitivity/tornado.h"

namespace airduel {

using TornadoRequest = TornadoSettings;
using SobolRequest = SobolSettings;

Tornado tornadoCommand(const TornadoRequest& request, const Control& control);
// Throws SobolNoShare where a design point has no share, SobolError/StudyError for a
// request that cannot run.
Sobol sobolCommand(const SobolRequest& request, const Control& control);

}  // namespace airduel
