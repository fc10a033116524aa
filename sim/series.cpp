// SPDX-License-Identifier: GPL-3.0-or-later
// The trial series of the shipped programs, compiled in a small unit of their own so the
// whole loop is inlined whatever the caller's unit looks like.

#include "trials.h"

namespace airduel {

template OutcomeTally runTrialSeries<PcgSource, NoTrace>(const Scenario&, EngagementState&, PcgSource&,
                                                         std::int32_t, NoTrace&&, ClockBounds);
template OutcomeTally runTrialSeries<PcgSource, SeriesObserver&>(const Scenario&, EngagementState&, PcgSource&,
                                                                 std::int32_t, SeriesObserver&, ClockBounds);

}  // namespace airduel
