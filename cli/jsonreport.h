// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The batch program's JSON report of a run (--format json): the seed, the inputs, each
// finished series with its counts, shares and 95 % intervals, and the error that ended the
// run early. One document on one line, written once the run has ended.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command/calculate.h"

namespace airduel {

// The document, ended by a line feed. With the default method it is the trials' report
// alone; exact leaves out the draws (no seed, counts, shares or intervals of trials) and
// both adds the expectation to them. Members are sorted by name; every real is written
// in a form that reads back as the same double.
std::string jsonReport(const RunReport& run);

}  // namespace airduel
