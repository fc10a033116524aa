// SPDX-License-Identifier: GPL-3.0-or-later
#include "floaterror.h"

namespace airduel {

void raiseFloatError(const char* message) { throw FloatError(message); }

}  // namespace airduel
