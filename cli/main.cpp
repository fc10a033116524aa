// SPDX-License-Identifier: GPL-3.0-or-later
// airduel-cli: the batch twin of the window program. Runs trial series on one process-wide
// engagement state and prints the report as text, CSV or JSON.

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "fileio/scenarioread.h"
#include "report/csvrows.h"
#include "report/expectedtext.h"
#include "report/launchplantext.h"
#include "report/errortext.h"
#include "fileio/fileaccess.h"
#include "fileio/processstart.h"
#include "language/language.h"
#include "measures/methods.h"
#include "report/reportlines.h"
#include "report/seriessizes.h"
#include "report/systemerror.h"
#include "scenariotext/fieldnames.h"
#include "scenariotext/intconv.h"
#include "scenariotext/lists.h"
#include "scenariotext/quotedtext.h"
#include "scenariotext/refusal.h"
#include "scenariotext/scenariofile.h"
#include "command/calculate.h"
#include "sim/random.h"
#include "airduel/version.h"
#include "checkedoutput.h"
#include "jsonreport.h"
#include "sensitivitycommand.h"
#include "studycommand.h"
#include "trace.h"

namespace {

using namespace airduel;

// The command line as run() reads it. An empty optional means the option was not given, which a
// plain value could not tell: seed 0 is a real seed, while no seed means one from the clock. The
// trials start with the default sizes, so main() passes separately whether the user gave them.
struct Options {
    std::optional<std::string> inputs;
    std::optional<std::string> config;
    std::vector<std::int32_t> trials{kSeriesSizes.begin(), kSeriesSizes.end()};
    std::optional<std::uint64_t> seed;
    std::optional<std::uint64_t> stream;
    std::string format = "text";
    std::optional<std::string> trace;
    ShareMethod method = ShareMethod::Trials;
};

// Trial counts, comma-separated, each 1 to 2^31 - 1 in decimal digits; an error text, or
// empty when `into` holds them.
std::string parseTrials(const std::string& text, std::vector<std::int32_t>& into) {
    // Collected apart from the result, so a refused list leaves `into` as it was: for "500,0" the
    // 500 is accepted here, the 0 is refused, and the earlier sizes stay.
    std::vector<std::int32_t> counts;
    for (const std::string_view part : splitList(text)) {
        const std::optional<std::uint64_t> n = parseUnsigned64(part);
        // The upper bound is the largest int32_t, which keeps the cast below from overflowing.
        if (!n || *n < 1 || *n > 2147483647u)
            return "not a trial count from 1 to 2147483647: '" + quotedText(part) + "'";
        // Tested before the item is added, so exactly kMaxSeries items pass and the next one is
        // refused.
        if (counts.size() == kMaxSeries) return "at most " + std::to_string(kMaxSeries) + " series in one command";
        counts.push_back(static_cast<std::int32_t>(*n));
    }
    into = std::move(counts);
    return "";
}

// An option's check for one of `names`: the value echoed escaped, as every text the user gave.
std::function<std::string(const std::string&)> oneOf(std::vector<std::string> names) {
    // The returned check owns the names, because it is called during parsing, long after oneOf()
    // has returned. An empty string tells CLI11 that the value is accepted; otherwise the list
    // built on the way ends the message, as in "not in {text,csv,json}".
    return [names = std::move(names)](const std::string& text) -> std::string {
        std::string list;
        for (const std::string& name : names) {
            if (name == text) return "";
            list += (list.empty() ? "" : ",") + name;
        }
        return quotedText(text) + " not in {" + list + "}";
    };
}

ScenarioTexts splitInputs(const std::string& list) {
    const std::vector<std::string_view> parts = splitList(list);
    // The count must match before the loop below indexes parts. The exception passes through run()
    // to main(), which prints the usage and returns 2, unlike a bad field value, which returns 1.
    if (parts.size() != Scenario::kFieldCount) {
        throw CLI::ValidationError("--inputs", "seven comma-separated texts expected, got " +
                                                   std::to_string(parts.size()));
    }
    ScenarioTexts texts;
    for (int i = 0; i < Scenario::kFieldCount; ++i) texts[i] = std::string(parts[i]);
    return texts;
}

// An empty value is refused before the parser sees it: given as "--trace=" the parser
// would take the next argument as the value, and "--trace ''" names no file.
void refuseEmptyValues(const CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // What follows a bare "--" is positional, so it is no longer looked at as options.
        if (arg == "--") return;
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) continue;
        const std::size_t eq = arg.find('=');
        // Without an equals sign eq is npos, and substr() then takes the whole argument as the
        // name.
        const std::string name = arg.substr(0, eq);
        const CLI::Option* option = app.get_option_no_throw(name);
        // Unknown names are left for the parser to report. A flag takes no value, so an empty
        // argument after it is not its own.
        if (option == nullptr || option->get_type_size_max() == 0) continue;
        // Covers both spellings. In "--seed=" the sign is at index 6 and the length is 7, so 6 + 1
        // equals the length and the value is empty. For "--seed" alone the next argument must
        // exist and be empty; a missing one is left to the parser.
        const bool empty = eq != std::string::npos ? eq + 1 == arg.size() : i + 1 < argc && argv[i + 1][0] == '\0';
        if (empty) throw CLI::ValidationError(name, "the value is empty");
    }
}

