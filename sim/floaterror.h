#pragma once
// Floating-point faults of the simulation. The x87 unit of the original design traps on
// division by zero, invalid operations and overflow; we test for those cases explicitly
// and raise the same messages, so results never depend on the FPU's exception mask.

#include <cmath>
#include <stdexcept>
#include <string>

namespace airduel {

// Intermediates are carried at x87 extended precision, as in the original arithmetic.
using ext = long double;

class FloatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kOverflow = "Floating point overflow";

// n / d at extended precision; a zero divisor faults like the FPU would.
inline ext checkedDiv(ext n, ext d) {
    if (d == 0) throw FloatError(n == 0 ? kInvalidOperation : kDivisionByZero);
    return n / d;
}

// Rounds an extended intermediate to the stored double; a result beyond the double
// range is an overflow fault, not an infinity.
inline double store(ext x) {
    const double d = static_cast<double>(x);
    if (std::isinf(d)) throw FloatError(kOverflow);
    return d;
}

}  // namespace airduel
