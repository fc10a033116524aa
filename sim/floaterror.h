// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Floating-point faults of the simulation. The model's arithmetic traps on division by
// zero, invalid operations and overflow; we test for those cases explicitly and raise the
// same messages, so results never depend on the FPU's exception mask.

#include <cmath>
#include <limits>
#include <stdexcept>

namespace airduel {

// Intermediates are carried at x87 extended precision (64-bit significand), rounded to
// double when stored. Elsewhere long double is a plain double or a 113-bit quad, and every
// result would differ in its last bits: refuse to build rather than give other numbers.
using ext = long double;
static_assert(std::numeric_limits<ext>::digits == 64, "the simulation needs x87 extended precision long double");

class FloatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

// Out of line and cold, so that the checks below stay small enough to inline everywhere.
[[noreturn, gnu::cold, gnu::noinline]] void raiseFloatError(const char* message);

// n / d at extended precision; a zero divisor faults like the FPU would.
inline ext checkedDiv(ext n, ext d) {
    if (d == 0) [[unlikely]]
        raiseFloatError(n == 0 ? kInvalidOperation : kDivisionByZero);
    return n / d;
}

// Rounds an extended intermediate to the stored double; a result beyond the double
// range is an overflow fault, not an infinity.
inline double store(ext x) {
    const double d = static_cast<double>(x);
    if (std::isinf(d)) [[unlikely]]
        raiseFloatError(kOverflow);
    return d;
}

}  // namespace airduel
