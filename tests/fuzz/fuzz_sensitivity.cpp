// SPDX-License-Identifier: GPL-3.0-or-later
// The tornado and the Sobol indices on any base scenario, change, measure and range: no
// exception but the documented ones, and every output read back against what it was
// written from. The tornado has one bar per input, sorted by swing with the bars without
// one last in field order, each side at x ∓ d and out of range exactly where x ∓ d leaves
// the 32-bit range; its JSON and CSV carry every share bit for bit (CSV in the shortest
// form), a missing share as null or an empty field beside its reason. The Sobol run ends
// with indices or with the point that has no share; its JSON and CSV read back. A range
// typed as `--vary` text either parses or is refused with std::invalid_argument. A broken
// invariant aborts with a message.
//
// Input bytes, missing ones read as zero:
//   0..27   the base's seven inputs, little-endian 32-bit, in field order
//   28      bits 0-3: the measure (mod 9); bit 4: a fixed step instead of r; bit 5: the
//           text's decimal symbol is a comma; bit 6: also run the Sobol indices
//   29..32  r in tenths of a percent, 1 + value % 10000; or the step, 1 + value % (2^32 − 1)
//   33..34  trials per evaluation, 1 + value % 400
//   35      Sobol: bits 0-1 the inputs given a range, less one (at most three); bits 2-4
//           the first input; bits 5-7 N − 2
//   36      Sobol: bootstrap resamples, value % 32
//   37..44  Sobol: the seed
//   45..    a range as `--vary` takes it, as text

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/sensitivityoutput.h"
#include "fuzzcheck.h"
#include "fuzzinput.h"
#include "measures/measures.h"
#include "scenariotext/fieldnames.h"
#include "sensitivity/sensitivitytable.h"
#include "sensitivity/sobol.h"
#include "sensitivity/tornado.h"

using namespace airduel;
using nlohmann::json;

namespace {

std::string gContext;  // the input in words, for the failure message

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "sensitivity: %s\n  (%s)\n", what.c_str(), gContext.c_str());
    std::abort();
}

#define EXPECT(ok, what)       \
    do {                       \
        if (!(ok)) fail(what); \
    } while (false)

json parseJson(std::string_view text, const std::string& what) {
    json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
    EXPECT(!j.is_discarded(), what + ": not valid JSON: " + std::string(text.substr(0, 300)));
    return j;
}

// A share as JSON has it: the same double, or null where there is none.
void expectShare(const json& j, const std::optional<double>& want, const std::string& what) {
    if (!want) {
        EXPECT(j.is_null(), what + ": a share where there is none: " + j.dump());
        return;
    }
    EXPECT(j.is_number(), what + ": not a number: " + j.dump());
    EXPECT(fuzz::sameBits(j.get<double>(), *want), what + ": reads back as " + j.dump() + ", written from " + fuzz::shortest(*want));
}

// A share as CSV has it: the shortest form, or an empty field.
void expectCsvShare(const std::string& field, const std::optional<double>& want, const std::string& what) {
    if (!want) {
        EXPECT(field.empty(), what + ": a share where there is none: " + field);
        return;
    }
    EXPECT(field == fuzz::Shortest(*want).view(), what + ": " + field + " is not the shortest form of " + fuzz::shortest(*want));
}

void expectPercent(const std::optional<double>& p, const std::string& what) {
    if (p) EXPECT(*p >= 0 && *p <= 100, what + ": share " + fuzz::shortest(*p) + " outside 0–100");
}

