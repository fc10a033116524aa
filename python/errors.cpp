// SPDX-License-Identifier: GPL-3.0-or-later
#include "errors.h"

#include "report/errortext.h"
#include "scenariotext/refusal.h"

namespace airduel::python {

namespace py = pybind11;

namespace {

// Both stay null until bindErrors has run, and the raise functions below call them, so it has to
// come first. Each pointer holds the reference its creation returned, and nothing here gives it
// up.
PyObject* gRefused = nullptr;
PyObject* gSeriesFault = nullptr;

// The Python error has to be set before the throw, because error_already_set takes the current
// error as it is constructed.
[[noreturn]] void raise(PyObject* type, const py::object& error) {
    PyErr_SetObject(type, error.ptr());
    throw py::error_already_set();
}

}  // namespace

std::string boxText(const std::string& message) { return errorBoxText(message); }

void bindErrors(py::module_& m) {
    gRefused = PyErr_NewExceptionWithDoc("airduel.ScenarioRefused",
                                         "A scenario the model refuses: more missiles on a side than it can hold.\n\n"
                                         "Attributes: side ('aircraft' or 'battery'), count.",
                                         PyExc_ValueError, nullptr);
    gSeriesFault = PyErr_NewExceptionWithDoc(
        "airduel.SeriesFault",
        "A floating-point fault that ended a trial series, as the program reports it.\n\n"
        "Attributes: series (the index of the series that faulted), finished (the Series that\n"
        "ended before it) and result (the whole run up to the fault).",
        PyExc_ArithmeticError, nullptr);
    if (gRefused == nullptr || gSeriesFault == nullptr) throw py::error_already_set();
    // Setting the attribute takes a reference of the module's own, so a script that deletes the
    // name leaves the pointer here valid.
    m.attr("ScenarioRefused") = py::handle(gRefused);
    m.attr("SeriesFault") = py::handle(gSeriesFault);
}

void raiseRefused(const ScenarioRefused& refused) {
    // The message is the exception's only argument, so str() shows just that text; side and count
    // are added as attributes afterwards.
    py::object error = py::handle(gRefused)(errorBoxText(refusalText(refused)));
    error.attr("side") = refused.side() == ScenarioRefused::Side::Aircraft ? "aircraft" : "battery";
    error.attr("count") = refused.count();
    raise(gRefused, error);
}

void raiseSeriesFault(const std::string& what, std::size_t series, py::object finished, py::object result) {
    py::object error = py::handle(gSeriesFault)(errorBoxText(what));
    error.attr("series") = series;
    error.attr("finished") = std::move(finished);
    error.attr("result") = std::move(result);
    raise(gSeriesFault, error);
}

void raiseValueError(const std::string& message) {
    PyErr_SetString(PyExc_ValueError, message.c_str());
    throw py::error_already_set();
}

void raiseOSError(const std::string& message, int error) {
    py::object e = py::handle(PyExc_OSError)(message);
    // Set apart from the constructor, so that str() stays the message alone, without an "[Errno
    // n]" prefix. 0 means no number is known, and errno then stays None.
    if (error != 0) e.attr("errno") = error;
    raise(PyExc_OSError, e);
}

}  // namespace airduel::python
