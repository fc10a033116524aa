// SPDX-License-Identifier: GPL-3.0-or-later
// airduel.tornado and airduel.sobol: the batch program's --tornado and --sobol on the same
// core, a row per input as columns named as its CSV names them (NumPy arrays, which the
// package turns into a pandas DataFrame), the rest of its JSON document beside them.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command/sensitivity.h"
#include "bindings.h"
#include "errors.h"
#include "exact/exactstopped.h"
#include "interrupt.h"
#include "measures/measures.h"
#include "measures/methods.h"
#include "report/errortext.h"
#include "scenariotext/fieldnames.h"
#include "sensitivity/sensitivitytext.h"
#include "sensitivity/sobol.h"
#include "sensitivity/tornado.h"
#include "sim/random.h"
#include "wholenumber.h"

namespace airduel::python {

namespace py = pybind11;

namespace {

// A column of doubles has no room for None, so NaN marks a value that does not exist; pandas reads
// it as missing.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// A NumPy array with a direct pointer to its elements, so that the filling loops avoid a checked
// access per element. The elements start uninitialised, so each row has to be written before the
// array is handed out.
template <class T>
struct Column {
    py::array_t<T> array;
    // This is initialised from `array` and must stay declared after it, since members are
    // initialised in the order of declaration. Copying the array object shares the same buffer, so
    // the pointer remains good.
    T* data;
    explicit Column(std::size_t n) : array(static_cast<py::ssize_t>(n)), data(array.mutable_data()) {}
};

// This form is for array cells and orNone is for dict entries. Both keep a share of 0, which is an
// answer, apart from a share that does not exist.
double orMissing(const std::optional<double>& v) { return v ? *v : kMissing; }
py::object orNone(const std::optional<double>& v) { return v ? py::object(py::float_(*v)) : py::none(); }

Measure measureOf(const std::string& name) {
    if (const auto m = measureNamed(name)) return *m;
    raiseValueError("measure: '" + name +
                    "' is not a measure (aircraftDestroyed, batteryDestroyed, aircraftSurvives, batterySurvives, "
                    "batteryDestroyedOnly, aircraftDestroyedOnly, bothDestroyed, bothIntact, none)");
}

// A whole number from `low` to `high` (True and 2.0 are not one), or ValueError saying `what`.
long long wholeArgument(py::handle v, long long low, long long high, const std::string& what) {
    // Wrong kind and wrong range get the same ValueError here, since the text in `what` covers
    // both. For samples=1 it reads "samples: a number of base samples from 2 to ... expected, got
    // 1".
    const std::optional<long long> n = wholeIn(v, low, high);
    if (!n) raiseValueError(what + " expected, got " + shownValue(v));
    return *n;
}

// The argument goes through the reader for a series of sizes and must then come down to one
// number; None takes the studies' default.
std::int32_t pointTrials(py::handle trials) {
    if (trials.is_none()) return kDefaultStudyTrials;
    const std::vector<std::int32_t> sizes = seriesSizes(trials);
    if (sizes.size() != 1) raiseValueError("trials: takes one number here");
    return sizes.front();
}

// The stop token belongs to `call`, which ties the workers to an interrupt from the keyboard. The
// call object therefore has to live until the run is over. A thread count of 0 stands for none
// given.
Control commandControl(std::optional<int> threads, const InterruptibleCall& call) {
    Control control;
    control.threads = threads.value_or(0);
    control.stop = call.token();
    return control;
}

// The seven inputs from a Scenario, or from seven whole numbers in field order.
Scenario baseScenario(py::handle scenario) {
    // A Scenario's fields are already 32-bit numbers, so it is taken as it is; the checks below
    // are for plain sequences.
    if (py::isinstance<Scenario>(scenario)) return scenario.cast<Scenario>();
    // A text is refused by name because it is iterable too, and its characters would be counted as
    // inputs.
    if (PyUnicode_Check(scenario.ptr()) || !py::isinstance<py::iterable>(scenario))
        raiseValueError("scenario: a Scenario or seven inputs expected");
    // Building a list drains any iterable, a generator included, so the length can be checked
    // before a value is read.
    const py::list values(py::reinterpret_borrow<py::object>(scenario));
    if (values.size() != Scenario::kFieldCount)
        raiseValueError("scenario: seven inputs expected, got " + std::to_string(values.size()));
    Scenario s;
    for (int i = 0; i < Scenario::kFieldCount; ++i)
        s.field(i) = static_cast<std::int32_t>(wholeArgument(values[static_cast<std::size_t>(i)], std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max(),
                                                       std::string(kFieldNames[static_cast<std::size_t>(i)]) +
                                                           ": a 32-bit whole number"));
    return s;
}

// Both analyses work on exact shares, so the method is fixed here rather than passed in.
py::dict headInfo(Measure measure, std::int32_t trials, const Scenario& base) {
    py::dict info;
    info["method"] = methodName(ShareMethod::Exact);
    info["measure"] = measureText(measure).id;
    info["trials"] = trials;
    info["inputs"] = py::list(py::cast(base.values()));
    return info;
}

// A share, or None with the reason beside it, as the JSON document has it.
py::dict shareInfo(const Evaluation& e) {
    // The key "percent" is there in either case, while "error" appears only when there is no
    // share, so its presence tells the two apart.
    py::dict d;
    d["percent"] = orNone(e.percent);
    if (!e.percent) d["error"] = whyNoShare(e, ".");
    return d;
}

// The arguments are converted while the interpreter's lock is held, the calculation runs without
// it, and the arrays are built after it is taken back. Code moved into the middle part must not
// touch Python objects.
py::tuple tornadoCall(py::handle scenario, py::handle percent, py::handle step, py::handle measure, py::handle trials,
                      py::handle threadsArg) {
    TornadoSettings settings;
    settings.base = baseScenario(scenario);
    settings.measure = measureOf(textArgument(measure, "measure"));
    settings.trials = pointTrials(trials);
    // Percent and step exclude each other. With neither given, the settings keep their own default
    // change.
    if (!step.is_none()) {
        if (!percent.is_none()) raiseValueError("either percent or step");
        settings.step = wholeArgument(step, 1, 4294967295LL, "step: a whole number from 1 to 4294967295");
    } else if (!percent.is_none()) {
        // A whole number is tried first, then a float. Anything else, such as the text "10",
        // becomes NaN and falls to the range check below, so there is one error message for all of
        // them.
        const std::optional<py::int_> whole = indexValue(percent);
        double r = whole ? PyLong_AsDouble(whole->ptr()) : PyFloat_Check(percent.ptr()) ? PyFloat_AsDouble(percent.ptr()) : kMissing;
        // PyLong_AsDouble returns -1 both for the number -1 and for a failure, and only the
        // pending error tells which. That error must be cleared, or it would surface in a later
        // Python call; 10**400 then ends as the ordinary ValueError.
        if (r == -1 && PyErr_Occurred()) {  // an int beyond a double's range
            PyErr_Clear();
            r = kMissing;
        }
        // The condition is written as a negated "in range" because every comparison with NaN is
        // false. Testing r <= 0 || r > 1000 instead would let NaN through.
        if (!(r > 0 && r <= 1000))
            raiseValueError("percent: a percentage above 0 and at most 1000 expected, got " + shownValue(percent));
        settings.percent = r;
    }
    const std::optional<int> threads = threadsArgument(threadsArg);

    InterruptibleCall call;
    Tornado t;
    try {
        // The lock is released inside the try block on purpose: unwinding destroys `release` and
        // takes the lock back before the handler runs, and the handler raises a Python exception.
        const py::gil_scoped_release release;
        t = tornadoCommand(settings, commandControl(threads, call));
    } catch (const ExactStopped&) {
        call.raiseInterrupt();
    }

    const std::size_t n = t.bars.size();
    Column<std::int32_t> base(n);
    // The changed values need 64 bits because a change can carry an input out of its 32-bit range:
    // 2147483647 with a step of 1 gives 2147483648. The base value is a valid input and fits in
    // 32.
    Column<std::int64_t> lowValue(n), highValue(n);
    Column<double> lowPercent(n), highPercent(n), swing(n), basePercent(n);
    py::list field, lowError, highError;
    for (std::size_t i = 0; i < n; ++i) {
        const TornadoBar& bar = t.bars[i];
        field.append(kFieldNames[static_cast<std::size_t>(bar.field)]);
        base.data[i] = bar.base;
        lowValue.data[i] = bar.low.value;
        highValue.data[i] = bar.high.value;
        lowPercent.data[i] = orMissing(bar.low.percent());
        highPercent.data[i] = orMissing(bar.high.percent());
        swing.data[i] = orMissing(bar.swing());
        // The base share is one number for the whole analysis, repeated in each row so that a row
        // can be read alone.
        basePercent.data[i] = orMissing(t.base.percent);
        // A side without a share says why: refused, faulted, can fault, out of the 32-bit range.
        const auto why = [](const TornadoSide& s) {
            // The text fills in for the NaN in the percent column: a side has either a share and
            // None here, or no share and a reason.
            return s.percent() ? py::object(py::none()) : py::object(py::str(tornadoSideText(s, ".")));
        };
        lowError.append(why(bar.low));
        highError.append(why(bar.high));
    }
    // The order of insertion is the order of the columns in the table, so a new column belongs
    // where it should be seen.
    py::dict columns;
    columns["field"] = field;
    columns["base"] = base.array;
    columns["lowValue"] = lowValue.array;
    columns["lowPercent"] = lowPercent.array;
    columns["highValue"] = highValue.array;
    columns["highPercent"] = highPercent.array;
    columns["swing"] = swing.array;
    columns["basePercent"] = basePercent.array;
    columns["lowError"] = lowError;
    columns["highError"] = highError;

    py::dict info = headInfo(settings.measure, settings.trials, settings.base);
    py::dict change;
    // The change is reported from the settings, not from the arguments. If the caller gave neither
    // percent nor step, the default percentage that was used is shown.
    if (settings.step)
        change["step"] = *settings.step;
    else
        change["percent"] = settings.percent;
    info["change"] = change;
    info["base"] = shareInfo(t.base);
    info["answer"] = tornadoSentence(t, ".");
    return py::make_tuple(columns, info);
}

// {field: (from, to)} or {field: "FROM:TO"}, fields by the batch program's names or 1-7.
std::vector<SobolRange> sobolRanges(py::handle ranges) {
    if (!py::isinstance<py::dict>(ranges)) raiseValueError("ranges: a dict {field: (from, to)} expected");
    std::vector<SobolRange> out;
    for (auto [key, value] : ranges.cast<py::dict>()) {
        // Fields given by number have to be texts as well: "1" is accepted, the integer 1 is not.
        if (!py::isinstance<py::str>(key)) raiseValueError("ranges: field names are texts: " + shownValue(key));
        const std::string name = textArgument(key, "ranges");
        try {
            if (py::isinstance<py::str>(value)) {
                // The text form is joined into the command's own syntax, for example
                // "aircraftSpeed=100:300", and left to its parser. What the parser throws is
                // caught below and gets the argument's name in front.
                out.push_back(parseSobolRange(name + "=" + textArgument(value, "ranges")));
                continue;
            }
            const std::optional<int> index = fieldIndex(name);
            if (!index)
                raiseValueError("ranges: " + notAnInputText(name));
            SobolRange r;
            r.field = *index;
            // The tests run from left to right: len() is asked only of a sequence, since it would
            // raise on a plain number. Bytes are shut out because b"ab" is a sequence of two whole
            // numbers, 97 and 98; texts were dealt with above.
            const bool pair = py::isinstance<py::sequence>(value) && !PyBytes_Check(value.ptr()) && py::len(value) == 2;
            if (!pair) raiseValueError("ranges: " + name + ": (from, to) expected, got " + shownValue(value));
            const std::string what = "ranges: " + name + ": a 32-bit whole number";
            const py::sequence ends = value.cast<py::sequence>();
            // Only the 32-bit limits of the two ends are checked here; the ranges as a whole are
            // judged by validate in sobolCall.
            r.from = static_cast<std::int32_t>(
                wholeArgument(ends[0], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), what));
            r.to = static_cast<std::int32_t>(
                wholeArgument(ends[1], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), what));
            out.push_back(r);
        } catch (const std::invalid_argument& e) {
            raiseValueError(std::string("ranges: ") + e.what());
        }
    }
    return out;
}

