/*
 * Supplies the semis Calc with a junction's limiting data and with the tangent to its diode curve
 * as a Norton branch.
 */
#include "components/semis/semis_equations.h"

namespace lscomp::semis {

JunctionDescription DescribeJunction(const DiodeParams& p) {
  JunctionDescription j;
  j.nvt = p.n * ThermalVoltage();
  j.is = p.is;
  j.rs = 0.0;
  j.bv = BreakdownKnee(p);
  return j;
}

BranchEquation JunctionEquation(const DiodeParams& p, double vj) {
  const JunctionPoint at = JunctionEval(p, vj);
  BranchEquation eq;
  eq.form = Form::kNorton;
  eq.first = at.conductance;
  // The tangent's current at zero volts, so that the line meets the curve at vj.
  eq.second = at.current - at.conductance * vj;
  eq.nonlinear = true;
  return eq;
}

}  // namespace lscomp::semis
