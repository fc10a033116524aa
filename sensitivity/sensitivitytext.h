// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sensitivity in words, in the current language, numbers with the caller's decimal symbol:
// a sentence naming the input that matters most and, where each side's launch plan changes
// between its two ends, why; a side without a share; a design point without one.

#include <string>

#include "sobol.h"
#include "tornado.h"

namespace airduel {

// "85.176 %" or why the side has no share (the fault, the refusal, out of the 32-bit range).
std::string tornadoSideText(const TornadoSide& side, const std::string& decimal);

// «Сильнее всего долю «Самолёт поражён» меняет «Кол-во ракет в боекомплекте самолета»: …».
std::string tornadoSentence(const Tornado& tornado, const std::string& decimal);

// «Больше всего разброса доли «Самолёт поражён» даёт «…»: полный индекс 0.52 (95 %: …)».
std::string sobolSentence(const Sobol& sobol, const std::string& decimal);

// Why the leading input of the Sobol indices matters, where the launch plans show it: the
// plans at the two ends of its range, the other inputs at the base, where they differ in
// what fits; empty otherwise. Only the ends with the others at the base are claimed.
std::string sobolPlanReason(const Sobol& sobol, const std::string& decimal);

// The error of a Sobol run stopped by a design point without a share.
std::string sobolNoShareText(const SobolNoShare& e, const std::string& decimal);

// An index, or its interval bound, with three decimals; "—" where there is none.
std::string indexText(const std::optional<double>& value, const std::string& decimal);

}  // namespace airduel