// In English, the language asked for: its catalogue is what is missing.
std::string catalogueMissing() {
    std::string files;
    for (const std::string& file : catalogueFiles()) files += (files.empty() ? "" : ", ") + file;
    return "airduel-cli: the English catalogue could not be loaded (looked for " + files +
           "); the output stays in Russian.";
}

// The finished series as they come: the text and CSV reports print each at once, and a
// trace gets each series' launches.
class SeriesPrinter : public CalculateObserver {
public:
    // Keeps references only, so the options and outputs must outlive the printer. traceOut is null
    // without a trace and is the same object as out when the trace goes to stdout.
    SeriesPrinter(const Options& opt, CheckedOutput& out, CheckedOutput* traceOut)
        : opt_(opt), out_(out), traceOut_(traceOut) {}

    void starting(const RunReport& report) override {
        // The header must have the same columns as the rows that seriesDone() writes: the launch
        // plan chooses the form here, r.expected chooses it there.
        if (opt_.format == "csv") out_.write(report.launchPlan ? bothCsvHeader() : csvHeader());
    }
    SeriesObserver* seriesStarting(std::size_t index, std::int32_t trials) override {
        if (!traceOut_) return nullptr;
        // Each series gets a new JsonTrace. The pointer returned below points into trace_ and
        // holds only until seriesDone() resets it.
        trace_.emplace(*traceOut_);
        trace_->beginSeries(static_cast<int>(index), trials);
        return &*trace_;
    }
    bool seriesDone(std::size_t index, const SeriesResult& r) override {
        trace_.reset();
        if (opt_.format == "text") {
            std::string lines;
            const auto report6 = reportLines(r.trials, r.tally, decimal_);
            // Stops before the last line, which is held back so that the expectation line can go
            // in front of it. Writing l + 1 on the left avoids the wrap that size() - 1 would have
            // on an empty list.
            for (std::size_t l = 0; l + 1 < report6.size(); ++l) lines += report6[l] + '\n';
            if (r.expected) lines += expectationLine(*r.expected, r.tally, decimal_) + '\n';
            // Once set it stays set: a single series with expected counts is enough for run() to
            // add the note on scores at the end.
            scoresShown_ = scoresShown_ || (r.expected && r.expected->counts);
            lines += report6.back() + '\n';
            out_.write(lines);
            // A series is far shorter than the output's buffer, so without this it would not be
            // seen until later ones filled it or the run ended.
            out_.finish();
        } else if (opt_.format == "csv") {
            out_.write(r.expected ? bothCsvRows(static_cast<int>(index), r.tally, *r.expected)
                                  : csvRows(static_cast<int>(index), r.trials, r.tally));
            out_.finish();
        }
        // Nothing more can reach the reader: stop rather than compute for nobody.
        return out_.ok() && (!traceOut_ || traceOut_->ok());
    }
    bool scoresShown() const { return scoresShown_; }
    const std::string& decimal() const { return decimal_; }

private:
    const Options& opt_;
    CheckedOutput& out_;
    CheckedOutput* traceOut_;
    std::optional<JsonTrace> trace_;
    bool scoresShown_ = false;
    // Read once and handed to run() through decimal(), so the series and the closing lines use the
    // same symbol.
    const std::string decimal_ = localeDecimalSymbol();
};

