// SPDX-License-Identifier: GPL-3.0-or-later
// The batch program's writers on runs of any scenario and seed: the JSON Lines trace, the
// JSON report, the CSV rows and the text report of a run, and a parameter study's output
// in its three formats. Each output is read back (nlohmann-json for the documents and
// every trace line; CSV and the text reports split here) and compared with what it was
// written from: valid JSON, every integer equal, every real the same double bit for bit
// (and in exactly std::to_chars's shortest form, except in the JSON documents), the shares
// and intervals the ones the report defines for the counts, and the counts plus the
// trace's uncounted trials adding up to the trials. A floating-point fault ends a run as
// in the batch program: what finished before it is written and must read back as well; a
// study point that faults or is refused is written as failed. A broken invariant aborts
// with a message.
//
// Trial counts stay small and shrink as the missile counts grow, so that an input takes
// milliseconds even with the sanitizers.
//
// Input bytes, missing ones read as zero:
//   0..27   the run's seven inputs, little-endian 32-bit, in field order; also the study's base
//   28..35  the seed, of the run and of the study
//   36      bits 0-1: series in the run, less one; bit 2: the run draws from the stream in
//           37..44; bit 3: the run's CSV rows carry the seed; bits 4-5: the decimal symbol of
//           the text reports (kDecimals); bit 6: the study was stopped, and only the points
//           chosen by 51..52 were written
//   37..44  the stream
//   45..48  the series' trial counts, each 1 + byte % 64; cut, and series left out, so that
//           the run plans at most kRunBudget launches (but always runs one trial)
//   49      study: bits 0-2 the first varied input (mod 7); bits 3-4 its values, less one;
//           bits 5-6 the second input's values (0: only one input is varied); bit 7: the
//           trials per point (50) are counted in forties, where shares of a half
//           thousandth occur
//   50      study: bits 0-2 the second input, the first plus 1 + bits % 6 (mod 7);
//           bits 3-7 trials per point, less one; cut to kPointBudget launches a point
//   51..52  study, when stopped: bit i (little-endian) writes point i
//   53..84  study: up to four values of the first input, then up to four of the second,
//           little-endian 32-bit

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/checkedoutput.h"
#include "cli/jsonreport.h"
#include "cli/studyoutput.h"
#include "cli/trace.h"
#include "fuzzcheck.h"
#include "fuzzinput.h"
#include "measures/measures.h"
#include "measures/outcomes.h"
#include "report/csvrows.h"
#include "report/errortext.h"
#include "report/percent.h"
#include "report/reportlines.h"
#include "report/studytable.h"
#include "scenariotext/fieldnames.h"
#include "scenariotext/refusal.h"
#include "sim/floaterror.h"
#include "sim/random.h"
#include "sim/trials.h"
#include "study/study.h"
#include "study/studyrun.h"

using namespace airduel;
using nlohmann::json;

namespace {

// Launches the run may plan over all its series: every one is a trace line read back
// twice. A study point is not traced and may plan more.
constexpr std::int64_t kRunBudget = 2000;
constexpr std::int64_t kPointBudget = 8000;
// The third is the Arabic decimal separator, two bytes in UTF-8.
constexpr const char* kDecimals[] = {".", ",", "\xd9\xab", "."};

std::string gContext;  // the input in words, for the failure message

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "writers: %s\n  (%s)\n", what.c_str(), gContext.c_str());
    std::abort();
}

// The message is built only when the check fails: most checks run for every trace line.
#define EXPECT(ok, what)       \
    do {                       \
        if (!(ok)) fail(what); \
    } while (false)

using fuzz::Input;
using fuzz::readReal;
using fuzz::sameBits;
using fuzz::Shortest;
using fuzz::shortest;

// Launches a scenario can plan per trial, at most.
std::int64_t launchesPerTrial(const Scenario& s) {
    auto side = [](std::int32_t n) { return std::int64_t{std::clamp(n, 0, kMaxMissiles)}; };
    return 1 + side(s.aircraftMissileCount) + side(s.batteryMissileCount);
}

// The trials wanted, as many as fit into the budget, at least one.
std::int32_t budgetTrials(std::int32_t wanted, std::int64_t budget, std::int64_t perTrial) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(budget / perTrial, 1, wanted));
}

