// SPDX-License-Identifier: GPL-3.0-or-later
// airduel.run and airduel.exact: the batch program's run of trial series and its exact
// expectation, on the same core and with the same report. A result is the batch program's
// RunReport; its attributes are read from that report's JSON document (jsonReport), so
// their names and values are the batch program's to the bit.

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "bindings.h"
#include "cli/jsonreport.h"
#include "command/calculate.h"
#include "errors.h"
#include "interrupt.h"
#include "measures/methods.h"
#include "measures/outcomes.h"
#include "report/seriessizes.h"
#include "sim/floaterror.h"
#include "sim/random.h"
#include "wholenumber.h"

namespace airduel::python {

namespace py = pybind11;

namespace {

// A copy of a member of a document, so that changing what an attribute returned changes
// nothing in the result.
py::object copied(const py::dict& d, const char* name) {
    // A member the document lacks reads as None instead of raising KeyError. The copy is deep
    // because members can nest: a shallow one would still share the inner dictionaries and lists.
    return d.contains(name) ? py::module_::import("copy").attr("deepcopy")(d[name]) : py::none();
}

// A run's report; its JSON document is made and parsed once, when an attribute first needs it.
struct RunResult {
    // The report must not change once either cache below is filled, as nothing makes them again.
    // They are mutable because const getters fill them.
    RunReport report;
    mutable std::optional<py::str> json;
    mutable std::optional<py::dict> doc;

