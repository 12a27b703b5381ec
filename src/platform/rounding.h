#pragma once
// Rounding to the nearest integer, ties to even, inline: std::nearbyint is a library call, and the
// record loops round a currency value and a date-time per record.

#include <cmath>

namespace pivra {

// The nearest integer to Value, ties to even, as std::nearbyint gives it in the default rounding
// mode; NaN and infinities as they are. Adding and taking away 2^52 leaves no fraction: the sum's
// last bit is a unit, and the addition itself rounds to nearest even.
inline double RoundToEven(double Value) {
    constexpr double kUnitAtLastBit = 4503599627370496.0;   // 2^52
    if (!(std::fabs(Value) < kUnitAtLastBit)) return Value; // an integer already, NaN, infinite
    const double rounded = Value >= 0 ? (Value + kUnitAtLastBit) - kUnitAtLastBit
                                      : (Value - kUnitAtLastBit) + kUnitAtLastBit;
    return std::copysign(rounded, Value); // -0.4 rounds to -0, as nearbyint gives it
}

} // namespace pivra