template <class Int>
std::optional<Int> readInt(std::string_view text) {
    Int v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

json parseJson(std::string_view text, const std::string& what) {
    json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
    EXPECT(!j.is_discarded(), what + ": not valid JSON: " + std::string(text.substr(0, 300)));
    return j;
}

// A member of an object; null when there is none (or no object), which no check accepts.
const json& get(const json& j, const char* key) {
    static const json none;
    if (!j.is_object()) return none;
    const auto it = j.find(key);
    return it == j.end() ? none : *it;
}

// A real as nlohmann-json reads it back: the same double, bit for bit.
void expectReal(const json& j, double want, const std::string& what) {
    EXPECT(j.is_number_float(), what + ": not a real: " + j.dump());
    EXPECT(sameBits(j.get<double>(), want),
           what + ": reads back as " + shortest(j.get<double>()) + ", written from " + shortest(want));
}

// ---- the outcome blocks of the run report and the study points ----------------------

// The share as the report defines it (the extended quotient rounded to a double), which
// also lies within a unit in the last place of the exact count × 100 / trials.
void expectShare(double p, std::int32_t count, std::int32_t trials, const std::string& what) {
    EXPECT(sameBits(p, percentValue(count, trials)), what + ": share differs from the report's");
    const ext exact = static_cast<ext>(count) * 100 / trials;
    EXPECT(static_cast<ext>(std::nextafter(p, -1.0)) <= exact && exact <= static_cast<ext>(std::nextafter(p, 1000.0)),
           what + ": share " + shortest(p) + " is not count × 100 / trials");
}

void expectInterval(double low, double high, std::int32_t count, std::int32_t trials, const std::string& what) {
    const Interval w = wilson95(count, trials);
    EXPECT(sameBits(low, w.low) && sameBits(high, w.high), what + ": interval differs from the report's");
    const double p = percentValue(count, trials);
    EXPECT(0 <= low && low <= p && p <= high && high <= 100, what + ": interval does not hold the share");
}

// The measures a run's series carries, and those of a study point: the trials counted
// nowhere and the four sums too.
constexpr std::array<Measure, 4> kRunMeasures = {Measure::BatteryDestroyedOnly, Measure::AircraftDestroyedOnly,
                                                 Measure::BothDestroyed, Measure::BothIntact};
constexpr std::array<Measure, 9> kPointMeasures = {
    Measure::BatteryDestroyedOnly, Measure::AircraftDestroyedOnly, Measure::BothDestroyed,
    Measure::BothIntact,           Measure::None,                  Measure::AircraftDestroyed,
    Measure::BatteryDestroyed,     Measure::AircraftSurvives,      Measure::BatterySurvives};

// "counts", "percent" and "ci95" of one series or point, each measure from its own count.
template <std::size_t N>
void expectOutcomes(const json& j, std::int32_t trials, const OutcomeTally& tally, const std::string& what,
                    const std::array<Measure, N>& measures) {
    std::int64_t sum = 0;
    for (const char* block : {"counts", "percent", "ci95"})
        EXPECT(j.contains(block) && get(j, block).is_object() && get(j, block).size() == measures.size(),
               what + ": " + block + " is not an object of the " + std::to_string(N) + " measures");
    for (std::size_t i = 0; i < N; ++i) {
        const Measure m = measures[i];
        const char* id = measureText(m).id;
        const std::string at = what + " " + id;
        const auto c = static_cast<std::int32_t>(measureCount(m, tally, trials));
        const json& count = get(get(j, "counts"), id);
        EXPECT(count.is_number_integer() && count.get<std::int64_t>() == c, at + ": count differs from the tally");
        if (i < kReportOrder.size()) sum += c;  // the four outcomes come first
        expectReal(get(get(j, "percent"), id), percentValue(c, trials), at + " percent");
        expectShare(get(get(j, "percent"), id).get<double>(), c, trials, at);
        const json& ci = get(get(j, "ci95"), id);
        EXPECT(ci.is_array() && ci.size() == 2, at + ": ci95 is not a pair");
        const Interval w = wilson95(c, trials);
        expectReal(ci[0], w.low, at + " ci95 low");
        expectReal(ci[1], w.high, at + " ci95 high");
        expectInterval(ci[0].get<double>(), ci[1].get<double>(), c, trials, at);
    }
    EXPECT(sum <= trials, what + ": more counted trials than trials");
}

void expectInts(const json& j, const std::vector<std::int32_t>& want, const std::string& what) {
    EXPECT(j.is_array() && j.size() == want.size(), what + ": not an array of " + std::to_string(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT(j[i].is_number_integer() && j[i].get<std::int64_t>() == want[i],
               what + ": item " + std::to_string(i) + " differs");
}

template <std::size_t N>
std::vector<std::int32_t> vec(const std::array<std::int32_t, N>& a) {
    return {a.begin(), a.end()};
}

// ---- the run: trace, JSON report, CSV rows -------------------------------------------

// One traced line as it was handed to the trace.
struct SeriesLine {
    int series;
    std::int32_t trials;
    double turnTime, horizon;
    std::int32_t batteryMissileLimit;
};
struct LaunchLine {
    int series;
    std::int32_t trial;
    LaunchEvent e;
};
struct TrialLine {
    int series;
    std::int32_t trial;
    Outcome outcome;
    double a, b;
};
using Traced = std::variant<SeriesLine, LaunchLine, TrialLine>;

// Passes every hook on to the trace and keeps what it was given.
class Recorder : public SeriesObserver {
public:
    Recorder(JsonTrace& trace, std::vector<Traced>& log, int series, std::int32_t trials)
        : trace_(trace), log_(log), series_(series), trials_(trials) {}
    void series(const EngagementState& st) override {
        log_.push_back(SeriesLine{series_, trials_, st.turnTime, st.horizon, st.batteryMissileLimit});
        trace_.series(st);
    }
    void launch(const LaunchEvent& e) override {
        log_.push_back(LaunchLine{series_, trial_, e});
        trace_.launch(e);
    }
    void trial(Outcome o, double a, double b) override {
        log_.push_back(TrialLine{series_, trial_++, o, a, b});
        trace_.trial(o, a, b);
    }

private:
    JsonTrace& trace_;
    std::vector<Traced>& log_;
    int series_;
    std::int32_t trials_;
    std::int32_t trial_ = 1;
};

// A flat trace line split into its members' raw texts, in order; an array value (the
// head's inputs) is kept whole.
std::vector<std::pair<std::string_view, std::string_view>> members(std::string_view line) {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    out.reserve(12);
    EXPECT(line.size() >= 2 && line.front() == '{' && line.back() == '}', "trace line is not one object");
    std::size_t i = 1;
    while (i < line.size() - 1) {
        EXPECT(line[i] == '"', "trace member has no quoted name");
        const std::size_t close = line.find('"', i + 1);
        EXPECT(close != std::string_view::npos && close + 1 < line.size() && line[close + 1] == ':',
               "trace member name");
        const std::string_view key = line.substr(i + 1, close - i - 1);
        std::size_t end = close + 2;
        if (line[end] == '[')
            end = line.find(']', end);
        else if (line[end] == '"')
            end = line.find('"', end + 1);
        EXPECT(end != std::string_view::npos, "trace member value");
        end = std::min(line.find_first_of(",}", end), line.size() - 1);
        out.emplace_back(key, line.substr(close + 2, end - close - 2));
        i = end + (line[end] == ',' ? 1 : 0);
    }
    return out;
}

using Value = std::variant<std::int64_t, std::uint64_t, double, bool, std::string, std::vector<std::int32_t>>;

// One trace line against the members it was written from: the same names in the same
// order, the integers in decimal, the reals in their shortest form, all read back equal.
void expectLine(std::string_view line, const std::vector<std::pair<const char*, Value>>& want, std::size_t number) {
    const auto at = [number] { return "trace line " + std::to_string(number); };
    const json j = parseJson(line, "trace line");
    EXPECT(j.is_object() && j.size() == want.size(),
           at() + ": not an object of " + std::to_string(want.size()) + " members: " + std::string(line));
    const auto raw = members(line);
    EXPECT(raw.size() == want.size(), at() + ": member count");
    for (std::size_t m = 0; m < want.size(); ++m) {
        const auto& [key, value] = want[m];
        const auto what = [&at, key = key] { return at() + " " + key; };
        EXPECT(raw[m].first == key, what() + ": member out of order: " + std::string(raw[m].first));
        const json& v = get(j, key);
        const std::string_view text = raw[m].second;
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            EXPECT(text == std::to_string(*i) && v.is_number_integer() && v.get<std::int64_t>() == *i,
                   what() + ": integer " + std::string(text) + ", written from " + std::to_string(*i));
        } else if (const auto* u = std::get_if<std::uint64_t>(&value)) {
            EXPECT(text == std::to_string(*u) && v.is_number_unsigned() && v.get<std::uint64_t>() == *u,
                   what() + ": integer " + std::string(text) + ", written from " + std::to_string(*u));
        } else if (const auto* d = std::get_if<double>(&value)) {
            EXPECT(text == Shortest(*d).view(),
                   what() + ": " + std::string(text) + " is not the shortest form of " + shortest(*d));
            const auto back = readReal(text);
            EXPECT(back && sameBits(*back, *d),
                   what() + ": " + std::string(text) + " does not read back as it was written");
            EXPECT(v.is_number() && sameBits(v.get<double>(), *d),
                   what() + ": " + std::string(text) + " reads back as " + shortest(v.get<double>()) + " in JSON");
        } else if (const auto* a = std::get_if<std::vector<std::int32_t>>(&value)) {
            expectInts(v, *a, what());
        } else if (const auto* b = std::get_if<bool>(&value)) {
            EXPECT(v.is_boolean() && v.get<bool>() == *b, what() + ": not the flag written");
        } else {
            EXPECT(v.is_string() && v.get<std::string>() == std::get<std::string>(value),
                   what() + ": not the name written");
        }
    }
}

struct RunSetup {
    Scenario scenario;
    std::uint64_t seed = 0;
    std::optional<std::uint64_t> stream;
    std::vector<std::int32_t> trials;
    bool csvSeed = false;
    std::string decimal;
};

// A memory file for CheckedOutput; text() once all is written.
class MemoryFile {
public:
    MemoryFile() : fd_(::memfd_create("trace", MFD_CLOEXEC)) { EXPECT(fd_ >= 0, "memfd_create"); }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    int fd() const { return fd_; }
    std::string text() const {
        const off_t size = ::lseek(fd_, 0, SEEK_END);
        std::string bytes(static_cast<std::size_t>(std::max<off_t>(size, 0)), '\0');
        EXPECT(::pread(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()), "memory file read");
        return bytes;
    }

private:
    int fd_;
};

std::vector<std::string_view> splitLines(std::string_view text, const std::string& what) {
    EXPECT(text.empty() || text.back() == '\n', what + ": does not end with a line feed");
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        lines.push_back(text.substr(0, nl));
        text.remove_prefix(nl + 1);
    }
    return lines;
}

void checkTrace(std::string_view text, const RunSetup& run, const std::vector<Traced>& log) {
    const auto lines = splitLines(text, "trace");
    EXPECT(lines.size() == 1 + log.size(),
           "trace has " + std::to_string(lines.size()) + " lines, " + std::to_string(1 + log.size()) + " written");
    std::vector<std::pair<const char*, Value>> head = {{"seed", run.seed}};
    if (run.stream) head.push_back({"stream", *run.stream});
    head.push_back({"inputs", vec(run.scenario.values())});
    expectLine(lines[0], head, 0);
    for (std::size_t n = 0; n < log.size(); ++n) {
        std::vector<std::pair<const char*, Value>> want;
        if (const auto* s = std::get_if<SeriesLine>(&log[n])) {
            want = {{"series", std::int64_t{s->series}},
                    {"trials", std::int64_t{s->trials}},
                    {"turnTime", s->turnTime},
                    {"horizon", s->horizon},
                    {"batteryMissileLimit", std::int64_t{s->batteryMissileLimit}}};
        } else if (const auto* l = std::get_if<LaunchLine>(&log[n])) {
            const LaunchEvent& e = l->e;
            want = {{"series", std::int64_t{l->series}},
                    {"trial", std::int64_t{l->trial}},
                    {"side", std::string(e.side == Side::Battery ? "battery" : "aircraft")},
                    {"k", std::int64_t{e.number}},
                    {"clock", std::int64_t{e.clock}},
                    {"launchTime", e.launchTime},
                    {"range", e.rangeAtLaunch},
                    {"speed", e.missileSpeed},
                    {"probability", e.killProbability},
                    {"draw", e.draw},
                    {"hit", e.hit},
                    {"hitTime", e.hitTime}};
        } else {
            const auto& t = std::get<TrialLine>(log[n]);
            want = {{"series", std::int64_t{t.series}},
                    {"trial", std::int64_t{t.trial}},
                    {"outcome", std::string(outcomeText(t.outcome).id)},
                    {"a", t.a},
                    {"b", t.b}};
        }
        expectLine(lines[n + 1], want, n + 1);
    }
}

// Trials of series `index` the trace shows as counted under each outcome (None first).
std::array<std::int32_t, 5> tracedOutcomes(const std::vector<Traced>& log, int index) {
    std::array<std::int32_t, 5> n{};
    for (const Traced& t : log)
        if (const auto* trial = std::get_if<TrialLine>(&t); trial && trial->series == index)
            ++n[static_cast<std::size_t>(trial->outcome)];
    return n;
}

void checkReport(std::string_view text, const RunReport& report, const std::vector<Traced>& log) {
    EXPECT(!text.empty() && text.find('\n') == text.size() - 1, "report is not one line");
    const json j = parseJson(text, "report");
    EXPECT(j.is_object() && j.size() == 3u + (report.stream ? 1 : 0) + (report.error ? 1 : 0),
           "report members: " + std::string(text.substr(0, 300)));
    EXPECT(get(j, "seed").is_number_unsigned() && get(j, "seed").get<std::uint64_t>() == report.seed, "report seed");
    if (report.stream)
        EXPECT(get(j, "stream").is_number_unsigned() && get(j, "stream").get<std::uint64_t>() == *report.stream,
               "report stream");
    expectInts(get(j, "inputs"), vec(report.inputs), "report inputs");
    if (report.error)
        EXPECT(get(j, "error").is_string() && get(j, "error").get<std::string>() == *report.error, "report error");
    const json& series = get(j, "series");
    EXPECT(series.is_array() && series.size() == report.series.size(), "report: series finished and written differ");
    for (std::size_t i = 0; i < report.series.size(); ++i) {
        const SeriesResult& r = report.series[i];
        const std::string at = "report series " + std::to_string(i);
        const json& s = series[i];
        EXPECT(s.is_object() && s.size() == 4, at + ": members");
        EXPECT(get(s, "trials").is_number_integer() && get(s, "trials").get<std::int64_t>() == r.trials,
               at + ": trials");
        expectOutcomes(s, r.trials, r.tally, at, kRunMeasures);
        // The trace saw every trial: the same counts, and the rest counted as none.
        const auto traced = tracedOutcomes(log, static_cast<int>(i));
        const auto c = reportOrder(r.tally);
        for (std::size_t k = 0; k < kReportOrder.size(); ++k)
            EXPECT(traced[static_cast<std::size_t>(kReportOrder[k])] == c[k], at + ": trace and tally differ");
        EXPECT(std::int64_t{traced[0]} + c[0] + c[1] + c[2] + c[3] == r.trials,
               at + ": counts do not add up to the trials");
    }
}

void checkCsv(std::string_view text, const RunSetup& run, const RunReport& report) {
    const auto lines = splitLines(text, "run CSV");
    EXPECT(lines.size() == 1 + 4 * report.series.size(), "run CSV rows");
    EXPECT(std::string(lines[0]) + "\n" == csvHeader(run.csvSeed), "run CSV header");
    for (std::size_t i = 0; i < report.series.size(); ++i) {
        const SeriesResult& r = report.series[i];
        const auto c = reportOrder(r.tally);
        for (std::size_t k = 0; k < kReportOrder.size(); ++k) {
            const std::string at = "run CSV series " + std::to_string(i) + " row " + std::to_string(k);
            std::vector<std::string_view> f;
            std::string_view line = lines[1 + 4 * i + k];
            for (std::size_t comma; (comma = line.find(',')) != std::string_view::npos; line.remove_prefix(comma + 1))
                f.push_back(line.substr(0, comma));
            f.push_back(line);
            EXPECT(f.size() == (run.csvSeed ? 8u : 7u), at + ": fields");
            EXPECT(readInt<int>(f[0]) == static_cast<int>(i) && readInt<std::int32_t>(f[1]) == r.trials &&
                       f[2] == outcomeText(kReportOrder[k]).id && readInt<std::int32_t>(f[3]) == c[k],
                   at + ": series, trials, outcome or count");
            const Interval w = wilson95(c[k], r.trials);
            const double want[] = {percentValue(c[k], r.trials), w.low, w.high};
            for (std::size_t m = 0; m < 3; ++m) {
                const auto v = readReal(f[4 + m]);
                EXPECT(v && sameBits(*v, want[m]),
                       at + ": real " + std::string(f[4 + m]) + ", written from " + shortest(want[m]));
                EXPECT(f[4 + m] == Shortest(want[m]).view(),
                       at + ": " + std::string(f[4 + m]) + " is not the shortest form of " + shortest(want[m]));
            }
            expectShare(want[0], c[k], r.trials, at);
            if (run.csvSeed) EXPECT(readInt<std::uint64_t>(f[7]) == run.seed, at + ": seed");
        }
    }
}

// The text's share: three decimals of count × 100 / trials, rounded half up, worked out
// here in whole numbers.
std::string shareText(std::int32_t count, std::int32_t trials, const std::string& decimal) {
    const std::int64_t thousandths = (2 * std::int64_t{count} * 100000 + trials) / (2 * std::int64_t{trials});
    const std::string frac = std::to_string(thousandths % 1000);
    return std::to_string(thousandths / 1000) + decimal + std::string(3 - frac.size(), '0') + frac;
}

// The text report: per series a header, the four outcomes' shares and an empty line.
void checkText(const RunSetup& run, const RunReport& report) {
    for (std::size_t i = 0; i < report.series.size(); ++i) {
        const SeriesResult& r = report.series[i];
        const auto lines = reportLines(r.trials, r.tally, run.decimal);
        const std::string rule(24, '-');
        std::array<std::string, 6> want = {rule + " Количество испытаний: " + std::to_string(r.trials) + " " + rule};
        const auto c = reportOrder(r.tally);
        for (std::size_t k = 0; k < 4; ++k)
            want[k + 1] = std::to_string(k + 1) + ". " + outcomeText(kReportOrder[k]).caption + ": " +
                          shareText(c[k], r.trials, run.decimal) + "%";
        for (std::size_t k = 0; k < want.size(); ++k)
            EXPECT(lines[k] == want[k],
                   "text report series " + std::to_string(i) + ": '" + lines[k] + "', expected '" + want[k] + "'");
    }
}

// The run as the batch program makes it: the trace's head, then series after series on
// one state and one source until one faults; the JSON report and the CSV rows of the
// series that finished.
void checkRun(const RunSetup& run) {
    try {
        checkCapacity(run.scenario);
    } catch (const ScenarioRefused&) {
        return;  // refused before any output, with an error on standard error
    }
    MemoryFile traceFile;
    CheckedOutput traceOut(traceFile.fd(), "в файл трассировки");
    traceHead(run.seed, run.stream, run.scenario.values()).writeTo(traceOut);

    PcgSource source = run.stream ? PcgSource(run.seed, *run.stream) : PcgSource(run.seed);
    EngagementState state;
    RunReport report{run.seed, run.stream, run.scenario.values(), {}, {}};
    std::string csv = csvHeader(run.csvSeed);
    std::vector<Traced> log;
    for (std::size_t i = 0; i < run.trials.size(); ++i) {
        SeriesResult r{run.trials[i], {}};
        try {
            JsonTrace trace(traceOut);
            trace.beginSeries(static_cast<int>(i), r.trials);
            Recorder recorder(trace, log, static_cast<int>(i), r.trials);
            SeriesObserver& observer = recorder;
            r.tally = runTrialSeries(run.scenario, state, source, r.trials, observer);
        } catch (const FloatError& e) {
            report.error = errorBoxText(e.what());
            break;
        }
        report.series.push_back(r);
        csv += csvRows(static_cast<int>(i), r.trials, r.tally,
                       run.csvSeed ? std::optional<std::uint64_t>(run.seed) : std::nullopt);
    }
    EXPECT(traceOut.finish(), "trace write failed");
    checkTrace(traceFile.text(), run, log);
    checkReport(jsonReport(report), report, log);
    checkCsv(csv, run, report);
    checkText(run, report);
}

// ---- the study: JSON, CSV, text ------------------------------------------------------

struct StudySetup {
    Study study;
    std::vector<PointResult> written;  // in index order
    bool stopped = false;
    std::string decimal;
};

// Point `index` once more as one series with the outcomes counted, None among them: its
// counts and the uncounted trials make up the trials.
void checkPointTotals(const Study& study, const PointResult& p) {
    struct Count {
        std::array<std::int32_t, 5> n{};
        void series(const EngagementState&) {}
        void launch(const LaunchEvent&) {}
        void trial(Outcome o, double, double) { ++n[static_cast<std::size_t>(o)]; }
    } count;
    EngagementState st;
    PcgSource source(study.seed, p.index);
    const std::string at = "study point " + std::to_string(p.index);
    try {
        const OutcomeTally t = runTrialSeries(study.pointScenario(p.index), st, source, study.trials, count);
        EXPECT(!p.failed && t == p.tally, at + ": differs from the same series run whole");
        const auto c = reportOrder(t);
        EXPECT(std::int64_t{count.n[0]} + c[0] + c[1] + c[2] + c[3] == study.trials,
               at + ": counts do not add up to the trials");
    } catch (const FloatError& e) {
        EXPECT(p.failed && p.error == e.what(), at + ": fault differs from the same series run whole");
    } catch (const ScenarioRefused& e) {
        EXPECT(p.failed && p.error == refusalText(e), at + ": refusal differs from the same series run whole");
    }
}

void checkStudyJson(std::string_view text, const StudySetup& s) {
    const Study& study = s.study;
    EXPECT(!text.empty() && text.find('\n') == text.size() - 1, "study JSON is not one line");
    const json j = parseJson(text, "study JSON");
    EXPECT(j.is_object() && j.size() == (s.stopped ? 6u : 5u), "study JSON members");
    EXPECT(get(j, "seed").is_number_unsigned() && get(j, "seed").get<std::uint64_t>() == study.seed, "study JSON seed");
    expectInts(get(j, "inputs"), vec(study.base.values()), "study JSON inputs");
    EXPECT(get(j, "trials").is_number_integer() && get(j, "trials").get<std::int64_t>() == study.trials,
           "study JSON trials");
    if (s.stopped) EXPECT(get(j, "stopped") == true, "study JSON: a stopped study not marked");
    const json& vary = get(j, "vary");
    EXPECT(vary.is_array() && vary.size() == study.vary.size(), "study JSON vary");
    for (std::size_t k = 0; k < study.vary.size(); ++k) {
        EXPECT(vary[k].is_object() && vary[k].size() == 2 &&
                   get(vary[k], "field") == kFieldNames[static_cast<std::size_t>(study.vary[k].field)],
               "study JSON varied field");
        expectInts(get(vary[k], "values"), study.vary[k].values, "study JSON varied values");
    }
    const json& points = get(j, "points");
    EXPECT(points.is_array() && points.size() == s.written.size(), "study JSON: points written and read differ");
    for (std::size_t i = 0; i < s.written.size(); ++i) {
        const PointResult& p = s.written[i];
        const std::string at = "study JSON point " + std::to_string(p.index);
        const json& q = points[i];
        EXPECT(q.is_object() && q.size() == (p.failed ? 3u : 5u), at + ": members");
        EXPECT(get(q, "index").is_number_unsigned() && get(q, "index").get<std::uint64_t>() == p.index, at + ": index");
        expectInts(get(q, "inputs"), vec(study.pointScenario(p.index).values()), at + " inputs");
        if (p.failed)
            EXPECT(get(q, "error").is_string() && get(q, "error").get<std::string>() == pointError(p), at + ": error");
        else
            expectOutcomes(q, study.trials, p.tally, at, kPointMeasures);
    }
}

// The study's CSV as records; a malformed one ends the run.
fuzz::CsvRecords csvRecords(std::string_view text) {
    std::string why;
    std::optional<fuzz::CsvRecords> rows = fuzz::csvRecords(text, why);
    EXPECT(rows.has_value(), "study CSV: " + why);
    return std::move(*rows);
}

void checkStudyCsv(std::string_view text, const StudySetup& s) {
    const Study& study = s.study;
    const auto rows = csvRecords(text);
    std::vector<std::string> header = {"index"};
    for (const VariedInput& v : study.vary) header.push_back(kFieldNames[static_cast<std::size_t>(v.field)]);
    header.push_back("trials");
    for (Outcome o : kReportOrder) header.push_back(outcomeText(o).id);
    for (Outcome o : kReportOrder) header.push_back(std::string(outcomeText(o).id) + "Percent");
    for (Outcome o : kReportOrder) {
        header.push_back(std::string(outcomeText(o).id) + "Low");
        header.push_back(std::string(outcomeText(o).id) + "High");
    }
    // Then the trials counted nowhere and the four sums, in the same three blocks.
    for (std::size_t k = 4; k < kPointMeasures.size(); ++k) header.push_back(measureText(kPointMeasures[k]).id);
    for (std::size_t k = 4; k < kPointMeasures.size(); ++k)
        header.push_back(std::string(measureText(kPointMeasures[k]).id) + "Percent");
    for (std::size_t k = 4; k < kPointMeasures.size(); ++k) {
        header.push_back(std::string(measureText(kPointMeasures[k]).id) + "Low");
        header.push_back(std::string(measureText(kPointMeasures[k]).id) + "High");
    }
    header.push_back("error");
    EXPECT(!rows.empty() && rows[0] == header, "study CSV header");
    EXPECT(rows.size() == 1 + s.written.size(), "study CSV: rows written and read differ");
    const std::size_t nv = study.vary.size();
    for (std::size_t i = 0; i < s.written.size(); ++i) {
        const PointResult& p = s.written[i];
        const auto& f = rows[1 + i];
        const std::string at = "study CSV point " + std::to_string(p.index);
        EXPECT(f.size() == header.size(), at + ": fields");
        EXPECT(readInt<std::size_t>(f[0]) == p.index, at + ": index");
        const auto values = study.pointValues(p.index);
        for (std::size_t k = 0; k < nv; ++k)
            EXPECT(readInt<std::int32_t>(f[1 + k]) == values[k], at + ": varied value");
        EXPECT(readInt<std::int32_t>(f[1 + nv]) == study.trials, at + ": trials");
        const std::size_t first = 2 + nv;  // the first count
        if (p.failed) {
            for (std::size_t k = first; k < first + 36; ++k) EXPECT(f[k].empty(), at + ": a failed point with figures");
            EXPECT(f.back() == pointError(p), at + ": error");
            continue;
        }
        EXPECT(f.back().empty(), at + ": an error on a finished point");
        const auto c = reportOrder(p.tally);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT(readInt<std::int32_t>(f[first + k]) == c[k], at + ": count");
            const Interval w = wilson95(c[k], study.trials);
            const double want[] = {percentValue(c[k], study.trials), w.low, w.high};
            const std::string* text[] = {&f[first + 4 + k], &f[first + 8 + 2 * k], &f[first + 9 + 2 * k]};
            for (std::size_t m = 0; m < 3; ++m) {
                EXPECT(*text[m] == shortest(want[m]),
                       at + ": " + *text[m] + " is not the shortest form of " + shortest(want[m]));
                const auto v = readReal(*text[m]);
                EXPECT(v && sameBits(*v, want[m]), at + ": " + *text[m] + " does not read back as it was written");
            }
            expectShare(want[0], c[k], study.trials, at);
        }
        // None and the sums: the same three blocks after the outcomes', 5 measures wide.
        for (std::size_t k = 0; k < 5; ++k) {
            const auto count = static_cast<std::int32_t>(measureCount(kPointMeasures[4 + k], p.tally, study.trials));
            EXPECT(readInt<std::int32_t>(f[first + 16 + k]) == count, at + ": measure count");
            const Interval w = wilson95(count, study.trials);
            const double want[] = {percentValue(count, study.trials), w.low, w.high};
            const std::string* text[] = {&f[first + 21 + k], &f[first + 26 + 2 * k], &f[first + 27 + 2 * k]};
            for (std::size_t m = 0; m < 3; ++m)
                EXPECT(*text[m] == shortest(want[m]), at + ": " + *text[m] + " is not the shortest form of " + shortest(want[m]));
        }
    }
}

