// SPDX-License-Identifier: GPL-3.0-or-later
#include "sobol.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scenariotext/fieldnames.h"
#include "scenariotext/intconv.h"
#include "scenariotext/quotedtext.h"

namespace airduel {

// Runs the Sobol analysis from settings to indices, and builds, parses and checks the ranges it
// needs. runSobol validates first, lays out unit-cube points, maps each through sobolScenario and
// valueAt to a scenario, has them evaluated, and passes the shares in design order to the
// estimator. A point without a share ends the run before any index is computed, because the
// estimator needs a full set of values.
std::int32_t SobolRange::valueAt(double u) const {
    const std::int64_t n = count();
    // For the range 1 to 3, u = 0.5 gives floor(1.5) = 1 and so the value 2. The min keeps u = 1
    // on the last value.
    const auto k = std::min<std::int64_t>(n - 1, static_cast<std::int64_t>(std::floor(u * static_cast<double>(n))));
    // Added in 64 bits, since the offset alone can exceed 32 bits on a wide range.
    return static_cast<std::int32_t>(std::int64_t{std::min(from, to)} + k);
}

SobolRange rangeAround(int field, std::int32_t x, double percent) {
    TornadoSettings settings;
    settings.percent = percent;
    const std::int64_t d = tornadoChange(settings, x);
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min(), highest = std::numeric_limits<std::int32_t>::max();
    // The sums are 64-bit and are clamped before narrowing. For x = 2147483640 and d = 10 the
    // upper end becomes 2147483647, so the range is no longer symmetric.
    return {field, static_cast<std::int32_t>(std::max(lowest, x - d)), static_cast<std::int32_t>(std::min(highest, x + d))};
}

SobolRange parseSobolRange(std::string_view text) {
    const std::string quoted = "'" + quotedText(text) + "'";
    const std::size_t eq = text.find('=');
    // The search starts at the equals sign, so a colon within the name is not taken for the
    // separator. In "3=1:5" the sign is at 1 and the colon at 3.
    const std::size_t colon = text.find(':', eq == std::string_view::npos ? 0 : eq);
    if (eq == std::string_view::npos || colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos)
        throw std::invalid_argument(quoted + ": FIELD=FROM:TO expected");
    const std::string_view name = text.substr(0, eq);
    const std::optional<int> field = fieldIndex(name);
    if (!field) {
        throw std::invalid_argument(quoted + ": " + notAnInputText(quotedText(name)));
    }
    SobolRange r;
    r.field = *field;
    try {
        r.from = toInteger(text.substr(eq + 1, colon - eq - 1));
        r.to = toInteger(text.substr(colon + 1));
    } catch (const ConvertError& e) {
        // Conversion errors are rethrown in the type the caller expects, with the whole argument
        // in front.
        throw std::invalid_argument(quoted + ": " + e.what());
    }
    return r;
}

void validate(const SobolSettings& s) {
    if (s.ranges.empty()) throw std::invalid_argument("no input is given a range");
    if (s.ranges.size() > static_cast<std::size_t>(kMaxSobolInputs))
        throw std::invalid_argument("at most seven inputs can be given a range");
    for (std::size_t i = 0; i < s.ranges.size(); ++i) {
        if (s.ranges[i].field < 0 || s.ranges[i].field >= Scenario::kFieldCount) throw std::invalid_argument("no such input");
        // With a repeated input the later range would overwrite the earlier one in sobolScenario,
        // and the earlier column would have no effect.
        for (std::size_t j = 0; j < i; ++j) {
            if (s.ranges[j].field == s.ranges[i].field)
                throw std::invalid_argument(std::string("the same input twice: ") +
                                            kFieldNames[static_cast<std::size_t>(s.ranges[i].field)]);
        }
    }
    if (s.samples < 2) throw std::invalid_argument("at least 2 base samples are needed");
    // Testing the sample count first keeps the product from wrapping in evaluations(), as the
    // number of ranges is already limited.
    if (s.samples > kMaxStudyPoints || s.evaluations() > kMaxStudyPoints)
        throw std::invalid_argument("N·(k + 2) = " + std::to_string(s.samples) + "·" + std::to_string(s.ranges.size() + 2) +
                                    " evaluations is above " + std::to_string(kMaxStudyPoints));
    if (s.trials < 1) throw std::invalid_argument("at least one trial per point is needed");
    if (s.bootstrap < 0 || s.bootstrap > 100000) throw std::invalid_argument("the bootstrap takes 0 to 100000 resamples");
}

Scenario sobolScenario(const SobolSettings& settings, std::span<const double> unitPoint) {
    Scenario s = settings.base;
    // The point must hold a coordinate for each range, in the same order.
    for (std::size_t c = 0; c < settings.ranges.size(); ++c)
        s.field(settings.ranges[c].field) = settings.ranges[c].valueAt(unitPoint[c]);
    return s;
}

Sobol runSobol(const SobolSettings& settings, const EvaluationOptions& options) {
    validate(settings);
    const auto k = settings.ranges.size();
    // The first phase, before any evaluation: the design laid out, then its repeated
    // scenarios found; one count of steps over both.
    const std::size_t steps = 2 * settings.evaluations();
    const auto designed = [&](std::size_t done, std::size_t) {
        // Base samples are converted to points. With k = 2 and N = 1024 there are 8192 steps, and
        // 256 rows report 1024; the second half continues from 4096.
        if (options.preparing) options.preparing(done * (k + 2), steps);
    };
    const std::vector<double> design = saltelliDesign(static_cast<int>(k), settings.samples, options.stop, designed);
    EvaluationOptions all = options;
    // One point without a share spoils the run, so evaluation need not go on after it.
    all.stopAtNoShare = true;
    if (options.preparing)
        all.preparing = [&](std::size_t done, std::size_t) { options.preparing(settings.evaluations() + done, steps); };
    const auto results = evaluateAll(
        settings.evaluations(), [&](std::size_t i) { return sobolScenario(settings, std::span(design).subspan(i * k, k)); },
        settings.trials, settings.measure, all);
    Sobol sobol;
    sobol.settings = settings;
    sobol.distinct = results.distinct.size();
    sobol.percent.reserve(results.of.size());
    for (std::size_t i = 0; i < results.of.size(); ++i) {
        const Evaluation* e = results.at(i);
        // An early stop can leave points with no evaluation, and an empty one then stands in.
        // Going in design order reports the lowest such index.
        if (!e || !e->percent) throw SobolNoShare(i, e ? *e : Evaluation{});
        sobol.percent.push_back(*e->percent);
    }
    sobol.indices = sobolIndices(sobol.percent, static_cast<int>(k), settings.samples, settings.bootstrap, settings.seed,
                                 options.stop);
    return sobol;
}

}  // namespace airduel
