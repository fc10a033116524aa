// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay.h"

namespace airduel::panorama {

// The overload taking a source knows no seed, so it is stored in the record here.
TrialRecord recordTrial(const Scenario& scenario, std::uint64_t seed) {
    PcgSource source(seed);
    TrialRecord record = recordTrial(scenario, source);
    record.seed = seed;
    return record;
}

}  // namespace airduel::panorama
