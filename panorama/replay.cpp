#include "replay.h"

namespace airduel::panorama {

TrialRecord recordTrial(const Scenario& scenario, std::uint64_t seed) {
    PcgSource source(seed);
    TrialRecord record = recordTrial(scenario, source);
    record.seed = seed;
    return record;
}

std::string outcomeCaption(Outcome outcome) {
    switch (outcome) {
        case Outcome::BatteryDestroyedOnly: return "Батарея ПВО гибнет - самолет выживает";
        case Outcome::AircraftDestroyedOnly: return "Самолет гибнет - батарея ПВО выживает";
        case Outcome::BothDestroyed: return "Обе стороны гибнут";
        case Outcome::BothIntact: return "Обе стороны выживают";
        case Outcome::None: break;
    }
    return "Исход не засчитан";
}

}  // namespace airduel::panorama
