/*
 * Reads a device's kind and value by exact comparison of doubles, so a fractional kind such as
 * 2.5, or a NaN, matches nothing and leaves kNone.
 */
#include "numlib/src/fixed_equation.h"

#include <cmath>

namespace numlib {

FixedEquation FixedEquationOf(double kind, double value) {
  FixedEquation f;
  if (kind == static_cast<double>(FixedKind::kConstant)) {
    f.kind = FixedKind::kConstant;
  } else if ((kind == static_cast<double>(FixedKind::kCapacitor) ||
              kind == static_cast<double>(FixedKind::kInductor)) &&
             std::isfinite(value) && value > 0.0) {
    f.kind = static_cast<FixedKind>(static_cast<int>(kind));
    f.value = value;
  }
  return f;
}

}  // namespace numlib