void checkTornado(const Tornado& t, const std::string& decimal) {
    EXPECT(t.bars.size() == static_cast<std::size_t>(Scenario::kFieldCount), "tornado: not one bar per input");
    expectPercent(t.base.percent, "tornado base");
    std::vector<bool> seen(Scenario::kFieldCount, false);
    bool unsortedTail = false;
    std::optional<double> lastSwing;
    int lastField = -1;
    for (const TornadoBar& bar : t.bars) {
        const std::string at = "tornado bar " + std::to_string(bar.field);
        EXPECT(bar.field >= 0 && bar.field < Scenario::kFieldCount && !seen[static_cast<std::size_t>(bar.field)], at + ": field");
        seen[static_cast<std::size_t>(bar.field)] = true;
        EXPECT(bar.base == t.settings.base.values()[static_cast<std::size_t>(bar.field)], at + ": base value");
        const std::int64_t d = tornadoChange(t.settings, bar.base);
        EXPECT(d >= 1, at + ": d below 1");
        EXPECT(bar.low.value == bar.base - d && bar.high.value == bar.base + d, at + ": sides not at x ∓ d");
        for (const TornadoSide* side : {&bar.low, &bar.high}) {
            const bool outside = side->value < std::numeric_limits<std::int32_t>::min() ||
                                 side->value > std::numeric_limits<std::int32_t>::max();
            EXPECT(side->outOfRange == outside, at + ": out of range at " + std::to_string(side->value));
            EXPECT(side->outOfRange != side->evaluation.has_value(), at + ": evaluated out of range, or not at all");
            expectPercent(side->percent(), at);
        }
        const std::optional<double> swing = bar.swing();
        EXPECT(swing.has_value() == (bar.low.percent() && bar.high.percent()), at + ": swing");
        if (swing) {
            EXPECT(!unsortedTail, at + ": a bar with a swing after one without");
            EXPECT(!lastSwing || *lastSwing >= *swing, at + ": swings not in decreasing order");
            lastSwing = swing;
        } else {
            EXPECT(!unsortedTail || bar.field > lastField, at + ": bars without a swing not in field order");
            unsortedTail = true;
            lastField = bar.field;
        }
    }

    const json j = parseJson(tornadoOutput(t, StudyFormat::Json, decimal), "tornado JSON");
    EXPECT(j["measure"] == measureText(t.settings.measure).id, "tornado JSON: measure");
    EXPECT(j["trials"] == t.settings.trials, "tornado JSON: trials");
    expectShare(j["base"]["percent"], t.base.percent, "tornado JSON base");
    const json& bars = j["tornado"];
    EXPECT(bars.is_array() && bars.size() == t.bars.size(), "tornado JSON: bars");
    for (std::size_t i = 0; i < t.bars.size(); ++i) {
        const TornadoBar& bar = t.bars[i];
        const std::string at = "tornado JSON bar " + std::to_string(i);
        EXPECT(bars[i]["field"] == kFieldNames[static_cast<std::size_t>(bar.field)], at + ": field");
        EXPECT(bars[i]["low"]["value"] == bar.low.value && bars[i]["high"]["value"] == bar.high.value, at + ": values");
        expectShare(bars[i]["low"]["percent"], bar.low.percent(), at + " low");
        expectShare(bars[i]["high"]["percent"], bar.high.percent(), at + " high");
        expectShare(bars[i]["swing"], bar.swing(), at + " swing");
        for (const char* side : {"low", "high"})
            EXPECT(bars[i][side]["percent"].is_null() == bars[i][side].contains("error"), at + ": a reason exactly where no share");
    }

    std::string why;
    const auto rows = fuzz::csvRecords(tornadoCsv(t), why);
    EXPECT(rows.has_value(), "tornado CSV: " + why);
    EXPECT(rows->size() == t.bars.size() + 1, "tornado CSV: rows");
    for (std::size_t i = 0; i < t.bars.size(); ++i) {
        const std::vector<std::string>& f = (*rows)[i + 1];
        const TornadoBar& bar = t.bars[i];
        const std::string at = "tornado CSV row " + std::to_string(i + 1);
        EXPECT(f.size() == 10, at + ": fields");
        EXPECT(f[0] == kFieldNames[static_cast<std::size_t>(bar.field)], at + ": field");
        EXPECT(f[2] == std::to_string(bar.low.value) && f[4] == std::to_string(bar.high.value), at + ": values");
        expectCsvShare(f[3], bar.low.percent(), at + " low");
        expectCsvShare(f[5], bar.high.percent(), at + " high");
        expectCsvShare(f[6], bar.swing(), at + " swing");
        expectCsvShare(f[7], t.base.percent, at + " base");
        EXPECT(f[8].empty() == bar.low.percent().has_value() && f[9].empty() == bar.high.percent().has_value(),
               at + ": a reason exactly where no share");
    }
    const std::string text = tornadoOutput(t, StudyFormat::Text, decimal);
    EXPECT(!text.empty() && text.back() == '\n', "tornado text: not whole lines");
}

