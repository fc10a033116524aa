// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One engagement run by the core and recorded launch by launch, for the replay. Each
// replay starts from a fresh engagement state, so a trial is repeated exactly from its
// scenario and seed.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "scenariotext/refusal.h"
#include "sim/engagement.h"
#include "sim/random.h"
#include "sim/trials.h"

namespace airduel::panorama {

// The core's record of each launch; after a miss, hitTime is what the missile's entry held.
using LaunchRecord = LaunchEvent;

struct TrialRecord {
    Scenario scenario;
    std::uint64_t seed = 0;
    bool derived = false;  // turnTime and horizon are known
    double turnTime = 0;
    double horizon = 0;
    std::vector<LaunchRecord> launches;  // battery's first, then the aircraft's, as fired
    std::optional<Outcome> outcome;      // none when an error cut the trial short
    double a = 0;                        // the two hit times the outcome compared
    double b = 0;
    std::string error;  // the error that ended the run, empty if none
    std::optional<ScenarioRefused> refused;  // the refusal among them, told in the current language
};

namespace detail {

struct RecordingTrace {
    TrialRecord& record;

    void series(const EngagementState& st) {
        record.derived = true;
        record.turnTime = st.turnTime;
        record.horizon = st.horizon;
    }
    void launch(const LaunchEvent& e) { record.launches.push_back(e); }
    void trial(Outcome o, double a, double b) {
        record.outcome = o;
        record.a = a;
        record.b = b;
    }
};

}  // namespace detail

// Runs one trial of `scenario` on a fresh state with draws from `source`. Errors of the
// core (a refused scenario, a floating-point fault) end the run and are recorded with
// whatever was launched before them; nothing is thrown.
template <DrawSource Source>
TrialRecord recordTrial(const Scenario& scenario, Source& source) {
    TrialRecord record;
    record.scenario = scenario;
    EngagementState state;
    try {
        runTrialSeries(scenario, state, source, 1, detail::RecordingTrace{record});
    } catch (const ScenarioRefused& e) {
        record.outcome.reset();
        record.error = refusalText(e);
        record.refused = e;
    } catch (const std::exception& e) {
        record.outcome.reset();
        record.error = e.what();
    }
    return record;
}

// The same with the core's random source seeded with `seed`.
TrialRecord recordTrial(const Scenario& scenario, std::uint64_t seed);


}  // namespace airduel::panorama