// --method exact: the expectation of each series from a fresh state, without a draw.
int runExact(const Options& opt, const Scenario& scenario) {
    CheckedOutput out(stdout, translated("в стандартный вывод"));
    const std::string decimal = localeDecimalSymbol();
    // Nothing is drawn, so the seed is a plain 0 with no stream; the JSON report leaves both out
    // for this method.
    CalculateRequest request{scenario, opt.trials, ShareMethod::Exact, 0, std::nullopt};
    RunReport report = calculate(request);
    if (opt.format == "json") {
        out.write(jsonReport(report));
    } else if (opt.format == "csv") {
        // After an error CSV and text print nothing to stdout, while JSON still writes its
        // document with the error in it. The unchecked dereferences of the expectation and the
        // launch plan rely on this test.
        if (!report.error) {
            out.write(exactCsvHeader());
            for (std::size_t i = 0; i < report.series.size(); ++i)
                out.write(exactCsvRows(static_cast<int>(i), *report.series[i].expected));
            out.write(longRunCsvRows(report.longRun));
        }
    } else if (!report.error) {
        std::string text;
        for (const SeriesResult& r : report.series) {
            for (const std::string& line : exactReportLines(*r.expected, decimal)) text += line + '\n';
            text += '\n';
        }
        out.write(text + longRunLine(report.longRun, decimal, report.longRunOpenSequence) + '\n' +
                  launchPlanLine(*report.launchPlan, decimal) + '\n');
    }
    // Must come before ok() is asked: a short report is still wholly in the buffer, and a full
    // disk shows only when it is written out.
    out.finish();
    if (!out.ok()) std::cerr << *out.error() << '\n';
    if (report.error) std::cerr << *report.error << '\n';
    // Either failure alone gives status 1; when both occur, both have been printed above.
    return report.error || !out.ok() ? 1 : 0;
}

