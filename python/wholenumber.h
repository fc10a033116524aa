// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers and texts from Python objects, one way for every argument: a whole number is
// whatever operator.index takes (int, NumPy's integer scalars and array elements), except
// True and False, which are not counts; a text is a str that UTF-8 can carry (a lone
// surrogate cannot). Limits and messages are the batch program's, naming the argument.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>
#include <string>

namespace airduel::python {

// The object's whole value, or nullopt where it has none.
std::optional<pybind11::int_> indexValue(pybind11::handle v);

// The whole value when it lies in [low, high]; nullopt where there is none or it lies outside.
std::optional<long long> wholeIn(pybind11::handle v, long long low, long long high);

// The value as a message shows it: the whole value (np.int64(5) as 5), else the object's repr.
std::string shownValue(pybind11::handle v);

// A text argument in UTF-8: TypeError for anything but a str, ValueError for one UTF-8
// cannot carry, each naming `argument`.
std::string textArgument(pybind11::handle v, const std::string& argument);

// seed= and stream=: None, or an unsigned 64-bit number as --seed and --stream take it.
std::optional<std::uint64_t> unsignedArgument(pybind11::handle v, const char* argument);

// threads=: None, or 1 to 4096 as --threads takes it.
std::optional<int> threadsArgument(pybind11::handle v);

}  // namespace airduel::python