void checkSobol(const SobolSettings& settings, const std::string& decimal) {
    Sobol s;
    try {
        EvaluationOptions options;
        options.threads = 1;
        options.stopAtNoShare = true;
        s = runSobol(settings, options);
    } catch (const SobolNoShare& e) {
        EXPECT(!e.evaluation().hasShare(), "Sobol: refused at a point with a share");
        parseJson(sobolErrorJson(settings, whyNoShare(e.evaluation(), ".")), "Sobol error JSON");
        return;
    }
    const std::size_t k = settings.ranges.size();
    EXPECT(s.indices.first.size() == k && s.indices.total.size() == k, "Sobol: indices per input");
    EXPECT(s.percent.size() == settings.evaluations(), "Sobol: a share per design point");
    for (double p : s.percent) expectPercent(p, "Sobol design point");
    const json j = parseJson(sobolOutput(s, StudyFormat::Json, decimal), "Sobol JSON");
    EXPECT(j["sobol"].is_array() && j["sobol"].size() == k, "Sobol JSON: inputs");
    std::string why;
    const auto rows = fuzz::csvRecords(sobolCsv(s), why);
    EXPECT(rows.has_value(), "Sobol CSV: " + why);
    EXPECT(rows->size() == k + 1, "Sobol CSV: rows");
    for (std::size_t i = 0; i < k; ++i) {
        const std::string at = "Sobol input " + std::to_string(i);
        const IndexEstimate& first = s.indices.first[i];
        const IndexEstimate& total = s.indices.total[i];
        for (const IndexEstimate* e : {&first, &total}) {
            if (e->estimate) EXPECT(std::isfinite(*e->estimate), at + ": estimate not finite");
            EXPECT(e->low.has_value() == e->high.has_value(), at + ": half an interval");
        }
        expectShare(j["sobol"][i]["first"]["estimate"], first.estimate, at + " JSON first");
        expectShare(j["sobol"][i]["total"]["estimate"], total.estimate, at + " JSON total");
        const std::vector<std::string>& f = (*rows)[i + 1];
        EXPECT(f.size() == 9, at + " CSV: fields");
        expectCsvShare(f[3], first.estimate, at + " CSV first");
        expectCsvShare(f[6], total.estimate, at + " CSV total");
    }
    const std::string text = sobolOutput(s, StudyFormat::Text, decimal);
    EXPECT(!text.empty() && text.back() == '\n', "Sobol text: not whole lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input in{data, size};
    const std::uint64_t flags = in.read(28, 1);
    TornadoSettings tornado;
    tornado.base = in.scenario(0);
    tornado.measure = kMeasures[flags % 16 % kMeasures.size()];
    const std::uint64_t change = in.read(29, 4);
    if (flags & 16)
        tornado.step = 1 + static_cast<std::int64_t>(change % 4294967295u);
    else
        tornado.percent = static_cast<double>(1 + change % 10000) / 10;
    tornado.trials = static_cast<std::int32_t>(1 + in.read(33, 2) % 400);
    const std::string decimal = (flags & 32) ? "," : ".";
    gContext = "inputs";
    for (std::int32_t v : tornado.base.values()) gContext += " " + std::to_string(v);
    gContext += ", measure " + std::string(measureText(tornado.measure).id) + ", trials " + std::to_string(tornado.trials) +
                (tornado.step ? ", step " + std::to_string(*tornado.step) : ", r " + fuzz::shortest(tornado.percent));

    EvaluationOptions options;
    options.threads = 1;
    checkTornado(runTornado(tornado, options), decimal);

    if (flags & 64) {
        SobolSettings sobol;
        sobol.base = tornado.base;
        sobol.measure = tornado.measure;
        sobol.trials = tornado.trials;
        const std::uint64_t shape = in.read(35, 1);
        const int inputs = 1 + static_cast<int>(shape % 4 % 3);
        const int first = static_cast<int>((shape >> 2) % 8 % Scenario::kFieldCount);
        for (int i = 0; i < inputs; ++i) {
            const int field = (first + i) % Scenario::kFieldCount;
            sobol.ranges.push_back(rangeAround(field, tornado.base.values()[static_cast<std::size_t>(field)],
                                               tornado.step ? 50 : tornado.percent));
        }
        sobol.samples = 2 + (shape >> 5);
        sobol.bootstrap = static_cast<int>(in.read(36, 1) % 32);
        sobol.seed = in.read(37, 8);
        gContext += ", Sobol over " + std::to_string(inputs) + " from input " + std::to_string(first) + ", N " +
                    std::to_string(sobol.samples);
        validate(sobol);
        checkSobol(sobol, decimal);
    }

    if (size > 45) {
        const std::string_view typed(reinterpret_cast<const char*>(data) + 45, size - 45);
        try {
            const SobolRange r = parseSobolRange(typed);
            EXPECT(r.field >= 0 && r.field < Scenario::kFieldCount, "a parsed range's field");
        } catch (const std::invalid_argument&) {
            // refused, with the reason: what the batch program says
        }
    }
    return 0;
}
