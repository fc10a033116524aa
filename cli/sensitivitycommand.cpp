// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensitivitycommand.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "checkedoutput.h"
#include "language/language.h"
#include "measures/measures.h"
#include "measures/methods.h"
#include "report/errortext.h"
#include "report/reportlines.h"
#include "scenariotext/intconv.h"
#include "scenariotext/quotedtext.h"
#include "sensitivity/sensitivitytext.h"
#include "command/sensitivity.h"
#include "sensitivityoutput.h"
#include "sim/random.h"
#include "studycommand.h"

namespace airduel {

namespace {

// R: a percentage above 0 and at most 1000, with a dot for decimals.
double tornadoPercent(const std::string& text) {
    // A bare --tornado leaves the text empty and so takes the default.
    if (text.empty()) return kDefaultTornadoPercent;
    double r = 0;
    // The whole text must be one number. from_chars takes no leading space or plus sign and
    // ignores the locale, and the fixed format has no exponents: "5,5" stops at the comma and
    // "1e2" at the e, so both end short and are refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), r, std::chars_format::fixed);
    // The range is tested in negated form so that NaN, which from_chars can read, fails as well;
    // `r <= 0 || r > 1000` would let it through.
    if (error != std::errc() || end != text.data() + text.size() || !(r > 0 && r <= 1000))
        throw CLI::ValidationError("--tornado", "a percentage above 0 and at most 1000 expected, got '" + quotedText(text) + "'");
    return r;
}

std::int64_t tornadoStep(const std::string& text) {
    const std::optional<std::uint64_t> s = parseUnsigned64(text);
    // The upper limit is 2^32 - 1, the distance between the smallest and the largest std::int32_t;
    // it fits the signed 64-bit result without loss.
    if (!s || *s < 1 || *s > 4294967295u)
        throw CLI::ValidationError("--tornado-step", "a whole number from 1 to 4294967295 expected, got '" + quotedText(text) + "'");
    return static_cast<std::int64_t>(*s);
}

std::size_t sobolSamples(const std::string& text) {
    const std::optional<std::uint64_t> n = parseUnsigned64(text);
    // The limit is checked on the 64-bit value, before the cast to std::size_t.
    if (!n || *n < 2 || *n > kMaxStudyPoints)
        throw CLI::ValidationError("--sobol", "a number of base samples from 2 to " + std::to_string(kMaxStudyPoints) +
                                                  " expected, got '" + quotedText(text) + "'");
    return static_cast<std::size_t>(*n);
}

Measure measureOf(const std::string& name) {
    const auto m = measureNamed(name);
    if (!m)
        throw CLI::ValidationError("--measure", "'" + quotedText(name) + "' is not a measure (" + measureIds(", ") + ")");
    return *m;
}

// Covers just the settings that come from options: base, trials and seed keep their defaults until
// runSensitivityCommand sets them, so validate() sees those defaults. Both the usage check and the
// run build the settings here, which keeps them in agreement.
SobolSettings sobolSettings(const SensitivityArgs& args, const std::vector<std::string>& vary) {
    SobolSettings s;
    s.samples = sobolSamples(args.sobol);
    s.measure = measureOf(args.measure);
    s.bootstrap = args.bootstrap;
    try {
        for (const std::string& text : vary) s.ranges.push_back(parseSobolRange(text));
        validate(s);
    } catch (const std::invalid_argument& e) {
        // The number of ranges parsed so far tells which option to blame. If the second of three
        // texts is bad, one range is stored and 1 < 3 blames --vary; if all three parsed and
        // validate() threw, 3 < 3 is false and --sobol is blamed.
        throw CLI::ValidationError(s.ranges.size() < vary.size() || vary.empty() ? "--vary" : "--sobol", e.what());
    }
    return s;
}

// A name that is neither csv nor json gives text, without an error.
StudyFormat formatNamed(const std::string& format) {
    return format == "csv" ? StudyFormat::Csv : format == "json" ? StudyFormat::Json : StudyFormat::Text;
}

// finish() comes before ok() so that a failure in the last output still counts. Both messages can
// appear, and either one makes the exit status 1.
int finish(CheckedOutput& out, const std::optional<std::string>& error) {
    out.finish();
    if (!out.ok()) std::cerr << *out.error() << '\n';
    if (error) std::cerr << *error << '\n';
    return error || !out.ok() ? 1 : 0;
}

}  // namespace

// Goes by the count and not by the text, since a bare --tornado is a request with an empty text.
bool SensitivityArgs::tornadoRequested(const CLI::App& app) const {
    return app.count("--tornado") > 0 || app.count("--tornado-step") > 0;
}
bool SensitivityArgs::sobolRequested(const CLI::App& app) const { return app.count("--sobol") > 0; }

// CLI11 writes through references into `args`, which must therefore still exist when the command
// line is parsed. R, S and N stay text until the functions above turn them into numbers.
void addSensitivityOptions(CLI::App& app, SensitivityArgs& args) {
    app.add_option("--tornado", args.tornado,
                   "tornado: each input moved by R percent of its value (default 50) down and up; needs --method exact")
        ->expected(0, 1)
        ->type_name("[R]");
    app.add_option("--tornado-step", args.tornadoStep, "tornado: each input moved by the same step S down and up")
        ->type_name("S");
    app.add_option("--sobol", args.sobol,
                   "Sobol indices from N base samples over the --vary FIELD=FROM:TO ranges (N·(k+2) evaluations); "
                   "needs --method exact")
        ->type_name("N");
    app.add_option("--bootstrap", args.bootstrap, "Sobol: resamples for the 95 % intervals (default 1000)")
        ->check(wholeInRange(0, 100000));
    // The default named in the help comes from TornadoSettings, but the one used comes from
    // SensitivityArgs::measure; a change to either needs the same change to the other.
    app.add_option("--measure", args.measure, std::string("tornado and Sobol: the measure (default ") + measureText(TornadoSettings{}.measure).id + ")")
        ->type_name("NAME");
}

void checkSensitivityUsage(const CLI::App& app, const SensitivityArgs& args, const std::vector<std::string>& vary) {
    const bool tornado = args.tornadoRequested(app), sobol = args.sobolRequested(app);
    // Without a sensitivity request just the options that belong to it are refused; --vary may
    // still ask for a study.
    if (!tornado && !sobol) {
        for (const char* name : {"--measure", "--bootstrap"}) {
            if (app.count(name) > 0) throw CLI::ValidationError(name, "only with --tornado or --sobol");
        }
        return;
    }
    const char* asked = tornado ? (app.count("--tornado") > 0 ? "--tornado" : "--tornado-step") : "--sobol";
    if (app.count("--tornado") > 0 && app.count("--tornado-step") > 0)
        throw CLI::ValidationError("--tornado-step", "either --tornado R or --tornado-step S");
    if (tornado && sobol) throw CLI::ValidationError("--sobol", "either a tornado or Sobol indices");
    // Without --method, chosenMethod gives the first entry of the method table, and that is what
    // gets tested here.
    if (chosenMethod(app) != ShareMethod::Exact)
        throw CLI::ValidationError(asked, std::string("needs --method ") + methodName(ShareMethod::Exact));
    for (const char* name : {"--goal", "--shard", "--stream", "--trace"}) {
        if (app.count(name) > 0) throw CLI::ValidationError(name, std::string("not with ") + asked);
    }
    // Looks at the raw text, because the run takes trials.front() and would silently drop the rest
    // of a list such as 100,200.
    if (app.count("--trials") > 0 && app.get_option("--trials")->as<std::string>().find(',') != std::string::npos)
        throw CLI::ValidationError("--trials", std::string("takes one number with ") + asked);
    // The parsed values are thrown away here and below; the calls are made for their exceptions,
    // so that a bad value is reported before the run.
    measureOf(args.measure);
    if (tornado) {
        if (!vary.empty()) throw CLI::ValidationError("--vary", "not with a tornado: every input is moved");
        if (app.count("--bootstrap") > 0) throw CLI::ValidationError("--bootstrap", "only with --sobol");
        if (app.count("--tornado") > 0) tornadoPercent(args.tornado);
        if (app.count("--tornado-step") > 0) tornadoStep(args.tornadoStep);
        return;
    }
    // Tested before sobolSettings, which would blame the missing ranges on --vary.
    if (vary.empty()) throw CLI::ValidationError("--sobol", "needs one to seven --vary FIELD=FROM:TO");
    sobolSettings(args, vary);
}

// Expects checkSensitivityUsage to have passed: with both kinds requested, the tornado would win
// without a word.
int runSensitivityCommand(const CLI::App& app, const SensitivityArgs& args, const std::vector<std::string>& vary,
                          const Scenario& base, const std::vector<std::int32_t>& trials, std::optional<std::uint64_t> seed,
                          const std::string& format, int threads) {
    CheckedOutput out(stdout, translated("в стандартный вывод"));
    const std::string decimal = localeDecimalSymbol();
    Control control;
    control.threads = threads;
    std::optional<std::string> error;
    if (args.tornadoRequested(app)) {
        TornadoSettings settings;
        settings.base = base;
        settings.measure = measureOf(args.measure);
        // An empty list leaves the default that the settings bring with them.
        if (!trials.empty()) settings.trials = trials.front();
        // Exactly one of step and percent is set from the options; tornadoOutput tells the two
        // kinds apart by whether step has a value.
        if (app.count("--tornado-step") > 0)
            settings.step = tornadoStep(args.tornadoStep);
        else
            settings.percent = tornadoPercent(args.tornado);
        out.write(tornadoOutput(tornadoCommand(settings, control), formatNamed(format), decimal));
        return finish(out, error);
    }
    SobolSettings settings = sobolSettings(args, vary);
    settings.base = base;
    if (!trials.empty()) settings.trials = trials.front();
    // A given seed counts even when it is 0, since the test is for presence. A clock seed is
    // printed with the result, so that the run can be repeated.
    settings.seed = seed ? *seed : clockSeed();
    try {
        // The command and the formatting finish before write() is entered, so a SobolNoShare from
        // them leaves standard output still empty for the error document.
        out.write(sobolOutput(sobolCommand(settings, control), formatNamed(format), decimal));
    } catch (const SobolNoShare& e) {
        // The message is built twice: with the locale's decimal symbol for standard error and with
        // a point for JSON. In text and CSV nothing goes to standard output, and the stored error
        // makes finish() return 1.
        error = errorBoxText(sobolNoShareText(e, decimal));
        if (format == "json") out.write(sobolErrorJson(settings, errorBoxText(sobolNoShareText(e, "."))));
    }
    return finish(out, error);
}

}  // namespace airduel
