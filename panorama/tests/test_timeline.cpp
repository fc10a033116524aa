// SPDX-License-Identifier: GPL-3.0-or-later
// The replay's timeline: one trial recorded from the core, and where the aircraft and the
// missiles are at given times, checked against the range law and the core's launch and
// hit times.

#include <QtTest>

#include <cmath>
#include <optional>
#include <vector>

#include "panorama/timeline.h"
#include "tests/scripted.h"

using namespace airduel;
using namespace airduel::panorama;
using airduel::testing::ScriptedSource;

// Feeds prescribed or seeded draws to the core, wraps the resulting record in a Timeline and asks
// it for positions, flight ends, frames and bounds at chosen moments. Most expected figures come
// from two short trials, A and B, rebuilt from the same scenario wherever they are needed. Later
// tests turn to negative speeds, core errors and inputs at the integer limits, where the replay
// must stay finite and drawable. The last one compares the recorder with the core run directly on
// the same seed.
Q_DECLARE_METATYPE(std::optional<airduel::panorama::Vec3>)
Q_DECLARE_METATYPE(airduel::Scenario)

namespace {

// The aircraft starts at 1400 and closes at 200, so it reaches its own firing range of 1000 at 2
// and may fire at 2, 4 and 6. It turns away at 6, at range 200, and is back at 1400 at 12. The
// battery fires every 10, which leaves room for launches at 0 and 10.
const Scenario kInitial{200, 2, 3, 1000, 10, 3, 1400};

// Records a trial from fixed draws, the battery's launches first and then the aircraft's. A side
// stops firing after its first hit, so the number of draws a trial uses depends on their values.
TrialRecord scripted(const Scenario& s, std::vector<double> draws) {
    ScriptedSource source(std::move(draws));
    TrialRecord r = recordTrial(s, source);
    // Unused draws mean that the trial had fewer launches than the test assumed. The mismatch is
    // reported through the error field, so a test sees it by comparing that field with an empty
    // string.
    if (!source.exhausted()) r.error = "draws left over";
    return r;
}

// Trial A: both battery missiles miss, the aircraft's first misses and its second hits.
// The battery's entry 2 is still 0.0, so the aircraft's hit counts nowhere.
TrialRecord trialA() { return scripted(kInitial, {0.99, 0.99, 0.99, 0.5}); }
// Trial B: the battery's first missile hits with a hit time before its launch; the
// aircraft's first hits too.
TrialRecord trialB() { return scripted(kInitial, {0.5, 0.5}); }

// The tolerance is relative for large values and absolute below 1: about 1.4e-6 at 1400, but 1e-9
// around zero. A purely relative one would reject a coordinate of 1e-14 where 0 is expected.
bool close(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)}); }
bool close(const Vec3& a, const Vec3& b) { return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z); }

// Seventeen significant digits are enough to tell any two doubles apart, so a failure message
// never shows two different values as equal.
QString text(const std::optional<Vec3>& p) {
    return p ? QStringLiteral("(%1, %2, %3)").arg(p->x, 0, 'g', 17).arg(p->y, 0, 'g', 17).arg(p->z, 0, 'g', 17)
             : QStringLiteral("none");
}

// Absence is a result too: none matches none, and a position matches only a position close to it.
// QVERIFY2 returns from this helper, not from the test that called it.
void verifyAt(const std::optional<Vec3>& actual, const std::optional<Vec3>& expected) {
    // The order matters: the positions are read only after both are known to be present or both
    // absent, and actual to be present.
    const bool same = actual.has_value() == expected.has_value() && (!actual || close(*actual, *expected));
    QVERIFY2(same, qPrintable(QStringLiteral("got %1, expected %2").arg(text(actual), text(expected))));
}

int countSide(const std::vector<SidePoint>& points, Side side) {
    int n = 0;
    for (const SidePoint& p : points) n += p.side == side;
    return n;
}

}  // namespace

