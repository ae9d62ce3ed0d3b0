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

BranchEquation StorageEquation(const FixedEquation& fixed, const IntegrationCoefficients& k, double v, double i) {
  BranchEquation q;
  const bool capacitor = fixed.kind == FixedKind::kCapacitor;
  q.form = capacitor ? BranchForm::kNorton : BranchForm::kThevenin;
  q.value = k.c0 * fixed.value;
  q.source = capacitor ? k.c1 * fixed.value * v + k.c2 * i : k.c1 * fixed.value * i + k.c2 * v;
  return q;
}

}  // namespace numlib
