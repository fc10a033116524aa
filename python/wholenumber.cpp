// SPDX-License-Identifier: GPL-3.0-or-later
#include "wholenumber.h"

#include <limits>

#include "errors.h"

namespace airduel::python {

namespace py = pybind11;

namespace {

// Sets the pending Python error first, because error_already_set takes over whatever error is
// pending when it is constructed.
[[noreturn]] void raiseTypeError(const std::string& message) {
    PyErr_SetString(PyExc_TypeError, message.c_str());
    throw py::error_already_set();
}

// repr() in ASCII: a text with a lone surrogate still shows, escaped.
std::string asciiRepr(py::handle v) {
    // PyObject_ASCII returns a new reference, hence the steal; null means the object's repr
    // raised, and that error is passed on.
    const py::str shown = py::reinterpret_steal<py::str>(PyObject_ASCII(v.ptr()));
    if (!shown) throw py::error_already_set();
    return shown.cast<std::string>();
}

}  // namespace

std::optional<py::int_> indexValue(py::handle v) {
    // Python's bool is a subclass of int, so PyNumber_Index would accept True; it has to be turned
    // away first.
    if (PyBool_Check(v.ptr())) return std::nullopt;
    PyObject* index = PyNumber_Index(v.ptr());
    if (index == nullptr) {
        // A TypeError is read as "no whole number"; any other error raised by the conversion goes
        // on to the caller.
        if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
        PyErr_Clear();
        return std::nullopt;
    }
    return py::reinterpret_steal<py::int_>(index);
}

std::optional<long long> wholeIn(py::handle v, long long low, long long high) {
    const std::optional<py::int_> index = indexValue(v);
    if (!index) return std::nullopt;
    int overflow = 0;
    const long long n = PyLong_AsLongLongAndOverflow(index->ptr(), &overflow);
    // For 2**63 the conversion gives -1 with overflow set to 1 and no Python error, so the flag is
    // needed wherever -1 lies within the limits.
    if (overflow != 0 || n < low || n > high) return std::nullopt;
    return n;
}

std::string shownValue(py::handle v) {
    const std::optional<py::int_> index = indexValue(v);
    return asciiRepr(index ? py::handle(*index) : v);
}

std::string textArgument(py::handle v, const std::string& argument) {
    if (!PyUnicode_Check(v.ptr()))
        raiseTypeError(argument + ": a text expected, got " + Py_TYPE(v.ptr())->tp_name);
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(v.ptr(), &size);
    if (bytes == nullptr) {
        // The pending encoding error is cleared before asciiRepr calls into Python again.
        PyErr_Clear();
        raiseValueError(argument + ": not a text UTF-8 can carry: " + asciiRepr(v));
    }
    // The explicit size keeps a text with an embedded NUL whole.
    return std::string(bytes, static_cast<std::size_t>(size));
}

std::optional<std::uint64_t> unsignedArgument(py::handle v, const char* argument) {
    if (v.is_none()) return std::nullopt;
    const std::optional<py::int_> index = indexValue(v);
    if (index) {
        const unsigned long long n = PyLong_AsUnsignedLongLong(index->ptr());
        // The failure value equals 2**64-1, itself a valid number, so only a pending error tells
        // them apart: 18446744073709551615 is returned, while -1 and 2**64 go on to the
        // ValueError.
        if (!(n == static_cast<unsigned long long>(-1) && PyErr_Occurred())) return static_cast<std::uint64_t>(n);
        PyErr_Clear();
    }
    raiseValueError(std::string(argument) + ": not an unsigned 64-bit number: " + shownValue(v));
}

std::optional<int> threadsArgument(py::handle v) {
    if (v.is_none()) return std::nullopt;
    const std::optional<long long> n = wholeIn(v, 1, 4096);
    if (!n) raiseValueError("threads: at least 1 and at most 4096 expected, got " + shownValue(v));
    return static_cast<int>(*n);
}

}  // namespace airduel::python