class TimelineTest : public QObject {
    Q_OBJECT

private slots:
    // Trial A is checked field by field; trial B adds the case of a hit on each side's first
    // launch.
    void recordsEveryLaunchAsTheCoreMadeIt() {
        const TrialRecord r = trialA();
        QCOMPARE(r.error, std::string());
        QVERIFY(r.derived);
        QCOMPARE(r.turnTime, 6.0);
        QCOMPARE(r.horizon, 12.0);
        struct Expected {
            Side side;
            int number, clock;
            double launch, range, speed, probability, draw;
            bool hit;
            double hitTime;
        };
        // The battery's launches come first even when they are later, so the one at 10 stands
        // before the aircraft's at 2. Ranges follow from the launch time: at 10 the aircraft is
        // four units past its turn, 200 + 4 × 200 = 1000, and at 4 it is two units short of it,
        // 600. A miss keeps a hit time of 0, so that field means something only together with the
        // hit flag.
        const Expected expected[] = {
            {Side::Battery, 1, 0, 0, 1400, 1030, 0.7, 0.99, false, 0},
            {Side::Battery, 2, 10, 10, 1000, 950, 0.7, 0.99, false, 0},
            {Side::Aircraft, 1, 2, 2, 1000, 791.67, 0.6, 0.99, false, 0},
            {Side::Aircraft, 2, 4, 4, 600, 717.0012, 0.6, 0.5, true, 4.001394049712556},
        };
        // Ends the test on a different count, before the loop indexes both lists.
        QCOMPARE(r.launches.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const LaunchRecord& l = r.launches[i];
            const Expected& e = expected[i];
            QCOMPARE(l.side, e.side);
            QCOMPARE(l.number, e.number);
            QCOMPARE(l.clock, e.clock);
            QCOMPARE(l.launchTime, e.launch);
            QCOMPARE(l.rangeAtLaunch, e.range);
            QCOMPARE(l.missileSpeed, e.speed);
            QCOMPARE(l.killProbability, e.probability);
            QCOMPARE(l.draw, e.draw);
            QCOMPARE(l.hit, e.hit);
            QCOMPARE(l.hitTime, e.hitTime);
        }
        QCOMPARE(r.outcome, std::optional(Outcome::None));
        QCOMPARE(r.a, 4.001394049712556);
        QCOMPARE(r.b, 0.0);

        const TrialRecord b = trialB();
        QCOMPARE(b.launches.size(), std::size_t{2});
        QCOMPARE(b.launches[0].hitTime, -0.0009707391485230897);
        QCOMPARE(b.launches[1].hitTime, 2.00126283354591);
        QCOMPARE(b.outcome, std::optional(Outcome::BothDestroyed));
    }