void checkStudyText(std::string_view text, const StudySetup& s) {
    const Study& study = s.study;
    const auto lines = splitLines(text, "study text");
    EXPECT(lines.size() == s.written.size(), "study text: lines written and read differ");
    for (std::size_t i = 0; i < s.written.size(); ++i) {
        const PointResult& p = s.written[i];
        const std::string at = "study text point " + std::to_string(p.index);
        std::string want = "[" + std::to_string(p.index) + "]";
        const auto values = study.pointValues(p.index);
        for (std::size_t k = 0; k < values.size(); ++k)
            want += std::string(" ") + kFieldNames[static_cast<std::size_t>(study.vary[k].field)] + "=" +
                    std::to_string(values[k]);
        want += ":";
        if (p.failed) {
            want += " " + pointError(p);
        } else {
            const auto c = reportOrder(p.tally);
            for (std::size_t k = 0; k < 4; ++k)
                want += " " + std::to_string(k + 1) + ") " + shareText(c[k], study.trials, s.decimal) + "%";
        }
        EXPECT(lines[i] == want, at + ": '" + std::string(lines[i]) + "', expected '" + want + "'");
    }
}

void checkStudy(StudySetup& s) {
    validate(s.study);
    for (const PointResult& p : s.written) checkPointTotals(s.study, p);
    for (StudyFormat format : {StudyFormat::Json, StudyFormat::Csv, StudyFormat::Text}) {
        StudyWriter writer(s.study, format, s.decimal);
        std::string text = writer.head();
        for (const PointResult& p : s.written) text += writer.point(p);
        text += writer.tail(s.stopped);
        switch (format) {
            case StudyFormat::Json:
                checkStudyJson(text, s);
                break;
            case StudyFormat::Csv:
                checkStudyCsv(text, s);
                break;
            case StudyFormat::Text:
                checkStudyText(text, s);
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input in{data, size};
    RunSetup run;
    run.scenario = in.scenario(0);
    run.seed = in.read(28, 8);
    const std::uint64_t flags = in.read(36, 1);
    if (flags & 4) run.stream = in.read(37, 8);
    run.csvSeed = (flags & 8) != 0;
    run.decimal = kDecimals[(flags >> 4) & 3];
    const std::int64_t perTrial = launchesPerTrial(run.scenario);
    std::int64_t budget = kRunBudget;
    for (std::size_t i = 0; i <= (flags & 3) && (i == 0 || budget >= perTrial); ++i) {
        const std::int32_t trials =
            budgetTrials(1 + static_cast<std::int32_t>(in.read(45 + i, 1) % 64), budget, perTrial);
        run.trials.push_back(trials);
        budget -= trials * perTrial;
    }

    const auto v = run.scenario.values();
    gContext = "inputs";
    for (std::int32_t x : v) gContext += " " + std::to_string(x);
    gContext += ", seed " + std::to_string(run.seed);
    checkRun(run);

    StudySetup s;
    s.study.base = run.scenario;
    s.study.seed = run.seed;
    s.decimal = run.decimal;
    s.stopped = (flags & 64) != 0;
    const std::uint64_t shape = in.read(49, 1), second = in.read(50, 1);
    VariedInput a{static_cast<int>((shape & 7) % 7), {}};
    const std::size_t aCount = 1 + ((shape >> 3) & 3), bCount = (shape >> 5) & 3;
    for (std::size_t k = 0; k < aCount; ++k) a.values.push_back(in.int32(53 + 4 * k));
    s.study.vary.push_back(a);
    if (bCount > 0) {
        VariedInput b{static_cast<int>((a.field + 1 + (second & 7) % 6) % 7), {}};
        for (std::size_t k = 0; k < bCount; ++k) b.values.push_back(in.int32(69 + 4 * k));
        s.study.vary.push_back(b);
    }
    std::int64_t pointCost = 1;
    for (std::size_t i = 0; i < s.study.pointCount(); ++i)
        pointCost = std::max(pointCost, launchesPerTrial(s.study.pointScenario(i)));
    const std::int32_t pointTrials = (1 + static_cast<std::int32_t>(second >> 3)) * (shape & 128 ? 40 : 1);
    s.study.trials = budgetTrials(pointTrials, kPointBudget, pointCost);
    const std::uint64_t mask = in.read(51, 2);
    for (std::size_t i = 0; i < s.study.pointCount(); ++i) {
        if (s.stopped && !(mask & (1u << i))) continue;
        EngagementState st;
        const std::optional<PointResult> p = runPoint(s.study, i, st);
        EXPECT(p.has_value() && p->index == i, "study point " + std::to_string(i) + " did not finish");
        s.written.push_back(*p);
    }
    gContext += ", study of " + std::to_string(s.study.pointCount()) + " points, " + std::to_string(s.study.trials) +
                " trials each";
    checkStudy(s);
    return 0;
}
