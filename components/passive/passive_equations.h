#pragma once
// Branch equations of the passive elements (pure functions of the record's
// values, the integration coefficients and the start-of-sub-step point).

#include "components/common/branch_equation.h"

namespace lscomp::passive {

// i = v / R.
BranchEquation ResistorEquation(double ohms);

// Capacitor C with q = C·v. At time zero a voltage source of its initial
// voltage; otherwise i = c0·C·v + c1·C·vn + c2·in.
BranchEquation CapacitorEquation(bool time_zero, double farads, double ic, const Companion& k,
                                 double vn, double in);

// Inductor L with flux L·i. At time zero a current source of its initial
// current; otherwise v = c0·L·i + c1·L·in + c2·vn.
BranchEquation InductorEquation(bool time_zero, double henries, double ic, const Companion& k,
                                double vn, double in);

// One winding of a coupled pair: flux L·i + M·i_m, with i_m the current of
// the partner winding's record `partner` (its start value `partner_in`).
// A partner that is not a branch couples nothing.
BranchEquation WindingEquation(bool time_zero, double henries, double mutual, double ic,
                               const Companion& k, double vn, double in, int32_t partner,
                               bool partner_is_branch, double partner_in);

}  // namespace lscomp::passive
