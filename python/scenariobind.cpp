// SPDX-License-Identifier: GPL-3.0-or-later
// airduel.Scenario: the seven inputs, converted and stored as the window and the batch
// program do, and config.dat read and written through the programs' own reader and writer.

#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "bindings.h"
#include "errors.h"
#include "fileio/fileaccess.h"
#include "fileio/scenarioread.h"
#include "language/language.h"
#include "scenariotext/fieldnames.h"
#include "scenariotext/scenariofile.h"
#include "sim/scenario.h"
#include "wholenumber.h"

namespace airduel::python {

namespace py = pybind11;

namespace {

// The keyword names: the fields' names in Python's spelling.
constexpr std::array<const char*, Scenario::kFieldCount> kKeywords = {
    "aircraft_speed",          "aircraft_launch_interval", "aircraft_missile_count", "aircraft_missile_range",
    "battery_launch_interval", "battery_missile_count",    "battery_missile_range"};

// The constructor, the property setters, replace() and unpickling all pass their values through
// here, so they refuse the same ones in the same words. A value that is not a whole number is a
// TypeError; a whole number past 32 bits, such as 2147483648, is a ValueError.
std::int32_t fieldValue(int field, py::handle value) {
    const char* name = kFieldNames[static_cast<std::size_t>(field)];
    // The kind is tested before the range because wholeIn comes back empty without saying why.
    // Without this step a wrong type would be reported as a number that is too large.
    if (!indexValue(value)) {
        // PyErr_Format sets Python's pending error, and error_already_set takes it up and carries
        // it through the C++ frames to the interpreter.
        PyErr_Format(PyExc_TypeError, "%s: a whole number expected, got %s", name, Py_TYPE(value.ptr())->tp_name);
        throw py::error_already_set();
    }
    // With the 32-bit limits checked here, the narrowing cast at the end cannot change the number.
    const auto v = wholeIn(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!v) raiseValueError(std::string(name) + ": " + shownValue(value) + " is not a 32-bit whole number");
    return static_cast<std::int32_t>(*v);
}

// A path as the file system's bytes (str, bytes or os.PathLike).
std::string pathBytes(py::handle path) {
    // os.fsencode encodes a str with the file system's encoding, passes bytes through, and raises
    // TypeError for anything that is not a path. Undecodable bytes that Python smuggled into a str
    // come back as they were.
    return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}

// The writer takes texts rather than numbers, so write() turns the values into plain decimal here,
// in field order.
ScenarioTexts valueTexts(const Scenario& s) {
    ScenarioTexts texts;
    const auto values = s.values();
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = std::to_string(values[i]);
    return texts;
}

// The keywords are the ones the constructor accepts, so evaluating the result gives an equal
// Scenario: Scenario(aircraft_speed=200, aircraft_launch_interval=2, ...).
std::string repr(const Scenario& s) {
    std::string text = "Scenario(";
    const auto values = s.values();
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + std::string(kKeywords[i]) + "=" + std::to_string(values[i]);
    return text + ")";
}

// The initial values are held as texts and go through the same conversion as from_texts. The
// constructor starts from this Scenario, which is how a field left out gets its value.
Scenario initialScenario() {
    Scenario s;
    readInto(s, kInitialTexts);
    return s;
}

// As the batch program's help describes the inputs.
constexpr std::array<const char*, Scenario::kFieldCount> kDescriptions = {
    "the aircraft's speed",           "time between the aircraft's launches",
    "the aircraft's missiles (at most 1000)", "the aircraft's missile range",
    "time between the battery's launches",    "the battery's missiles (at most 1000)",
    "the battery's missile range"};

// `s` with the inputs given by position (from the first field) and by keyword.
Scenario withFields(Scenario s, const py::args& args, const py::kwargs& kwargs, const char* call) {
    // This must come before the loop, which uses the position as the field number: an eighth input
    // would ask for field 7, while the fields run from 0 to 6.
    if (args.size() > Scenario::kFieldCount)
        raiseValueError(std::string(call) + " takes at most seven inputs, got " + std::to_string(args.size()));
    for (std::size_t i = 0; i < args.size(); ++i) s.field(static_cast<int>(i)) = fieldValue(static_cast<int>(i), args[i]);
    // The keywords stand in field order, so the position at which a name is found is also its
    // field number. The binding accepts arbitrary names, which leaves unknown and repeated ones to
    // be refused here.
    for (auto [key, value] : kwargs) {
        const std::string name = py::str(key);
        const auto it = std::find_if(kKeywords.begin(), kKeywords.end(), [&](const char* k) { return name == k; });
        if (it == kKeywords.end()) {
            PyErr_Format(PyExc_TypeError, "%s got an unexpected keyword argument '%s'", call, name.c_str());
            throw py::error_already_set();
        }
        const auto field = static_cast<std::size_t>(it - kKeywords.begin());
        // Positions below args.size() are already filled. Scenario(300, aircraft_speed=100) has
        // one positional input and names field 0, and 0 < 1 makes it a TypeError, as in a Python
        // function. replace() passes no positional inputs, so it never gets here.
        if (field < args.size()) {
            PyErr_Format(PyExc_TypeError, "%s got multiple values for argument '%s'", call, name.c_str());
            throw py::error_already_set();
        }
        s.field(static_cast<int>(field)) = fieldValue(static_cast<int>(field), value);
    }
    // The work is done on a by-value copy, so an input refused halfway leaves the caller's
    // Scenario unchanged.
    return s;
}

}  // namespace

// The study and sensitivity functions receive Scenario objects from Python, which works only once
// this class is registered with pybind11.
void bindScenario(py::module_& m) {
    py::class_<Scenario> cls(m, "Scenario", R"(The seven whole-number inputs of an engagement.

Scenario(aircraft_speed=200, aircraft_launch_interval=2, aircraft_missile_count=3,
         aircraft_missile_range=1000, battery_launch_interval=10, battery_missile_count=3,
         battery_missile_range=1400)

By keyword or by position in this order; a field left out keeps the window's initial
value. Each is a 32-bit signed number. as_dict() names them as the batch program's JSON
does (aircraftSpeed, ...).)");
    cls.def(py::init([](const py::args& args, const py::kwargs& kwargs) {
        return withFields(initialScenario(), args, kwargs, "Scenario()");
    }));
    for (int i = 0; i < Scenario::kFieldCount; ++i) {
        // The lambdas outlive the loop, so they capture the field number by value. The setter
        // converts before it assigns: a refused value leaves the field as it was.
        cls.def_property(
            kKeywords[static_cast<std::size_t>(i)], [i](Scenario& s) { return s.field(i); },
            [i](Scenario& s, py::handle v) { s.field(i) = fieldValue(i, v); },
            (std::string(kFieldNames[static_cast<std::size_t>(i)]) + ": " + kDescriptions[static_cast<std::size_t>(i)]).c_str());
    }
    cls.def_static("initial", &initialScenario, "The inputs the window starts with: 200, 2, 3, 1000, 10, 3, 1400.");
    cls.def_static(
        "from_texts",
        [](py::handle given) {
            // A str is itself an iterable of one-character texts, so "1234567" would otherwise
            // pass as seven inputs of one digit each.
            if (PyUnicode_Check(given.ptr()) || !py::isinstance<py::iterable>(given))
                raiseValueError("texts: seven texts expected");
            std::vector<std::string> texts;
            for (py::handle t : py::iter(given)) texts.push_back(textArgument(t, "texts"));
            // The target array has a fixed size, so the count must be right before the copy; an
            // eighth text would be written past its end.
            if (texts.size() != Scenario::kFieldCount)
                raiseValueError("seven texts expected, got " + std::to_string(texts.size()));
            ScenarioTexts seven;
            std::copy(texts.begin(), texts.end(), seven.begin());
            Scenario s;
            try {
                readInto(s, seven);
            } catch (const FieldError& e) {
                // The exception object is built by hand because it has to carry an attribute as
                // well as a message. The message gives the field's caption, its name and the
                // converter's reason, in that order.
                py::object error = py::handle(PyExc_ValueError)(substitute(
                    translated("Поле «%1» (%2): %3"),
                    {fieldCaption(e.field()), kFieldNames[static_cast<std::size_t>(e.field())], boxText(e.what())}));
                error.attr("field") = kFieldNames[static_cast<std::size_t>(e.field())];
                PyErr_SetObject(PyExc_ValueError, error.ptr());
                throw py::error_already_set();
            }
            return s;
        },
        py::arg("texts"),
        R"(The seven input texts converted as the window converts its fields: blanks, one sign, then
decimal digits or a hexadecimal number ($1F, x1F, 0x1F). A text that is not one raises
ValueError naming the field (its attribute `field` is the field's name).)");
    cls.def_static(
        "read",
        [](py::handle path) {
            const std::string bytes = pathBytes(path);
            try {
                return readScenarioFile(bytes, bytes, FileKinds::AnyStream).scenario;
            } catch (const ScenarioFileError& e) {
                // A line at fault is a bad text; the file as a whole, one that cannot be read.
                if (e.line() > 0) raiseValueError(e.what());
                // Line numbers count from 1, so a line of 0 or less means no single line is to
                // blame. A bad third line thus becomes a ValueError, while a failure of the whole
                // file ends here.
                raiseOSError(e.what(), 0);
            }
        },
        py::arg("path"),
        R"(Reads a config.dat-style file (seven lines) with the programs' reader. A malformed line
raises ValueError naming the file and line; a file that cannot be read, OSError.)");
    cls.def(
        "write",
        [](const Scenario& s, py::handle path) {
            const std::string bytes = pathBytes(path);
            try {
                writeFile(bytes, bytes, configFileBytes(valueTexts(s)), FileKinds::AnyStream);
            } catch (const FileError& e) {
                raiseOSError(e.what(), e.error());
            }
        },
        py::arg("path"),
        R"(Writes the seven values as config.dat (one line each, CR LF) with the programs' writer: the
file is replaced whole or, if anything fails, left as it was (OSError says why).)");
    cls.def(
        "as_dict",
        [](const Scenario& s) {
            py::dict d;
            const auto values = s.values();
            // The keys are the batch program's names, not the Python keywords, so
            // Scenario(**s.as_dict()) is refused with a TypeError at aircraftSpeed. A dict keeps
            // the order of insertion, hence the field order.
            for (std::size_t i = 0; i < values.size(); ++i) d[kFieldNames[i]] = values[i];
            return d;
        },
        "The inputs keyed by the batch program's names (aircraftSpeed, ...), in field order.");
    cls.def("values", [](const Scenario& s) { return py::list(py::cast(s.values())); }, "The seven inputs in field order.");
    // The iterator runs over a list made at the call, so a field changed during the iteration does
    // not show in it. Iteration is also what lets list(s) and unpacking work.
    cls.def("__iter__", [](const Scenario& s) { return py::iter(py::cast(s.values())); });
    cls.def("__len__", [](const Scenario&) { return Scenario::kFieldCount; });
    cls.def(
        "replace",
        [](const Scenario& s, const py::kwargs& kwargs) { return withFields(s, py::args(), kwargs, "replace()"); },
        "A copy with the named inputs changed: s.replace(battery_missile_count=5).");
    // With is_operator a comparison with some other type yields NotImplemented instead of raising,
    // so Python settles on unequal.
    cls.def("__eq__", [](const Scenario& a, const Scenario& b) { return a.values() == b.values(); }, py::is_operator());
    cls.def("__repr__", &repr);
    cls.def("__copy__", [](const Scenario& s) { return s; });
    cls.def("__deepcopy__", [](const Scenario& s, py::handle) { return s; });
    // The state is a bare tuple in field order. That order is therefore part of what a stored
    // pickle means: moving a field would load old values into the wrong inputs.
    cls.def(py::pickle([](const Scenario& s) { return py::tuple(py::cast(s.values())); },
                       [](const py::tuple& t) {
                           if (t.size() != Scenario::kFieldCount) raiseValueError("seven inputs expected");
                           Scenario s;
                           // Loaded values get the same checks as arguments, and all seven fields
                           // are overwritten, so nothing of the default Scenario remains.
                           for (int i = 0; i < Scenario::kFieldCount; ++i) s.field(i) = fieldValue(i, t[static_cast<std::size_t>(i)]);
                           return s;
                       }));
    m.attr("FIELDS") = py::cast(std::vector<std::string>(kFieldNames.begin(), kFieldNames.end()));
}

}  // namespace airduel::python
