// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline.h"

#include <algorithm>
#include <cmath>

namespace airduel::panorama {

namespace {

// Works out where the aircraft, the battery, the missiles and their trails are at a given moment
// of a recorded trial. The constructor turns the launches into flights with a start and an end and
// fixes the replay's limits, altitude and trail density; the const queries work from that data, so
// moments may be asked for in any order. frame() gathers one moment, placing missiles between
// launchPoint() and targetAt() by lerp(). A point that cannot be computed or drawn travels as an
// empty optional and is left out.
Vec3 plus(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// a + f (b - a)
Vec3 lerp(const Vec3& a, const Vec3& b, double f) {
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

// The moment `fraction` of the flight is reached; the end itself exactly.
double flightTime(const MissileFlight& m, double fraction) {
    // Computed as start + 1 × (end − start), the end could round to just past m.end, and frame()
    // would then drop the last trail point at that very moment.
    return fraction >= 1 ? m.end : m.start + fraction * (m.end - m.start);
}

std::optional<Vec3> ifDrawable(const Vec3& p) {
    if (!drawable(p)) return std::nullopt;
    return p;
}

}  // namespace

bool drawable(const Vec3& p) {
    for (double c : {p.x, p.y, p.z})
        if (!std::isfinite(c) || std::abs(c) > kDrawLimit) return false;
    return true;
}

Timeline::Timeline(const TrialRecord& record) : record_(record) {
    state_.turnTime = record.turnTime;
    const Scenario& s = record.scenario;
    // An opening range of 2000 gives 100. Ranges shorter than 1 count as 1, so the altitude is at
    // least 0.05 and the aircraft stays off the ground.
    altitude_ = kAltitudeShare * std::max(std::abs(static_cast<double>(openingRange(s))), 1.0);
    if (record.derived) turnDuration_ = std::abs(record.turnTime) / 4;

    for (const LaunchRecord& l : record.launches) {
        MissileFlight m;
        m.launch = l;
        m.start = l.launchTime;
        m.end = l.launchTime;
        if (l.hit) {
            m.hitNotAfterLaunch = !(l.hitTime > l.launchTime);
            if (!m.hitNotAfterLaunch) m.end = l.hitTime;
        } else if (l.missileSpeed > 0) {
            // Flies at its speed at launch until it has covered the range at launch.
            const double end = l.launchTime + std::abs(l.rangeAtLaunch) / l.missileSpeed;
            // A launch at 10 with range 600 and speed 200 ends at 13. A tiny speed can overflow
            // the quotient; the end then stays at the launch time.
            if (std::isfinite(end)) m.end = end;
        } else {
            m.stays = true;
        }
        if (l.hit) (l.side == Side::Battery ? aircraftDownAt_ : batteryDownAt_) = m.end;
        missiles_.push_back(m);
    }

    // From time 0 (or the earliest launch) until the aircraft is back at its opening range
    // (2 × turnTime) or the last missile has ended, whichever is later.
    start_ = 0;
    end_ = 0;
    for (const MissileFlight& m : missiles_) {
        start_ = std::min(start_, m.start);
        end_ = std::max(end_, m.end);
    }
    if (record.derived) end_ = std::max(end_, 2 * record.turnTime);
    // With no flights and no turn both limits are 0 and the end becomes 1. The span has to be
    // positive, because the slider's position is found by dividing by it.
    if (!(end_ > start_)) end_ = start_ + std::max(1.0, std::abs(start_) * 1e-6);
    // A launch at the first moment, and a hit that counts at its launch, would be there
    // before Play: the replay opens a little earlier, with nothing yet decided.
    const bool launchAtStart =
        std::any_of(missiles_.begin(), missiles_.end(), [this](const MissileFlight& m) { return m.start == start_; });
    const double lead = end_ / kLeadIn - start_ / kLeadIn;  // no overflow at the extremes
    // Limits of 0 and 100 with a launch at 0 give a lead of 2, so the replay opens at −2.
    if (launchAtStart && std::isfinite(start_ - lead)) start_ -= lead;

    const std::size_t perMissile = kTrailBudget / std::max<std::size_t>(missiles_.size(), 1);
    // 1000 missiles get 6 points each; 100 would get 60 and are held to 12. The lower bound of 2
    // matters because frame() divides by trailSamples_ − 1.
    trailSamples_ = std::clamp<std::size_t>(perMissile, 2, 12);
}

std::optional<double> Timeline::range(double t) const {
    if (!record_.derived) return std::nullopt;
    try {
        return rangeAt(record_.scenario, state_, t);
    } catch (const FloatError&) {
        return std::nullopt;
    }
}

std::optional<double> Timeline::outcomeAt() const {
    if (!record_.outcome) return std::nullopt;
    double last = start_;
    for (const MissileFlight& m : missiles_) last = std::max(last, m.end);
    return last;
}

double Timeline::bearing(double t) const {
    if (!record_.derived || !(t > record_.turnTime)) return 0;
    if (!(turnDuration_ > 0)) return kTurnAngle;
    // A turnTime of 40 gives a turn lasting 10: at 45 the bearing is 15°, and from 50 on it stays
    // at 30°.
    return kTurnAngle * std::min(1.0, (t - record_.turnTime) / turnDuration_);
}

std::optional<Vec3> Timeline::aircraftAt(double t) const {
    const std::optional<double> r = range(t);
    if (!r) return std::nullopt;
    const double theta = bearing(t);
    return ifDrawable({*r * std::cos(theta), altitude_, *r * std::sin(theta)});
}

// Differentiates the position (r cos θ, r sin θ) used by aircraftAt() and scales the result to
// length 1. Without a range or any motion it falls back to the incoming direction.
Vec3 Timeline::aircraftHeading(double t) const {
    const std::optional<double> r = range(t);
    if (!r) return {-1, 0, 0};
    const double v = record_.scenario.aircraftSpeed;
    const double dr = t < record_.turnTime ? -v : v;  // the two branches of the range law
    const double T = record_.turnTime;
    const double dtheta = turnDuration_ > 0 && t > T && t < T + turnDuration_ ? kTurnAngle / turnDuration_ : 0;
    const double theta = bearing(t);
    const double vx = dr * std::cos(theta) - *r * dtheta * std::sin(theta);
    const double vz = dr * std::sin(theta) + *r * dtheta * std::cos(theta);
    const double length = std::hypot(vx, vz);
    if (!(length > 0) || !std::isfinite(length)) return {-1, 0, 0};
    return {vx / length, 0, vz / length};
}

std::optional<Vec3> Timeline::launchPoint(const MissileFlight& m) const {
    if (m.launch.side == Side::Battery) return batteryPosition();
    // Taken at the launch moment, not the current one, so the trail's origin stays put while the
    // aircraft flies on.
    return aircraftAt(m.start);
}

std::optional<Vec3> Timeline::targetAt(const MissileFlight& m, double t) const {
    std::optional<Vec3> target = m.launch.side == Side::Battery ? aircraftAt(t) : std::optional(batteryPosition());
    if (target && !m.launch.hit) return plus(*target, {0, 0, altitude_});  // a miss passes beside
    return target;
}

// The point reached after `fraction` of the flight, at the moment that fraction is reached.
std::optional<Vec3> Timeline::along(const MissileFlight& m, double fraction) const {
    const double t = flightTime(m, fraction);
    const std::optional<Vec3> from = launchPoint(m);
    if (m.stays) return from;
    const std::optional<Vec3> to = targetAt(m, t);
    if (!from || !to) return std::nullopt;
    return ifDrawable(lerp(*from, *to, fraction));
}

std::optional<Vec3> Timeline::missileAt(std::size_t i, double t) const {
    const MissileFlight& m = missiles_.at(i);
    if (!(t >= m.start && t <= m.end)) return std::nullopt;
    // A flight of no duration would divide by zero; it counts as complete and is shown at its aim
    // point.
    const double fraction = m.end > m.start ? std::clamp((t - m.start) / (m.end - m.start), 0.0, 1.0) : 1.0;
    const std::optional<Vec3> from = launchPoint(m);
    if (m.stays) return from;
    const std::optional<Vec3> to = targetAt(m, t);
    if (!from || !to) return std::nullopt;
    return ifDrawable(lerp(*from, *to, fraction));
}

Frame Timeline::frame(double t) const {
    Frame f;
    f.time = t;
    f.aircraft = aircraftAt(t);
    f.aircraftHeading = aircraftHeading(t);
    f.aircraftDown = aircraftDownAt_ && t >= *aircraftDownAt_;
    f.battery = batteryPosition();
    f.batteryDown = batteryDownAt_ && t >= *batteryDownAt_;

    for (std::size_t i = 0; i < missiles_.size(); ++i) {
        const MissileFlight& m = missiles_[i];
        // Skips instead of stopping: missiles_ keeps the order of the record, where a later entry
        // may start earlier.
        if (!(t >= m.start)) continue;
        const Side side = m.launch.side;
        if (const auto head = missileAt(i, t)) f.missiles.push_back({side, *head});
        for (std::size_t j = 0; j < trailSamples_ && !m.stays; ++j) {
            const double fraction = static_cast<double>(j) / static_cast<double>(trailSamples_ - 1);
            // Sample times do not fall as j grows, so the first one ahead of t ends the trail. In
            // a flight of no duration they all equal the launch time, and the whole line appears
            // at once.
            if (flightTime(m, fraction) > t) break;
            if (const auto p = along(m, fraction)) f.trails.push_back({side, *p});
        }
        if (m.launch.hit && t >= m.end)
            if (const auto p = along(m, 1.0)) f.hits.push_back({side, *p});
    }

    std::vector<double> times;
    auto sample = [&](double u) {
        if (std::isfinite(u) && u >= start_ && u <= t) times.push_back(u);  // NaN would break the sort
    };
    for (std::size_t j = 0; j < kPathSamples; ++j)
        sample(start_ + (end_ - start_) * static_cast<double>(j) / static_cast<double>(kPathSamples - 1));
    if (record_.derived) {
        // The turn itself, however coarse the samples are.
        for (double k : {0.0, 0.25, 0.5, 0.75, 1.0}) sample(record_.turnTime + k * turnDuration_);
    }
    sample(t);
    // The turn's moments and t were appended out of order; joined unsorted, the path would double
    // back on itself.
    std::sort(times.begin(), times.end());
    for (double u : times)
        if (const auto p = aircraftAt(u)) f.aircraftPath.push_back(*p);
    return f;
}

Bounds Timeline::bounds() const {
    Bounds b;
    b.max.y = altitude_;
    auto take = [&b](const Vec3& p) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    };
    // The frame at the end holds the whole path, the trails and the hits, so this one frame covers
    // the replay.
    const Frame last = frame(end_);
    for (const Vec3& p : last.aircraftPath) take(p);
    for (const SidePoint& p : last.trails) take(p.position);
    for (const SidePoint& p : last.hits) take(p.position);
    return b;
}

}  // namespace airduel::panorama
