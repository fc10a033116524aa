// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where everything is at a given moment of a recorded engagement: the replay's geometry,
// kept apart from the widgets so it can be checked without a display.
//
// The scene: the battery stands at the origin on the ground. The aircraft flies at a
// constant low altitude; its ground distance from the battery is the core's range law
// rangeAt(t). Up to turnTime it comes in along the range axis (x); after turnTime its
// bearing swings smoothly by 30° towards +z over a quarter of turnTime, so the turn away
// shows while the ground distance still follows the range law. A negative range puts the
// aircraft beyond the battery.
//
// A missile is drawn from its launch time to its end time. It leaves its launcher's
// position at launch and closes on its aim point: the fraction of its flight time elapsed
// is the fraction of the way covered from the launch point towards where the aim point is
// at that moment, so it meets the aim point exactly at its end time.
// - A hit aims at the target and ends at the core's hit time. The core's hit time can lie
//   at or before the launch time; such a hit is drawn at the launch moment (a flight of
//   no duration whose trail still shows the line from launcher to target).
// - A miss aims beside the target (offset across the range axis by the flight altitude)
//   and ends when, at its speed at launch, it has covered the range at launch. A missile
//   with no positive speed never leaves its launcher: it shows there at its launch time
//   only, with no trail.
// The hit side counts as destroyed from the end time of the missile that hit it.
//
// Coordinates that are not finite or lie beyond kDrawLimit are not drawn; a fault of the
// range law (overflow at extreme times) leaves the aircraft undrawn at that moment.

#include <cstddef>
#include <optional>
#include <vector>

#include "replay.h"

namespace airduel::panorama {

struct Vec3 {
    double x = 0;  // along the range axis
    double y = 0;  // altitude
    double z = 0;  // across the range axis

    bool operator==(const Vec3&) const = default;
};

inline constexpr double kDrawLimit = 1e12;
inline constexpr double kTurnAngle = 0.5235987755982988;  // 30° in radians
inline constexpr double kAltitudeShare = 0.05;           // of the opening range
inline constexpr std::size_t kPathSamples = 100;
inline constexpr std::size_t kTrailBudget = 6000;  // trail points over all missiles
// The replay opens this fraction of its length (1/kLeadIn) before a launch at its first moment.
inline constexpr double kLeadIn = 50;

bool drawable(const Vec3& p);

struct MissileFlight {
    LaunchRecord launch;
    double start = 0;  // the launch time
    double end = 0;    // the end time as drawn (see above)
    bool hitNotAfterLaunch = false;  // a hit whose core hit time is not after the launch
    bool stays = false;              // a miss with no positive speed: never leaves its launcher
};

struct SidePoint {
    Side side;
    Vec3 position;
};

// Everything visible at one moment.
struct Frame {
    double time = 0;
    std::optional<Vec3> aircraft;
    Vec3 aircraftHeading{-1, 0, 0};  // unit vector of the ground track
    bool aircraftDown = false;
    Vec3 battery;
    bool batteryDown = false;
    std::vector<SidePoint> missiles;  // in flight at this moment
    std::vector<SidePoint> trails;    // the ground covered so far by launched missiles
    std::vector<Vec3> aircraftPath;   // the aircraft's track up to this moment
    std::vector<SidePoint> hits;      // where hits took place, by the side that scored
};

struct Bounds {
    Vec3 min;
    Vec3 max;
};

class Timeline {
public:
    explicit Timeline(const TrialRecord& record);

    const TrialRecord& record() const { return record_; }
    double start() const { return start_; }
    double end() const { return end_; }
    double altitude() const { return altitude_; }
    double turnDuration() const { return turnDuration_; }

    // The core's range law; empty where it faults or no times could be derived.
    std::optional<double> range(double t) const;
    std::optional<Vec3> aircraftAt(double t) const;
    Vec3 aircraftHeading(double t) const;
    static Vec3 batteryPosition() { return {}; }

    const std::vector<MissileFlight>& missiles() const { return missiles_; }
    // The missile's position while it flies (start <= t <= end), otherwise empty.
    std::optional<Vec3> missileAt(std::size_t i, double t) const;
    // Where the missile's flight ends (for a hit: where the target is hit).
    std::optional<Vec3> endPoint(std::size_t i) const { return along(missiles_.at(i), 1.0); }

    // When each side is destroyed in the replay, if it is.
    std::optional<double> aircraftDownAt() const { return aircraftDownAt_; }
    std::optional<double> batteryDownAt() const { return batteryDownAt_; }
    // When the replay reaches the outcome: once the last flight has ended. Empty when an
    // error cut the trial short.
    std::optional<double> outcomeAt() const;

    Frame frame(double t) const;
    // A box holding everything drawable over the whole replay, the ground and the altitude.
    Bounds bounds() const;

private:
    double bearing(double t) const;
    std::optional<Vec3> targetAt(const MissileFlight& m, double t) const;
    std::optional<Vec3> launchPoint(const MissileFlight& m) const;
    std::optional<Vec3> along(const MissileFlight& m, double fraction) const;

    TrialRecord record_;
    EngagementState state_;  // only turnTime is used, by the range law
    std::vector<MissileFlight> missiles_;
    double start_ = 0;
    double end_ = 1;
    double altitude_ = 1;
    double turnDuration_ = 0;
    std::size_t trailSamples_ = 2;
    std::optional<double> aircraftDownAt_;
    std::optional<double> batteryDownAt_;
};

}  // namespace airduel::panorama
