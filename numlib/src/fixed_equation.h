// Branches whose equation the library forms itself, as their device
// describes them: a resistor's or a fixed gain's answer never changes, a
// plain capacitor's or inductor's is its companion equation from the
// coefficients and the start point alone. The library then asks the device only at time zero, which
// saves a device call per branch and iteration on the large linear circuits.
#pragma once

#include "numlib/src/branch_equation.h"

namespace numlib {

enum class FixedKind {
  kNone = 0,       // asked at every iteration
  kConstant = 1,   // the same answer at every load
  kCapacitor = 2,  // Norton: G = c0·C, J = c1·C·v(t) + c2·i(t)
  kInductor = 3,   // Thevenin: R = c0·L, E = c1·L·i(t) + c2·v(t)
};

struct FixedEquation {
  FixedKind kind = FixedKind::kNone;
  double value = 0.0;  // C or L
  // Whether the library forms the branch's load answer from the start point.
  bool FromStartPoint() const { return kind == FixedKind::kCapacitor || kind == FixedKind::kInductor; }
};

// The description read from a device's answer (kind and value as doubles):
// kNone for an unknown kind, or a capacitor or inductor without a positive,
// finite value.
FixedEquation FixedEquationOf(double kind, double value);

// The load answer of a capacitor or inductor at the coefficients and its
// branch's start point (v, i), evaluated as the devices evaluate it. Written
// field by field into q (a whole struct built elsewhere and copied in would
// be read back before its parts have reached memory).
// The value and source of a companion equation of a capacitance or an
// inductance `value` whose state (a capacitor's voltage, an inductor's
// current) and derivative (the other) at the start point are given.
inline void CompanionValue(const IntegrationCoefficients& k, double value, double state, double derivative,
                           BranchEquation& q) {
  q.value = k.c0 * value;
  q.source = k.c1 * value * state + k.c2 * derivative;
}
// The source alone, into an equation whose value is that of these
// coefficients already; returns it.
inline double CompanionSource(const IntegrationCoefficients& k, double value, double state, double derivative,
                              BranchEquation& q) {
  const double source = k.c1 * value * state + k.c2 * derivative;
  q.source = source;
  return source;
}
// Its value and source alone, into an equation that holds the rest already.
inline void StorageValue(const FixedEquation& fixed, const IntegrationCoefficients& k, double v, double i,
                         BranchEquation& q) {
  if (fixed.kind == FixedKind::kCapacitor)
    CompanionValue(k, fixed.value, v, i, q);
  else
    CompanionValue(k, fixed.value, i, v, q);
}
inline void StorageEquation(const FixedEquation& fixed, const IntegrationCoefficients& k, double v, double i,
                            BranchEquation& q) {
  q.form = fixed.kind == FixedKind::kCapacitor ? BranchForm::kNorton : BranchForm::kThevenin;
  StorageValue(fixed, k, v, i, q);
  q.coupling = 0.0;
  q.controlBranch = -1;
  q.nonlinear = false;
}

}  // namespace numlib
