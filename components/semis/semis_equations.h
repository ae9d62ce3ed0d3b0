#pragma once
// Branch equation of a diode junction: the Shockley law linearised at the
// junction voltage the numerical library chose (after its limiting).

#include "components/common/branch_equation.h"
#include "components/semis/diode_model.h"

namespace lscomp::semis {

// The junction data the library limits with: n·Vt, IS, no folded series
// resistance (it has its own record), the breakdown knee.
JunctionDescription DescribeJunction(const DiodeParams& p);

// i = g·v + (I(vj) − g·vj) with g = dI/dv at vj.
BranchEquation JunctionEquation(const DiodeParams& p, double vj);

}  // namespace lscomp::semis