// The plan is that of tornadoCall: convert, run without the lock, then build the columns. The rows
// follow the order of the ranges dict.
py::tuple sobolCall(py::handle scenario, py::handle ranges, py::handle samples, py::handle measure, py::handle bootstrap,
                    py::handle seedArg, py::handle trials, py::handle threadsArg) {
    SobolSettings settings;
    settings.base = baseScenario(scenario);
    settings.ranges = sobolRanges(ranges);
    settings.samples = static_cast<std::size_t>(wholeArgument(samples, 2, static_cast<long long>(kMaxStudyPoints),
                                                        "samples: a number of base samples from 2 to " +
                                                            std::to_string(kMaxStudyPoints)));
    settings.measure = measureOf(textArgument(measure, "measure"));
    settings.bootstrap = static_cast<int>(wholeArgument(bootstrap, 0, 100000, "bootstrap: a number of resamples from 0 to 100000"));
    settings.trials = pointTrials(trials);
    const std::optional<std::uint64_t> seed = unsignedArgument(seedArg, "seed");
    // A seed taken from the clock is stored in the settings and returned in the info dict, so a
    // run started without a seed can still be repeated.
    settings.seed = seed ? *seed : clockSeed();
    const std::optional<int> threads = threadsArgument(threadsArg);
    // The ranges alone first (with the fewest samples), so that each message names its argument.
    SobolSettings fewest = settings;
    // With the smallest sample count, a failure in this copy is laid to the ranges. If the copy
    // passes and the full settings fail, the sample count is what differs, and the message says
    // "samples: ". The pairs must therefore stay in this order.
    fewest.samples = 2;
    for (const auto& [checked, what] : {std::pair{&fewest, "ranges: "}, std::pair{&settings, "samples: "}}) {
        try {
            validate(*checked);
        } catch (const std::invalid_argument& e) {
            raiseValueError(what + std::string(e.what()));
        }
    }

    InterruptibleCall call;
    std::optional<Sobol> s;
    try {
        const py::gil_scoped_release release;
        // Both handlers below leave by an exception, so `s` holds a value wherever the code after
        // them reads it.
        s = sobolCommand(settings, commandControl(threads, call));
    } catch (const ExactStopped&) {
        call.raiseInterrupt();
    } catch (const SobolNoShare& e) {
        // The ranges reach a scenario without an exact share: the question has no answer.
        py::object error = py::handle(PyExc_ValueError)(errorBoxText(sobolNoShareText(e, ".")));
        // The attributes let a program find the scenario at fault without taking the message
        // apart. They are set before the exception is raised, while the object is still at hand.
        error.attr("index") = e.index();
        error.attr("inputs") = py::list(py::cast(e.evaluation().scenario.values()));
        PyErr_SetObject(PyExc_ValueError, error.ptr());
        throw py::error_already_set();
    }

    // The indices come back in the order of the ranges, so position i means the same input in
    // `first`, `total` and settings.ranges.
    const std::size_t n = settings.ranges.size();
    const auto& first = s->indices.first;
    const auto& total = s->indices.total;
    py::list field;
    Column<std::int32_t> from(n), to(n);
    Column<double> firstEstimate(n), firstLow(n), firstHigh(n), totalEstimate(n), totalLow(n), totalHigh(n);
    for (std::size_t i = 0; i < n; ++i) {
        field.append(kFieldNames[static_cast<std::size_t>(settings.ranges[i].field)]);
        from.data[i] = settings.ranges[i].from;
        to.data[i] = settings.ranges[i].to;
        // An index without a value becomes NaN rather than 0, because 0 would read as an input
        // without influence.
        firstEstimate.data[i] = orMissing(first[i].estimate);
        firstLow.data[i] = orMissing(first[i].low);
        firstHigh.data[i] = orMissing(first[i].high);
        totalEstimate.data[i] = orMissing(total[i].estimate);
        totalLow.data[i] = orMissing(total[i].low);
        totalHigh.data[i] = orMissing(total[i].high);
    }
    py::dict columns;
    columns["field"] = field;
    columns["from"] = from.array;
    columns["to"] = to.array;
    columns["first"] = firstEstimate.array;
    columns["firstLow"] = firstLow.array;
    columns["firstHigh"] = firstHigh.array;
    columns["total"] = totalEstimate.array;
    columns["totalLow"] = totalLow.array;
    columns["totalHigh"] = totalHigh.array;

    py::dict info = headInfo(settings.measure, settings.trials, settings.base);
    info["samples"] = settings.samples;
    info["evaluations"] = settings.evaluations();
    info["distinct"] = s->distinct;
    info["bootstrap"] = settings.bootstrap;
    info["seed"] = settings.seed;
    info["mean"] = s->indices.mean;
    info["variance"] = s->indices.variance;
    info["answer"] = sobolSentence(*s, ".");
    return py::make_tuple(columns, info);
}

}  // namespace

// The arguments have no defaults here, so a caller passes all of them and uses None where the
// conversions above allow it. The scenario is taken as a plain Python object, which lets
// baseScenario accept seven numbers too.
void bindSensitivity(py::module_& m) {
    m.def("_tornado", &tornadoCall, py::arg("scenario"), py::arg("percent"), py::arg("step"), py::arg("measure"),
          py::arg("trials"), py::arg("threads"));
    m.def("_sobol", &sobolCall, py::arg("scenario"), py::arg("ranges"), py::arg("samples"), py::arg("measure"),
          py::arg("bootstrap"), py::arg("seed"), py::arg("trials"), py::arg("threads"));
}

}  // namespace airduel::python
