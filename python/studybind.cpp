// SPDX-License-Identifier: GPL-3.0-or-later
// airduel.study and airduel.goal_seek: the batch program's parameter study (--vary) and its
// goal (--goal) on the same runner, each point's figures as columns: NumPy arrays, which
// the package turns into a pandas DataFrame where pandas is installed.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bindings.h"
#include "cli/studyoutput.h"
#include "errors.h"
#include "interrupt.h"
#include "measures/goal.h"
#include "measures/measures.h"
#include "measures/methods.h"
#include "report/expectedtext.h"
#include "report/percent.h"
#include "report/studytable.h"
#include "scenariotext/fieldnames.h"
#include "sim/random.h"
#include "study/study.h"
#include "study/studyrun.h"
#include "wholenumber.h"
#include "command/goalseek.h"
#include "command/study.h"

namespace airduel::python {

namespace py = pybind11;

namespace {

// NaN stands for a figure that a point does not have: its run failed, or the method does not
// produce it.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// This function stands outside the unnamed namespaces, so other binding files can call it. The
// names in the message come from the method list, so they follow that list when it changes.
ShareMethod methodOf(const std::string& name) {
    if (const auto method = methodNamed(name)) return *method;
    raiseValueError("method: " + methodList(", ", " or ", "'") + " expected, got '" + name + "'");
}

namespace {

// A wrong type and a number out of range are both a ValueError here, where assigning to a
// Scenario's field tells them apart.
std::int32_t wholeValue(py::handle v, const char* field) {
    const auto n = wholeIn(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!n) raiseValueError(std::string(field) + ": " + shownValue(v) + " is not a 32-bit whole number");
    return static_cast<std::int32_t>(*n);
}

// {field: values}: values an iterable of whole numbers, or a text in --vary's syntax
// ("1:1000", "1:1000:10", "5,10,20"). Fields by the batch program's names (or 1-7).
std::vector<VariedInput> variedInputs(py::handle vary) {
    if (!py::isinstance<py::dict>(vary)) raiseValueError("vary: a dict {field: values} expected");
    std::vector<VariedInput> inputs;
    for (auto [key, values] : vary.cast<py::dict>()) {
        if (!py::isinstance<py::str>(key)) raiseValueError("vary: field names are texts: " + shownValue(key));
        const std::string name = textArgument(key, "vary");
        if (py::isinstance<py::str>(values)) {
            // A text is joined to its field as on the command line, "aircraftSpeed=1:1000:10", and
            // read by the command's own parser. A StudyError from it is caught in makeStudy.
            inputs.push_back(parseVary(name + "=" + textArgument(values, "vary")));
            continue;
        }
        const std::optional<int> field = fieldIndex(name);
        if (!field)
            raiseValueError("vary: '" + name + "' is not an input (" + fieldNameList() + ")");
        VariedInput v{*field, {}};
        // The hint is the length where the object has one, its own estimate where it offers that,
        // and otherwise 0. A negative result means that asking raised an exception, which is
        // passed on.
        const Py_ssize_t hint = PyObject_LengthHint(values.ptr(), 0);
        if (hint < 0) throw py::error_already_set();
        // A list or range that is too long is refused before a single value is converted. The hint
        // also sizes the reservation, but the number of values comes from the loop.
        if (static_cast<std::size_t>(hint) > kMaxStudyPoints)
            raiseValueError("vary: more than " + std::to_string(kMaxStudyPoints) + " points (" + std::to_string(hint) + ")");
        v.values.reserve(static_cast<std::size_t>(hint));
        for (py::handle value : py::iter(values)) v.values.push_back(wholeValue(value, kFieldNames[static_cast<std::size_t>(*field)]));
        inputs.push_back(std::move(v));
    }
    return inputs;
}

// Everything a caller can get wrong is settled here, before a thread is started. The base scenario
// is copied into the study, so changing the Python object during the run has no effect on it.
Study makeStudy(const Scenario& base, py::handle vary, py::handle trials, py::handle seedArg, ShareMethod method) {
    const std::optional<std::uint64_t> seed = unsignedArgument(seedArg, "seed");
    Study study;
    study.base = base;
    study.method = method;
    try {
        study.vary = variedInputs(vary);
        if (!trials.is_none()) {
            const std::vector<std::int32_t> sizes = seriesSizes(trials);
            if (sizes.size() != 1) raiseValueError("trials: takes one number in a study");
            study.trials = sizes.front();
        }
        // A given seed wins. Without one, the exact method gets 0, since it draws nothing at
        // random and studyInfo leaves its seed out; the other methods take one from the clock.
        study.seed = seed ? *seed : method == ShareMethod::Exact ? 0 : clockSeed();
        // The check comes last because it judges the study as a whole, with the inputs, trials,
        // method and seed filled in.
        validate(study);
    } catch (const StudyError& e) {
        raiseValueError(std::string("vary: ") + e.what());
    }
    return study;
}

// Runs every point, the interpreter's lock released; Ctrl+C stops the workers and raises.
// Points are gathered as they finish rather than into a slot per point made up front, which
// for a million points would hold up the start (and a stop asked for meanwhile).
Control studyControl(std::optional<int> threads, const InterruptibleCall& call) {
    Control control;
    control.threads = threads.value_or(0);
    control.stop = call.token();
    return control;
}

// The run and its stop token share the lifetime of `call`, so that object is made first and
// outlives the workers' use of it.
std::vector<PointResult> runAll(const Study& study, std::optional<int> threads) {
    InterruptibleCall call;
    const Control control = studyControl(threads, call);
    std::vector<PointResult> points;
    StudyCallbacks callbacks;
    // This is called while the interpreter's lock is released, so it may handle C++ data only. It
    // has no lock of its own and relies on the runner delivering one point at a time.
    callbacks.point = [&points](const PointResult& p) { points.push_back(p); };
    StudyRun run;
    {
        // The inner block ends the release before the lines below, where raising the interrupt
        // needs the interpreter's lock again.
        const py::gil_scoped_release release;
        run = studyCommand(StudyRequest{study}, control, callbacks);
    }
    // A stopped run raises instead of returning the points gathered so far, so a caller never
    // takes part of a study for the whole.
    if (!run.complete()) call.raiseInterrupt();
    return points;
}

template <class T>
struct Column {
    py::array_t<T> array;
    // Taken from `array`, so it must be declared after it. The loops in `columns` write through
    // this pointer.
    T* data;
    explicit Column(std::size_t n) : array(static_cast<py::ssize_t>(n)), data(array.mutable_data()) {}
};

// The points as named columns: index, the varied inputs, then per measure its share in
// percent under its own name (the trials' estimate, or with method 'exact' the exact
// share), and beside it, named as the batch program's CSV names them: Count, Low, High
// (trials), Expected, ExpectedPercent (exact), Z (both); faultProbability; goal; error.
py::dict columns(const Study& study, const std::vector<PointResult>& points, const std::vector<bool>* goal) {
    // Each column has a row for each gathered point, and row i means points[i] in all of them.
    // `goal` is null for a plain study.
    const std::size_t n = points.size();
    py::dict out;
    Column<std::int64_t> index(n);
    for (std::size_t i = 0; i < n; ++i) index.data[i] = static_cast<std::int64_t>(points[i].index);
    out["index"] = index.array;
    for (std::size_t k = 0; k < study.vary.size(); ++k) {
        Column<std::int32_t> values(n);
        // The values are looked up by the point's own index and not by the row, so a row shows the
        // right inputs in whatever order the points were gathered.
        for (std::size_t i = 0; i < n; ++i) values.data[i] = study.pointValues(points[i].index)[k];
        out[kFieldNames[static_cast<std::size_t>(study.vary[k].field)]] = values.array;
    }
    // Method "both" makes both flags true; "trials" and "exact" make just their own true. The
    // flags decide below which columns exist.
    const bool trials = study.method != ShareMethod::Exact, exact = study.method != ShareMethod::Trials;
    // The shares go into the dict at once and the detail columns wait here, which puts the shares
    // side by side in the table. Each entry keeps its array alive after the Column that made it is
    // gone.
    std::vector<std::pair<std::string, py::array>> later;  // after the nine shares
    for (Measure m : kOutputOrder) {
        const std::string id = measureText(m).id;
        Column<double> share(n), low(n), high(n), expected(n), expectedShare(n), z(n);
        Column<std::int32_t> count(n);
        for (std::size_t i = 0; i < n; ++i) {
            const PointResult& p = points[i];
            // The counts can be missing at two levels: no exact result at all, or a result that
            // has no counts. Both end as an empty value here.
            const std::optional<ExpectedCounts> counts = p.expected ? p.expected->counts : std::nullopt;
            // The tally is read only if trials were run and the point did not fail. Otherwise the
            // count is a filler 0, as an integer column cannot hold NaN; the NaN limits and the
            // error text show that it is not a result.
            const bool drawn = trials && !p.failed;
            const auto c = drawn ? static_cast<std::int32_t>(measureCount(m, p.tally, study.trials)) : 0;
            count.data[i] = c;
            const Interval w = drawn ? wilson95(c, study.trials) : Interval{kMissing, kMissing};
            low.data[i] = w.low;
            high.data[i] = w.high;
            const long double e = counts ? measureExpected(m, *counts) : 0;
            expected.data[i] = counts ? static_cast<double>(e) : kMissing;
            expectedShare.data[i] = counts ? static_cast<double>(expectedPercent(e, study.trials)) : kMissing;
            // The score compares the count with the expected number, so it needs both. It can
            // still be empty, and is then NaN like the other gaps.
            const auto score = counts && drawn ? standardScore(c, study.trials, e) : std::nullopt;
            z.data[i] = score ? *score : kMissing;
            // Where trials were run, the share is their estimate: 250 of 1000 gives 25. With
            // "both", the exact share is found under ExpectedPercent instead. This line reads
            // expectedShare, so it has to follow the line that sets it.
            share.data[i] = trials ? (drawn ? percentValue(c, study.trials) : kMissing) : expectedShare.data[i];
        }
        out[id.c_str()] = share.array;
        if (trials) {
            later.emplace_back(id + "Count", count.array);
            later.emplace_back(id + "Low", low.array);
            later.emplace_back(id + "High", high.array);
        }
        if (exact) {
            later.emplace_back(id + "Expected", expected.array);
            later.emplace_back(id + "ExpectedPercent", expectedShare.array);
        }
        if (study.method == ShareMethod::Both) later.emplace_back(id + "Z", z.array);
    }
    for (auto& [name, array] : later) out[name.c_str()] = array;
    // The fault probability belongs to the point and not to a measure, so it is one column. It is
    // given wherever there is an exact result, even one without counts.
    if (exact) {
        Column<double> fault(n);
        for (std::size_t i = 0; i < n; ++i)
            fault.data[i] = points[i].expected ? static_cast<double>(points[i].expected->faultProbability) : kMissing;
        out["faultProbability"] = fault.array;
    }
    if (goal) {
        Column<bool> met(n);
        // The flags are matched to the points by position, so the two vectors must have the same
        // order and length.
        for (std::size_t i = 0; i < n; ++i) met.data[i] = (*goal)[i];
        out["goal"] = met.array;
    }
    py::list errors;
    // Each row gets an entry, None for a point that succeeded, so the list stays in step with the
    // arrays.
    for (const PointResult& p : points) errors.append(p.failed ? py::object(py::str(pointError(p))) : py::none());
    out["error"] = errors;
    return out;
}

py::dict studyInfo(const Study& study) {
    py::dict info;
    info["method"] = methodName(study.method);
    info["inputs"] = py::list(py::cast(study.base.values()));
    info["trials"] = study.trials;
    // The seed is reported only where it influenced the figures; with the exact method there is no
    // such key.
    if (study.method != ShareMethod::Exact) info["seed"] = study.seed;
    py::list vary;
    for (const VariedInput& v : study.vary) vary.append(kFieldNames[static_cast<std::size_t>(v.field)]);
    info["vary"] = vary;
    return info;
}

py::tuple studyCall(const Scenario& base, py::handle vary, py::handle method, py::handle trials, py::handle seed,
                    py::handle threads) {
    const Study study = makeStudy(base, vary, trials, seed, methodOf(textArgument(method, "method")));
    const std::vector<PointResult> points = runAll(study, threadsArgument(threads));
    return py::make_tuple(columns(study, points, nullptr), studyInfo(study));
}

// The steps are those of studyCall, but the points come from the search's answer rather than from
// runAll, together with a flag for each point and a summary. The result therefore has a third
// element.
py::tuple goalCall(const Scenario& base, py::handle vary, py::handle goalArg, py::handle method, py::handle trials,
                   py::handle seed, py::handle threadsArg) {
    const std::string goalText = textArgument(goalArg, "goal");
    Goal goal;
    try {
        goal = parseGoal(goalText);
    } catch (const std::invalid_argument& e) {
        raiseValueError(std::string("goal: ") + e.what());
    }
    const ShareMethod m = methodOf(textArgument(method, "method"));
    // Refused before the study is built, so a goal with trials alone costs no calculation.
    if (m == ShareMethod::Trials) raiseValueError("goal: needs method 'exact' or 'both'");
    const Study study = makeStudy(base, vary, trials, seed, m);
    const std::optional<int> threads = threadsArgument(threadsArg);
    InterruptibleCall call;
    const Control control = studyControl(threads, call);
    GoalAnswer answer;
    {
        // As in runAll, the lock is back before the answer is examined and an interrupt can be
        // raised.
        const py::gil_scoped_release release;
        answer = seekGoal(GoalRequest{study, goal}, control);
    }
    if (!answer.complete()) call.raiseInterrupt();
    return py::make_tuple(columns(study, answer.points, &answer.met), studyInfo(study),
                          goalSummaryJson(study, goal, answer.summary));
}

}  // namespace

// Here the scenario is typed as a Scenario, so pybind11 itself turns away a plain list, unlike the
// tornado and Sobol functions. The other arguments arrive as raw objects and are checked by the
// calls above.
void bindStudy(py::module_& m) {
    m.def("_study", &studyCall, py::arg("scenario"), py::arg("vary"), py::arg("method"), py::arg("trials"),
          py::arg("seed"), py::arg("threads"));
    m.def("_goal_seek", &goalCall, py::arg("scenario"), py::arg("vary"), py::arg("goal"), py::arg("method"),
          py::arg("trials"), py::arg("seed"), py::arg("threads"));
    // The names of the tables a study's columns and method= come from, in their order.
    py::tuple measures(kOutputOrder.size());
    // The names are read from the table that orders the columns, so the published tuple and a
    // study's share columns cannot drift apart. The slots are filled before the tuple is
    // published.
    for (std::size_t i = 0; i < kOutputOrder.size(); ++i) measures[i] = measureText(kOutputOrder[i]).id;
    m.attr("MEASURES") = measures;
    py::tuple methods(kMethodTable.size());
    for (std::size_t i = 0; i < kMethodTable.size(); ++i) methods[i] = kMethodTable[i].name;
    m.attr("METHODS") = methods;
}

}  // namespace airduel::python