    const py::str& text() const {
        if (!json) json = py::str(jsonReport(report));
        return *json;
    }
    // Parsed from text(), so the attributes and the json property come from one and the same
    // string. The reference is to the cache itself: whatever reaches a script or gets altered has
    // to be copied first.
    const py::dict& document() const {
        if (!doc) doc = py::module_::import("json").attr("loads")(text()).cast<py::dict>();
        return *doc;
    }
    py::object member(const char* name) const { return copied(document(), name); }
};

// One series of a result: its member of the document's "series", with the trials counted in
// no outcome beside the four counts.
struct Series {
    // seriesList fills this with a copy of its own, so a Series stays usable after its result is
    // gone.
    py::dict d;
    py::object member(const char* name) const { return copied(d, name); }
};

// Walks the document's series and the report's in step, pairing them by index, so both must be in
// the same order. Each call builds a new list with new Series objects; reading result.series twice
// gives equal but separate ones.
py::list seriesList(const RunResult& r) {
    py::list list;
    std::size_t i = 0;
    for (py::handle s : r.document()["series"]) {
        // Copied before the extra count goes in; otherwise "none" would also turn up in the cached
        // document, and so in the result's as_dict(), which would then differ from its json.
        py::dict d = py::module_::import("copy").attr("deepcopy")(s).cast<py::dict>();
        // A series without counts, as with method 'exact', gets no "none" entry. The bound on i
        // keeps the lookup inside the report's own list.
        if (d.contains("counts") && i < r.report.series.size()) {
            const SeriesResult& series = r.report.series[i];
            // The last entry of countedOrder is the number of trials outside the four outcomes: if
            // these hold 398 of 400 trials, it is 2.
            d["counts"][outcomeText(Outcome::None).id] = countedOrder(series.tally, series.trials).back();
        }
        list.append(py::cast(Series{std::move(d)}));
        ++i;
    }
    return list;
}

// Runs the command with the interpreter's lock released; Ctrl+C stops it and raises.
py::object calculateCall(const CalculateRequest& request) {
    // Made while the interpreter's lock is still held, as its constructor needs, and declared
    // outside the try block so that it is still there to raise the interrupt after the work.
    InterruptibleCall call;
    RunReport report;
    try {
        // The lock is released for this block only. Leaving it, normally or by an exception, takes
        // the lock back before the catch or the code below touches Python. Nothing inside the
        // block may use a Python object.
        const py::gil_scoped_release release;
        report = calculate(request, nullptr, call.token());
    } catch (const ScenarioRefused& e) {  // before any series, as the batch program refuses it
        raiseRefused(e);
    }
    // Checked before the fault, so a stopped run always ends in the interrupt's exception and its
    // partial report is dropped.
    if (report.stopped) call.raiseInterrupt();
    if (report.fault) {
        // The text, the index and the method are read out first because the next step moves the
        // report into the result.
        const std::string fault = *report.fault;
        const std::size_t series = report.faultSeries;
        const bool exact = report.method == ShareMethod::Exact;
        py::object result = py::cast(RunResult{std::move(report), std::nullopt, std::nullopt});
        // With 'exact' the finished list is empty whatever the report holds; otherwise it comes
        // from the result's own series property, which runs seriesList.
        raiseSeriesFault(fault, series, exact ? py::object(py::list()) : py::object(result.attr("series")), result);
    }
    return py::cast(RunResult{std::move(report), std::nullopt, std::nullopt});
}

py::object exactCall(const Scenario& s, py::handle trials) {
    // The exact method draws nothing, so the seed of 0 and the absent stream are only fillers.
    return calculateCall(CalculateRequest{s, seriesSizes(trials), ShareMethod::Exact, 0, std::nullopt});
}

py::object runCall(const Scenario& s, py::handle trials, py::handle seedArg, py::handle streamArg, py::handle methodArg) {
    // All four arguments are read before any work starts, in this order, so with several bad ones
    // the first decides the error. Seed and stream are read even for 'exact', which then drops
    // them.
    const ShareMethod method = methodOf(textArgument(methodArg, "method"));
    const std::vector<std::int32_t> sizes = seriesSizes(trials);
    const std::optional<std::uint64_t> seed = unsignedArgument(seedArg, "seed");
    const std::optional<std::uint64_t> stream = unsignedArgument(streamArg, "stream");
    if (method == ShareMethod::Exact) return calculateCall(CalculateRequest{s, sizes, method, 0, std::nullopt});
    // Tests whether a seed was given, not its value: seed=0 runs with seed 0, and only a missing
    // one takes the clock's.
    return calculateCall(CalculateRequest{s, sizes, method, seed ? *seed : clockSeed(), stream});
}

const char* methodText(ShareMethod m) { return methodName(m); }

}  // namespace

// A single count gives a list of one, so 400 becomes {400}. An iterable is taken item by item with
// order and repeats kept: (400, 400) makes two series.
std::vector<std::int32_t> seriesSizes(py::handle trials) {
    std::vector<std::int32_t> sizes;
    auto add = [&sizes](py::handle n) {
        // The upper bound is the largest std::int32_t, so the narrowing cast below cannot
        // overflow: 2147483647 passes, while 0 and 2147483648 raise.
        const std::optional<long long> v = wholeIn(n, 1, 2147483647);
        if (!v) raiseValueError("trials: not a trial count from 1 to 2147483647: " + shownValue(n));
        // Tested before the append, so exactly kMaxSeries counts fit and the next one raises. This
        // also ends the loop over a generator that never runs out.
        if (sizes.size() == kMaxSeries)
            raiseValueError("trials: at most " + std::to_string(kMaxSeries) + " series in one command");
        sizes.push_back(static_cast<std::int32_t>(*v));
    };
    // A bool goes to add() to be judged as one count, rather than falling through to the message
    // about sequences.
    if (PyBool_Check(trials.ptr()) || indexValue(trials)) {
        add(trials);
    } else {
        // A string is iterable too: without this test "400" would be taken apart into "4", "0" and
        // "0".
        if (PyUnicode_Check(trials.ptr()) || !py::isinstance<py::iterable>(trials))
            raiseValueError("trials: a count or a sequence of counts expected");
        for (py::handle n : trials) add(n);
        if (sizes.empty()) raiseValueError("trials: no series");
    }
    return sizes;
}

// Neither class gets a constructor here, so scripts receive these objects only from a call or from
// a SeriesFault. Both must be registered before the first call, since py::cast looks the type up
// when it runs.
void bindRun(py::module_& m) {
    py::class_<Series>(m, "Series", R"(One trial series of a result, as the batch program's JSON has it.

Dictionaries are keyed by the outcomes' names: batteryDestroyedOnly, aircraftDestroyedOnly,
bothDestroyed, bothIntact, and none (the trials counted in none of them) in counts and exact values.
Each attribute returns a copy of its own.)")
        .def_property_readonly("trials", [](const Series& s) { return s.member("trials"); }, "The series' size.")
        .def_property_readonly("counts", [](const Series& s) { return s.member("counts"); },
                               "Trials per outcome and none, those counted in no outcome (None with method 'exact').")
        .def_property_readonly("percent", [](const Series& s) { return s.member("percent"); },
                               "Share per outcome in percent, as the chart receives it.")
        .def_property_readonly("ci95", [](const Series& s) { return s.member("ci95"); },
                               "The 95 % Wilson interval per outcome, [low, high] in percent.")
        .def_property_readonly("expected", [](const Series& s) { return s.member("expected"); },
                               "Exact expected counts and percent ({'counts': ..., 'percent': ...}); None where the "
                               "series can end in a fault.")
        .def_property_readonly("fault_probability", [](const Series& s) { return s.member("faultProbability"); },
                               "The probability that a fault has ended the run by the end of this series.")
        .def_property_readonly("z", [](const Series& s) { return s.member("z"); },
                               "With method 'both': each estimate's distance from the exact share in standard errors. "
                               "Where the expected count E is below 1/9 it misleads: one occurrence gives about "
                               "1/sqrt(E), above 3.")
        .def("as_dict", [](const Series& s) { return py::module_::import("copy").attr("deepcopy")(s.d); },
             "The series' JSON member (counts with none beside the four).")
        .def("__repr__", [](const Series& s) { return "Series(" + py::repr(s.d).cast<std::string>() + ")"; });

    // method, inputs and scenario come straight from the C++ report; json makes the text without
    // parsing it; the other attributes need the parsed document, so the first of them read pays
    // for both steps.
    py::class_<RunResult>(m, "RunResult", R"(The result of run() or exact(): the batch program's report.

Attribute names are the JSON's in Python's spelling (faultProbability is fault_probability);
`json` is the document airduel-cli --format json writes for the same run.)")
        .def_property_readonly("method", [](const RunResult& r) { return methodText(r.report.method); })
        .def_property_readonly("seed", [](const RunResult& r) { return r.member("seed"); },
                               "The seed the trials drew from (None with method 'exact').")
        .def_property_readonly("stream", [](const RunResult& r) { return r.member("stream"); })
        .def_property_readonly("inputs", [](const RunResult& r) { return py::list(py::cast(r.report.inputs)); })
        .def_property_readonly("scenario",
                               [](const RunResult& r) {
                                   // Rebuilt from the inputs by field index on each access, so
                                   // changing the returned scenario leaves the result as it was.
                                   // The inputs must hold at least kFieldCount values in field
                                   // order.
                                   Scenario s;
                                   for (int i = 0; i < Scenario::kFieldCount; ++i)
                                       s.field(i) = r.report.inputs[static_cast<std::size_t>(i)];
                                   return s;
                               })
        .def_property_readonly("series", &seriesList, "The finished series in run order.")
        .def_property_readonly("long_run", [](const RunResult& r) { return r.member("longRun"); },
                               "The shares a very long run settles on ({'percent': ...}); None where unknown.")
        .def_property_readonly("launch_plan", [](const RunResult& r) { return r.member("launchPlan"); },
                               "Each side's launches in a trial: time, killProbability, firstHitProbability.")
        .def_property_readonly("error", [](const RunResult& r) { return r.member("error"); },
                               "The fault that ended the run early (only in SeriesFault.result).")
        .def_property_readonly("json", [](const RunResult& r) { return r.text(); },
                               "The batch program's JSON document of this run.")
        .def("as_dict", [](const RunResult& r) { return py::module_::import("copy").attr("deepcopy")(r.document()); },
             "The JSON document as Python objects.");

    // The default is a tuple because one object serves every call, and a tuple cannot be altered
    // between them.
    m.def("exact", &exactCall, py::arg("scenario"), py::arg("trials") = py::make_tuple(400, 800, 1000),
          R"(The exact expectation of each series, computed without a draw, from a fresh state:
airduel-cli --method exact. Per series the expected counts and shares (None where the series
can end in a fault) and fault_probability; long_run and launch_plan. Raises ScenarioRefused
or SeriesFault as the batch program reports them; Ctrl+C raises KeyboardInterrupt.)");
    // Defaults are evaluated once, when the module is bound. None therefore stands for "not
    // given", and the clock is read in runCall, anew for each call.
    m.def("run", &runCall, py::arg("scenario"), py::arg("trials") = py::make_tuple(400, 800, 1000),
          py::arg("seed") = py::none(), py::arg("stream") = py::none(), py::arg("method") = "trials",
          R"(Runs the trial series in order on one fresh engagement state, drawing from pcg64 with
`seed` (default: from the clock; see result.seed) and, if given, `stream`: the same
counts as airduel-cli --seed S [--stream I] --trials N,... for the same inputs.
method: 'trials', 'exact' (as exact()) or 'both' (the trials with the exact shares and
each estimate's z). Raises ScenarioRefused before any series, SeriesFault where a series
ends in a floating-point fault; Ctrl+C raises KeyboardInterrupt.)");
}

}  // namespace airduel::python