int run(const Options& opt, const StudyArgs& study, bool trialsGiven, const CLI::App& app, const SensitivityArgs& sensitivity) {
    // Worked out before the scenario is read, because it decides whether the capacity check
    // applies.
    const bool sensitive = sensitivity.tornadoRequested(app) || sensitivity.sobolRequested(app);
    Scenario scenario;
    try {
        if (opt.config)
            scenario = readScenarioFile(*opt.config, {}, FileKinds::AnyStream).scenario;
        else
            readInto(scenario, opt.inputs ? splitInputs(*opt.inputs) : kInitialTexts);
        if (!study.requested() && !sensitive) checkCapacity(scenario);  // a study refuses point by point
    } catch (const CLI::ValidationError&) {
        // A wrong number of texts in --inputs is a usage error. CLI::ValidationError is also a
        // std::exception, so without this handler ahead of the general one it would return 1 and
        // print no usage.
        throw;
    } catch (const ScenarioRefused& e) {
        std::cerr << errorBoxText(refusalText(e)) << '\n';
        return 1;
    } catch (const FieldError& e) {
        std::cerr << errorBoxText(fieldErrorText(e)) << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << errorBoxText(e.what()) << '\n';
        return 1;
    }

    // Tested before study.requested() because a sensitivity run takes --vary as well. Both
    // commands get an empty list when --trials was not given, so that they can tell the user's
    // sizes from the defaults.
    if (sensitive)
        return runSensitivityCommand(app, sensitivity, study.vary, scenario,
                                     trialsGiven ? opt.trials : std::vector<std::int32_t>{}, opt.seed, opt.format,
                                     study.threads);
    if (study.requested())
        return runStudyCommand(study, scenario, trialsGiven ? opt.trials : std::vector<std::int32_t>{}, opt.seed,
                               opt.format, opt.method);

    // Leaves before a seed is taken from the clock or a trace is opened, neither of which an exact
    // run needs.
    if (opt.method == ShareMethod::Exact) return runExact(opt, scenario);

    // A clock seed is taken just once and kept in the request, so the trace's head names the very
    // seed the trials use.
    const CalculateRequest request{scenario, opt.trials, opt.method, opt.seed ? *opt.seed : clockSeed(), opt.stream};

    // Every write is checked: a full disk or a closed pipe must not pass for a finished run.
    CheckedOutput out(stdout, translated("в стандартный вывод"));
    // traceFileOut writes to the descriptor that traceFile owns. Being declared later, it is
    // destroyed first and never outlives that descriptor.
    std::optional<OutputFile> traceFile;
    std::optional<CheckedOutput> traceFileOut;
    CheckedOutput* traceOut = nullptr;
    if (opt.trace) {
        // Sharing the object, not just the descriptor, keeps trace and report in the order they
        // were written: two buffers on one descriptor could swap them. It also gives them a single
        // error state.
        if (*opt.trace == "-") {
            traceOut = &out;
        } else {
            // Any stream the user names will do: a FIFO to a reader, /dev/null. A file is
            // replaced only once the whole trace is written.
            try {
                // Opened before the calculation, so a path that cannot be written is reported
                // before any trial has run.
                traceFile.emplace(*opt.trace, *opt.trace, FileKinds::AnyStream);
            } catch (const FileError& e) {
                std::cerr << errorBoxText(substitute(translated("Не удалось создать файл трассировки '%1': %2"),
                                                     {quotedText(*opt.trace, std::string::npos), e.reason()}))
                          << '\n';
                return 1;
            }
            traceFileOut.emplace(traceFile->fd(), substitute(translated("в файл трассировки '%1'"),
                                                             {quotedText(*opt.trace, std::string::npos)}));
            traceOut = &*traceFileOut;
        }
        // Written before calculate() starts, so that the head precedes the launches of the first
        // series.
        traceHead(request.seed, request.stream, scenario.values()).writeTo(*traceOut);
    }

    SeriesPrinter printer(opt, out, traceOut);
    // The printer is called back during this call, so text and CSV series are already out when it
    // returns; JSON is written from the report further down.
    RunReport report = calculate(request, &printer);
    std::optional<std::string> error = report.error;
    // A trace cut short must not pass for a complete one: it never replaces the old file.
    if (traceFileOut) {
        // The rest of the buffer has to be out before the file is closed and takes the old one's
        // place. A failure here makes ok() false and leads to discard().
        traceFileOut->finish();
        // Asked while the file is still open, before close() or discard() settles its fate; the
        // answer is needed for the message below.
        const bool replaces = traceFile->replacesOldFile();
        if (traceFileOut->ok()) {
            try {
                traceFile->close();
            } catch (const FileError& e) {
                // Recording the failed close in the output lets the test below treat it just like
                // a failed write.
                traceFileOut->fail(e.error());
            }
        } else {
            traceFile->discard();
        }
        // An error of the calculation takes precedence and is not replaced by that of the trace.
        // The remark that the old file was kept is added only if there was one to replace.
        if (!error && !traceFileOut->ok())
            error = *traceFileOut->error() + (replaces ? std::string(" ") + translated(kOldFileKept) : std::string());
    }
    const std::string& decimal = printer.decimal();
    if (opt.format == "json") {
        // The JSON document must also carry a failure of the trace file, which is why it is built
        // only after that file has been closed or discarded.
        report.error = error;
        out.write(jsonReport(report));
    } else if (opt.format == "text" && opt.method == ShareMethod::Both && out.ok()) {
        // These lines concern the whole run, not one series, so they follow the last series here
        // instead of coming from the printer.
        out.write(longRunLine(report.longRun, decimal, report.longRunOpenSequence) + '\n');
        if (report.launchPlan) out.write(launchPlanLine(*report.launchPlan, decimal) + '\n');
        if (printer.scoresShown()) out.write(scoreNote() + '\n');
    }
    // Sends what is still buffered, the whole JSON document included if it is short; only after
    // this does ok() speak for the entire report.
    out.finish();
    if (!out.ok()) std::cerr << *out.error() << '\n';
    if (error) std::cerr << *error << '\n';
    if (error || !out.ok()) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    airduel::keepStandardDescriptors();
    airduel::installLastResortHandler("airduel-cli");
    // A C program starts in the "C" locale; this switches to the user's own. It has to precede
    // run(), where the decimal symbol is read.
    std::setlocale(LC_ALL, "");
    CLI::App app{"airduel-cli: Monte-Carlo duel of an air-defence battery and an attack aircraft"};
    app.set_version_flag("--version", std::string("airduel-cli ") + kVersion);
    app.footer(R"(The seven inputs, in this order, with their defaults:
  1 aircraftSpeed           200    the aircraft's speed
  2 aircraftLaunchInterval  2      time between the aircraft's launches
  3 aircraftMissileCount    3      the aircraft's missiles (at most 1000)
  4 aircraftMissileRange    1000   the aircraft's missile range
  5 batteryLaunchInterval   10     time between the battery's launches
  6 batteryMissileCount     3      the battery's missiles (at most 1000)
  7 batteryMissileRange     1400   the battery's missile range
Each is a 32-bit whole number: blanks, one sign, decimal digits or hexadecimal ($1F, x1F, 0x1F).
An invalid one is named with its position: aircraftSpeed (1): 'abc' is not a valid integer value.

With --method both each exact share is followed by z: the estimate minus the exact value, in
standard errors; |z| > 3 is unlikely by chance. Where the expected count E is below 1/9, z misleads:
a single occurrence already gives z = (1 - E)/sqrt(E(1 - E/N)), about 1/sqrt(E), above 3.

Exit status: 0 success; 1 an invalid input, a refused scenario, a floating-point fault in a
series, or a file that could not be read or written (series finished before it stay printed);
2 a usage error; 130 a study stopped by Ctrl+C (143 by SIGTERM) after printing the finished points.)");
    Options opt;
    std::string inputs, config, trace;
    std::uint64_t seed = 0;
    auto* inputsOpt = app.add_option("--inputs", inputs, "the seven input texts T1,...,T7 in field order");
    auto* configOpt = app.add_option("--config", config, "read the seven texts from a config.dat-style file");
    inputsOpt->excludes(configOpt);
    // As strict as the other numbers: decimal digits only, no blanks, no empty item, once.
    std::string trialsText;
    // The check does the real work: it fills opt.trials while CLI11 validates, and trialsText is
    // not read afterwards. A repeated --trials is refused by the policy, not merged.
    app.add_option("--trials", trialsText, "sizes of the series, run in order (default 400,800,1000)")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw)
        ->check([&opt](const std::string& text) { return parseTrials(text, opt.trials); });
    // Makes a check that also stores the parsed number. It holds a reference to its target, so
    // seed and stream must live until parsing is over. On bad text the target keeps its value and
    // the message is returned.
    auto unsigned64 = [](std::uint64_t& into) {
        return [&into](const std::string& text) -> std::string {
            const std::optional<std::uint64_t> v = parseUnsigned64(text);
            if (v) into = *v;
            return v ? "" : "not an unsigned 64-bit number: " + quotedText(text);
        };
    };
    std::string seedText, streamText;
    std::uint64_t stream = 0;
    auto* seedOpt = app.add_option("--seed", seedText, "unsigned 64-bit seed (default: from the clock)")
                        ->check(unsigned64(seed));
    auto* streamOpt = app.add_option("--stream", streamText, "draw from pcg64 stream I of the seed (as a study's point I)")
                          ->check(unsigned64(stream));
    app.add_option("--format", opt.format, "text (default), csv or json")->check(oneOf({"text", "csv", "json"}));
    auto* traceOpt = app.add_option("--trace", trace, "write every launch as JSON Lines to FILE, or - for stdout");
    std::string method = methodName(ShareMethod::Trials);
    app.add_option("--method", method,
                   "trials (default): run the trials; exact: the expected shares, computed without a draw; "
                   "both: the trials with the expected shares and each estimate's distance from them")
        ->check(oneOf(methodNames()));
    std::string language = "ru";
    app.add_option("--language", language, "ru (default) or en: the language of the text report and of the messages")
        ->check(oneOf({"ru", "en"}));
    StudyArgs study;
    addStudyOptions(app, study);
    SensitivityArgs sensitivity;
    addSensitivityOptions(app, sensitivity);
    try {
        // Inside the try block, so that an empty value ends like any other usage error, with the
        // usage text and status 2.
        refuseEmptyValues(app, argc, argv);
        app.parse(argc, argv);
        // Done as soon as the option is known, so that later messages come in the chosen language.
        // The dereference relies on the check on --language, which lets only ru and en through. A
        // missing catalogue is only a warning: the run goes on.
        if (!setLanguage(*languageNamed(language))) std::cerr << catalogueMissing() << '\n';
        // An option tests true only if it was on the command line. Copying just then keeps "--seed
        // 0" apart from no seed at all, though the local variable is 0 in both cases.
        if (*inputsOpt) opt.inputs = inputs;
        if (*configOpt) opt.config = config;
        if (*seedOpt) opt.seed = seed;
        if (*traceOpt) opt.trace = trace;
        if (*streamOpt) opt.stream = stream;
        opt.method = chosenMethod(app);
        // Possible only once the method is settled. It is a usage error, because the exact path in
        // run() never opens a trace and would leave the request unanswered without a word.
        if (opt.method == ShareMethod::Exact && opt.trace)
            throw CLI::ValidationError("--trace", "--method exact fires no launch to trace");
        checkSensitivityUsage(app, sensitivity, study.vary);
        // A sensitivity run gives --vary a use of its own, checked just above, so the study's
        // rules are applied only when neither of its two modes was asked for.
        if (!sensitivity.tornadoRequested(app) && !sensitivity.sobolRequested(app)) checkStudyUsage(app, study);
        // The count is taken from the parser because opt.trials is never empty: it holds the
        // default sizes when the user gave none.
        return run(opt, study, app.count("--trials") > 0, app, sensitivity);
    } catch (const CLI::Success& e) {  // --help, --version
        // Checked as a report is: help cut short by a full disk must not pass for printed.
        std::ostringstream text;
        // CLI::Success derives from CLI::ParseError, so its handler must stand first; otherwise
        // --help would print the usage and return 2. The text is collected in a string, since
        // writing straight to std::cout would bypass CheckedOutput.
        const int status = app.exit(e, text, std::cerr);
        CheckedOutput out(stdout, translated("в стандартный вывод"));
        out.write(text.str());
        // finish() also returns false if the write() before it failed, so this one test covers
        // both.
        if (out.finish()) return status;
        std::cerr << *out.error() << '\n';
        return 1;
    } catch (const CLI::ParseError& e) {
        // Reached by the parser's own errors, by the checks made after parsing and by the wrong
        // count of --inputs that run() passes on. Everything goes to stderr, so a reader of stdout
        // never takes the usage for a report.
        std::cerr << e.what() << "\n"
                  << "usage: airduel-cli [--inputs T1,...,T7 | --config FILE] [--trials N[,N...]]\n"
                  << "                   [--seed S] [--stream I] [--format text|csv|json] [--trace FILE|-]\n"
                  << "                   [--method " << methodList("|") << "] [--language ru|en]\n"
                  << "       airduel-cli [--inputs T1,...,T7 | --config FILE] --vary FIELD=FROM:TO[:STEP]\n"
                  << "                   [--vary FIELD2=...] [--trials N] [--seed S] [--format text|csv|json]\n"
                  << "                   [--shard K/M] [--threads T] [--method " << methodList("|") << "]\n"
                  << "                   [--goal MEASURE>=P|MEASURE<=P] [--language ru|en]\n"
                  << "       airduel-cli [--inputs T1,...,T7 | --config FILE] --method exact\n"
                  << "                   (--tornado [R] | --tornado-step S) [--measure NAME] [--trials N]\n"
                  << "                   [--threads T] [--format text|csv|json] [--language ru|en]\n"
                  << "       airduel-cli [--inputs T1,...,T7 | --config FILE] --method exact --sobol N\n"
                  << "                   --vary FIELD=FROM:TO [--vary ...] [--measure NAME] [--bootstrap B]\n"
                  << "                   [--seed S] [--trials N] [--threads T] [--format text|csv|json]\n"
                  << "                   [--language ru|en]\n";
        return 2;
    }
}