    // The range is 200 + 200 × |t - 6|, and the position spreads it over x and z by the bearing
    // while the height stays at 70. At 6.75 the range is 350 and half of the 30° is done, so x =
    // 350 × cos 15° = 338.07 and z = 350 × sin 15° = 90.59.
    void aircraftFollowsTheRangeLaw_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("range");
        QTest::addColumn<std::optional<Vec3>>("at");
        // turnTime 6; the turn takes a quarter of it (1.5) and swings the bearing by 30°.
        QTest::newRow("start") << 0.0 << 1400.0 << std::optional(Vec3{1400, 70, 0});
        QTest::newRow("closing") << 3.0 << 800.0 << std::optional(Vec3{800, 70, 0});
        QTest::newRow("turn") << 6.0 << 200.0 << std::optional(Vec3{200, 70, 0});
        QTest::newRow("half way through the turn")
            << 6.75 << 350.0 << std::optional(Vec3{338.0740392011739, 70, 90.58666578588226});
        QTest::newRow("opening") << 9.0 << 800.0 << std::optional(Vec3{692.820323027551, 70, 400});
        QTest::newRow("back at the opening range")
            << 12.0 << 1400.0 << std::optional(Vec3{1212.4355652982142, 70, 700});
        // The law has to hold before 0 as well, since the replay opens a little earlier than the
        // first launch.
        QTest::newRow("before time 0") << -1.0 << 1600.0 << std::optional(Vec3{1600, 70, 0});
    }
    void aircraftFollowsTheRangeLaw() {
        QFETCH(double, t);
        QFETCH(double, range);
        QFETCH(std::optional<Vec3>, at);
        const Timeline timeline(trialA());
        QCOMPARE(timeline.range(t), std::optional(range));
        verifyAt(timeline.aircraftAt(t), at);
    }

    // The heading is a level unit vector: straight at the battery while closing, and (cos 30°, 0,
    // sin 30°) once the turn is complete.
    void aircraftHeadsAlongItsTrack() {
        const Timeline timeline(trialA());
        QVERIFY(close(timeline.aircraftHeading(3), Vec3{-1, 0, 0}));
        QVERIFY(close(timeline.aircraftHeading(9), Vec3{0.8660254037844387, 0, 0.49999999999999994}));
    }

    void missilesFlyFromLaunchToEnd_data() {
        QTest::addColumn<int>("missile");
        QTest::addColumn<double>("t");
        QTest::addColumn<std::optional<Vec3>>("at");
        const std::optional<Vec3> none;
        // Battery missile 1 misses: it ends when at 1030 it has covered 1400, at
        // 1.3592233009708738, beside the aircraft (z + 70).
        QTest::newRow("battery 1 at launch") << 0 << 0.0 << std::optional(Vec3{0, 0, 0});
        // A battery missile is placed on the way to where the aircraft is now, not where it was at
        // launch. Half way in time the aircraft has come to 1264.08, so the missile is at half of
        // that, 632.04. The sideways miss of 70 grows in step, hence z = 35.
        QTest::newRow("battery 1 half way") << 0 << 0.6796116504854369
                                            << std::optional(Vec3{632.0388349514564, 35, 35});
        QTest::newRow("battery 1 at its end") << 0 << 1.3592233009708738
                                              << std::optional(Vec3{1128.1553398058252, 70, 70});
        // The end itself still belongs to the flight, but any later moment does not, so 1.36
        // already gives no position.
        QTest::newRow("battery 1 after its end") << 0 << 1.36 << none;
        // Battery missile 2 misses after the turn: launch 10, end 10 + 1000 / 950.
        QTest::newRow("battery 2 before launch") << 1 << 9.99 << none;
        // After 0.5 of a flight of 1000 / 950 the missile has done 0.475 of its way. The aircraft
        // is then at range 1100 on a bearing of 30°, which gives x = 0.475 × 952.63 = 452.50 and z
        // = 0.475 × (550 + 70) = 294.5.
        QTest::newRow("battery 2 in flight") << 1 << 10.5
                                             << std::optional(Vec3{452.49827347736937, 33.25, 294.5});
        QTest::newRow("battery 2 at its end") << 1 << 11.052631578947368
                                              << std::optional(Vec3{1048.346541423268, 70, 675.2631578947368});
        // Aircraft missile 1 misses: from the aircraft at 2 to beside the battery, at
        // 2 + 1000 / 791.67.
        QTest::newRow("aircraft 1 at launch") << 2 << 2.0 << std::optional(Vec3{1000, 70, 0});
        // An aircraft missile starts from the place of its launch and ignores the aircraft's later
        // movement: half way it is at 500, half of 1000, though the aircraft itself is then near
        // 874.
        QTest::newRow("aircraft 1 half way") << 2 << 2.6315762880998395 << std::optional(Vec3{500, 35, 35});
        QTest::newRow("aircraft 1 at its end") << 2 << 3.263152576199679 << std::optional(Vec3{0, 0, 70});
        // Aircraft missile 2 hits the battery at the core's hit time.
        QTest::newRow("aircraft 2 at launch") << 3 << 4.0 << std::optional(Vec3{600, 70, 0});
        QTest::newRow("aircraft 2 half way") << 3 << 4.000697024856278 << std::optional(Vec3{300, 35, 0});
        QTest::newRow("aircraft 2 at the hit") << 3 << 4.001394049712556 << std::optional(Vec3{0, 0, 0});
        QTest::newRow("aircraft 2 after the hit") << 3 << 4.0014 << none;
    }
    // The missile column is an index into the order of the launches: 0 and 1 are the battery's, 2
    // and 3 the aircraft's.
    void missilesFlyFromLaunchToEnd() {
        QFETCH(int, missile);
        QFETCH(double, t);
        QFETCH(std::optional<Vec3>, at);
        const Timeline timeline(trialA());
        verifyAt(timeline.missileAt(static_cast<std::size_t>(missile), t), at);
    }

    // A miss ends after its range at launch divided by its speed, while a hit ends at the core's
    // hit time, but never before its launch.
    void flightEnds() {
        const Timeline a(trialA());
        const double ends[] = {1.3592233009708738, 11.052631578947368, 3.263152576199679, 4.001394049712556};
        QCOMPARE(a.missiles().size(), std::size(ends));
        for (std::size_t i = 0; i < std::size(ends); ++i) QCOMPARE(a.missiles()[i].end, ends[i]);
        // A side goes down at the end of the flight that hit it; in trial A nothing hits the
        // aircraft, so its time stays empty rather than 0.
        QCOMPARE(a.batteryDownAt(), std::optional(4.001394049712556));
        QCOMPARE(a.aircraftDownAt(), std::optional<double>());
        QCOMPARE(a.start(), -0.24);  // a fiftieth of the replay before the launch at 0
        QCOMPARE(a.end(), 12.0);  // the aircraft is back at its opening range
        // The outcome is known once the last flight has ended, a miss here.
        QCOMPARE(a.outcomeAt(), std::optional(11.052631578947368));

        // A hit time before the launch is drawn at the launch moment.
        const Timeline b(trialB());
        // The flag keeps the unusual case visible after the end has been moved from -0.00097 to
        // the launch at 0.
        QVERIFY(b.missiles()[0].hitNotAfterLaunch);
        QCOMPARE(b.missiles()[0].end, 0.0);
        QVERIFY(!b.missiles()[1].hitNotAfterLaunch);
        QCOMPARE(b.missiles()[1].end, 2.00126283354591);
        QCOMPARE(b.aircraftDownAt(), std::optional(0.0));
        QCOMPARE(b.batteryDownAt(), std::optional(2.00126283354591));
        QCOMPARE(b.outcomeAt(), std::optional(2.00126283354591));
    }

    // Counts flights by side at moments chosen between the launches and ends of trial A, then
    // looks closely at one hit and at the trails.
    void framesShowFlightsHitsAndLosses() {
        const Timeline a(trialA());
        struct Expected {
            double t;
            int batteryInFlight, aircraftInFlight, hits;
            bool batteryDown, aircraftDown;
        };
        // At 4.0005 the hitting missile is still on its way, so the battery stands; at 5 the hit
        // is marked and stays marked. At 10.5 a battery missile flies although the battery is
        // already down, because the hit does not cancel its later launch.
        const Expected cases[] = {
            {0.5, 1, 0, 0, false, false},  {3.0, 0, 1, 0, false, false}, {4.0005, 0, 1, 0, false, false},
            {5.0, 0, 0, 1, true, false},   {10.5, 1, 0, 1, true, false}, {12.0, 0, 0, 1, true, false},
        };
        for (const Expected& e : cases) {
            const Frame f = a.frame(e.t);
            QCOMPARE(countSide(f.missiles, Side::Battery), e.batteryInFlight);
            QCOMPARE(countSide(f.missiles, Side::Aircraft), e.aircraftInFlight);
            QCOMPARE(static_cast<int>(f.hits.size()), e.hits);
            QCOMPARE(f.batteryDown, e.batteryDown);
            QCOMPARE(f.aircraftDown, e.aircraftDown);
            QVERIFY(f.aircraft.has_value());
            QVERIFY(close(*f.aircraft, *a.aircraftAt(e.t)));
            // The path drawn behind the aircraft must finish exactly at the aircraft, or a gap
            // would open between them.
            QVERIFY(close(f.aircraftPath.back(), *a.aircraftAt(e.t)));
        }
        // The hit: the aircraft's missile at the battery.
        const Frame late = a.frame(5);
        QCOMPARE(late.hits[0].side, Side::Aircraft);
        QVERIFY(close(late.hits[0].position, Vec3{0, 0, 0}));
        // Trails keep the ground covered: 2 missiles, 12 samples each when whole.
        QCOMPARE(countSide(late.trails, Side::Battery), 12);
        QCOMPARE(countSide(late.trails, Side::Aircraft), 24);

        // An instant hit still leaves its trail from the launcher to the target.
        const Frame b = Timeline(trialB()).frame(0);
        QVERIFY(b.aircraftDown);
        QCOMPARE(b.hits.size(), std::size_t{1});
        QCOMPARE(b.hits[0].side, Side::Battery);
        QVERIFY(close(b.hits[0].position, Vec3{1400, 70, 0}));
        QCOMPARE(b.trails.size(), std::size_t{12});
        QVERIFY(close(b.trails.front().position, Vec3{0, 0, 0}));
        QVERIFY(close(b.trails.back().position, Vec3{1400, 70, 0}));
    }

    // The replay opens before anything is decided: no launch, no hit, no side down, the
    // outcome still ahead, even where the first launch hits at once.
    void nothingIsDecidedAtTheOpening_data() {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<double>("opening");
        QTest::newRow("battery hits at its launch at 0") << kInitial << QList<double>{0.5, 0.5} << -0.24;
        QTest::newRow("every launch misses") << kInitial << QList<double>{0.99, 0.99, 0.99, 0.99, 0.99} << -0.24;
        QTest::newRow("aircraft fires first, at -2") << Scenario{-200, 2, 3, 1000, 10, 3, 1400}
                                                     << QList<double>{0.99, 0.99, 0.99, 0.99} << -2.12;
    }
    // Covers three openings: a hit at the first launch, misses only, and a first launch before 0.
    void nothingIsDecidedAtTheOpening() {
        QFETCH(Scenario, scenario);
        QFETCH(QList<double>, draws);
        QFETCH(double, opening);
        // The table column holds a QList, while the scripted source takes a std::vector.
        const TrialRecord r = scripted(scenario, std::vector<double>(draws.begin(), draws.end()));
        QCOMPARE(r.error, std::string());
        const Timeline timeline(r);
        QCOMPARE(timeline.start(), opening);
        const Frame f = timeline.frame(timeline.start());
        QVERIFY(f.missiles.empty());
        QVERIFY(f.hits.empty());
        QVERIFY(f.trails.empty());
        QVERIFY(!f.aircraftDown && !f.batteryDown);
        // Strictly later: with equality the opening frame would already give the outcome away. The
        // same holds for the launches checked next.
        QVERIFY(*timeline.outcomeAt() > timeline.start());
        for (const MissileFlight& m : timeline.missiles()) QVERIFY(m.start > timeline.start());
    }

    void boundsHoldTheWholeReplay() {
        const Bounds b = Timeline(trialA()).bounds();
        QVERIFY2(close(b.min, Vec3{0, 0, 0}), qPrintable(text(b.min)));
        // The largest x belongs to the opening moment, 200 + 200 × 6.24 = 1448, and the largest z
        // to the end, 1400 × sin 30° = 700. Bounds that began at 0 would stop at 1400 and leave
        // the first frame partly outside.
        QVERIFY2(close(b.max, Vec3{1448, 70, 700}), qPrintable(text(b.max)));  // at the opening, -0.24
    }

    // Trials that break everyday assumptions: launches before 0, a missile that cannot fly forward
    // and a hit earlier than its launch.
    void oddScenarios() {
        // Negative speed: the range grows first; the aircraft fires at -2, 0 and 2.
        const Timeline backwards(scripted({-200, 2, 3, 1000, 10, 3, 1400}, {0.99, 0.99, 0.99, 0.99}));
        QCOMPARE(backwards.record().outcome, std::optional(Outcome::BothIntact));
        std::vector<double> launches;
        for (const MissileFlight& m : backwards.missiles()) launches.push_back(m.start);
        // The list is by side, so the battery's launch at 0 comes before the aircraft's at -2; the
        // start of the replay therefore cannot be taken from the first entry.
        QCOMPARE(launches, (std::vector<double>{0, -2, 0, 2}));
        QCOMPARE(backwards.start(), -2.12);  // a fiftieth of its 6 before the launch at -2
        QCOMPARE(backwards.end(), 4.0);
        verifyAt(backwards.missileAt(1, -2), Vec3{1000, 70, 0});

        // Far ranges: the aircraft's first missile has a negative speed and never leaves
        // its launcher; the battery's kill probability is negative.
        const Timeline far(scripted({1000, 10, 2, 30000, 1, 1, 29000}, {0.0, 0.99, 0.99}));
        QCOMPARE(far.record().outcome, std::optional(Outcome::BothIntact));
        QCOMPARE(far.missiles().size(), std::size_t{3});
        QCOMPARE(far.missiles()[1].launch.missileSpeed, -897.0);
        // Range divided by a speed of -897 would put the end before the launch; instead the
        // missile ends where and when it was launched, so it is seen at 0 and gone at 0.5.
        QVERIFY(far.missiles()[1].stays);
        QCOMPARE(far.missiles()[1].end, 0.0);
        verifyAt(far.missileAt(1, 0), Vec3{30000, 1500, 0});
        verifyAt(far.missileAt(1, 0.5), std::nullopt);
        QCOMPARE(far.missiles()[2].end, 25.77287066246057);
        QCOMPARE(far.frame(6).trails.size(), std::size_t{12});  // the battery's only: the dud leaves none

        // The same aircraft missile hitting: its hit time is negative, drawn at launch.
        const Timeline early(scripted({1000, 10, 2, 30000, 1, 1, 29000}, {0.0, 0.5}));
        QCOMPARE(early.missiles()[1].launch.hitTime, -0.0011148686313129435);
        QCOMPARE(early.batteryDownAt(), std::optional(0.0));
    }

    void errorsOfTheCoreAreRecorded_data() {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("derived");
        QTest::newRow("speed 0") << Scenario{0, 2, 3, 1000, 10, 3, 1400}
                                 << QStringLiteral("Floating point division by zero") << false;
        QTest::newRow("speed 0, equal ranges") << Scenario{0, 2, 3, 1000, 10, 3, 1000}
                                               << QStringLiteral("Invalid floating point operation") << false;
        QTest::newRow("speed 0, aircraft outranges") << Scenario{0, 2, 3, 1400, 10, 3, 1000}
                                                     << QStringLiteral("Floating point division by zero") << false;
        QTest::newRow("1001 battery missiles")
            << Scenario{200, 2, 3, 1000, 10, 1001, 1400}
            << QStringLiteral("Кол-во ракет в боекомплекте ЗРУ (1001) больше 1000: такой расчет невозможен") << false;
    }
    // Each of these scenarios fails before the first launch. The record then holds the message and
    // no outcome, and the timeline built from it must still answer every question.
    void errorsOfTheCoreAreRecorded() {
        QFETCH(Scenario, scenario);
        QFETCH(QString, error);
        QFETCH(bool, derived);
        const TrialRecord r = recordTrial(scenario, 1u);
        QCOMPARE(QString::fromStdString(r.error), error);
        QCOMPARE(r.derived, derived);
        QVERIFY(r.launches.empty());
        QVERIFY(!r.outcome);
        const Timeline timeline(r);
        // With nothing to replay the timeline falls back to the span from 0 to 1, which gives the
        // controls a stretch of time to move over while the frames stay empty.
        QCOMPARE(timeline.start(), 0.0);
        QCOMPARE(timeline.end(), 1.0);
        QVERIFY(!timeline.aircraftAt(0));
        QVERIFY(timeline.frame(0.5).missiles.empty());
        QCOMPARE(timeline.outcomeAt(), std::optional<double>());
    }

    void extremeInputsStayDrawable_data() {
        QTest::addColumn<Scenario>("scenario");
        constexpr std::int32_t kMax = 2147483647;
        // Written as a subtraction because 2147483648 does not fit in 32 bits, so the lowest value
        // cannot be spelled as a negated literal of that type.
        constexpr std::int32_t kMin = -kMax - 1;
        QTest::newRow("all at the top") << Scenario{kMax, kMax, 1000, kMax, kMax, 1000, kMax};
        QTest::newRow("all at the bottom") << Scenario{kMin, kMin, kMin, kMin, kMin, kMin, kMin};
        QTest::newRow("mixed limits") << Scenario{kMax, kMax, 1000, kMax, kMax, 1000, kMin};
        QTest::newRow("slow with many missiles") << Scenario{1, 1, 1000, 2000000000, 1, 1000, 1999999000};
        QTest::newRow("speed -1, intervals -1") << Scenario{-1, -1, 1000, 1000, -1, 1000, 1400};
    }
    // The outcome does not matter here, and some scenarios may end in an error; what is checked is
    // that every time is finite and every point drawable.
    void extremeInputsStayDrawable() {
        QFETCH(Scenario, scenario);
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            const Timeline timeline(recordTrial(scenario, seed));
            QVERIFY(std::isfinite(timeline.start()) && std::isfinite(timeline.end()));
            QVERIFY(timeline.end() > timeline.start());
            // Forty steps give 41 moments, both ends of the replay included.
            for (int i = 0; i <= 40; ++i) {
                const double t = timeline.start() + (timeline.end() - timeline.start()) * i / 40;
                const Frame f = timeline.frame(t);
                // A trial stopped by an error may have no aircraft to draw.
                if (f.aircraft) QVERIFY(drawable(*f.aircraft));
                for (const auto* points : {&f.missiles, &f.trails, &f.hits})
                    for (const SidePoint& p : *points) QVERIFY(drawable(p.position));
                for (const Vec3& p : f.aircraftPath) QVERIFY(drawable(p));
                // With up to 1000 missiles a side, 12 samples each could add up to 24000 points,
                // so the total has to be capped.
                QVERIFY(f.trails.size() <= kTrailBudget);
            }
            const Bounds b = timeline.bounds();
            QVERIFY(drawable(b.min) && drawable(b.max));
        }
    }

    // Two recordings of a seed must be identical, compared exactly and without tolerance, and must
    // agree with the core run without the recorder.
    void sameSeedSameTrialAsTheCore() {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            const TrialRecord r = recordTrial(kInitial, seed);
            QCOMPARE(r.seed, seed);
            const TrialRecord again = recordTrial(kInitial, seed);
            QVERIFY(again.launches == r.launches && again.outcome == r.outcome && again.a == r.a && again.b == r.b);
            // The core alone, one trial on a fresh state with the same draws.
            EngagementState st;
            PcgSource source(seed);
            OutcomeTally expected = runTrialSeries(kInitial, st, source, 1);
            OutcomeTally fromRecord;
            // A tally of one outcome can be compared directly with the tally that the core returns
            // for one trial.
            fromRecord.add(*r.outcome);
            QCOMPARE(fromRecord, expected);
            QCOMPARE(static_cast<int>(r.launches.size()), st.batteryShot + st.aircraftShot);
        }
    }
};

// Runs without an application object, so these tests need neither a display nor an event loop.
QTEST_APPLESS_MAIN(TimelineTest)
#include "test_timeline.moc"
