// Short engineering text of a number: three significant digits at most, an
// SI prefix instead of an exponent ("2", "-500m", "1.5µ", "47k").
#pragma once

#include <cstdint>
#include <string>

namespace numlib {

// The text of `value`: "0" for zero, "NaN", "Inf" or "-Inf" for the
// values that are not finite numbers, a plain exponent ("1e-27") outside
// the prefixes' range.
std::u16string EngineeringText(double value);

// Writes EngineeringText(value) into `buffer` of `units` code units: at most
// units - 1 of them, then a terminating zero. Nothing for units < 1 or nil.
void WriteEngineeringText(double value, char16_t* buffer, int32_t units);

}  // namespace numlib
