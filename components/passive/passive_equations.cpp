/*
 * Builds the linear branch equation of each passive element from its value, the integration
 * coefficients and the point where the sub-step began. Norton form gives current from voltage,
 * Thevenin form voltage from current; capacitor and inductor use one form at time zero and the
 * other afterwards. WindingEquation starts from the inductor's result and adds the partner's
 * terms.
 */
#include "components/passive/passive_equations.h"

namespace lscomp::passive {

BranchEquation ResistorEquation(double ohms) {
  BranchEquation eq;
  eq.form = Form::kNorton;
  eq.first = 1.0 / ohms;
  return eq;
}

BranchEquation CapacitorEquation(bool time_zero, double farads, double ic, const Companion& k,
                                 double vn, double in) {
  BranchEquation eq;
  if (time_zero) {
    eq.form = Form::kThevenin;
    eq.first = 0.0;
    eq.second = ic;
    return eq;
  }
  // With C = 1e-6, c0 = 2e6, c1 = -2e6 and c2 = -1, first is 2 and second is -2·vn - in.
  eq.form = Form::kNorton;
  eq.first = k.c0 * farads;
  eq.second = k.c1 * farads * vn + k.c2 * in;
  return eq;
}

BranchEquation InductorEquation(bool time_zero, double henries, double ic, const Companion& k,
                                double vn, double in) {
  BranchEquation eq;
  if (time_zero) {
    eq.form = Form::kNorton;
    eq.first = 0.0;
    eq.second = ic;
    return eq;
  }
  eq.form = Form::kThevenin;
  eq.first = k.c0 * henries;
  eq.second = k.c1 * henries * in + k.c2 * vn;
  return eq;
}

BranchEquation WindingEquation(bool time_zero, double henries, double mutual, double ic,
                               const Companion& k, double vn, double in, int32_t partner,
                               bool partner_is_branch, double partner_in) {
  BranchEquation eq = InductorEquation(time_zero, henries, ic, k, vn, in);
  if (time_zero || !partner_is_branch || mutual == 0.0) return eq;
  // The partner's present current is still unknown, so it enters through coupling and control;
  // only its start current goes into the constant term.
  eq.coupling = k.c0 * mutual;
  eq.control = partner;
  eq.second += k.c1 * mutual * partner_in;
  return eq;
}

}  // namespace lscomp::passive
