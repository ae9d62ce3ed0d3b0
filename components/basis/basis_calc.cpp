// CalCompo of basis.dll.
#include "components/basis/basis_calc.h"

#include "components/basis/basis_kinds.h"
#include "components/common/branch_equation.h"
#include "components/common/codes.h"

namespace lscomp::basis {

bool Calc(const CalCall& call) {
  if (call.op == kOpDescribe) {
    WriteNoAccept(call);  // nothing to accept
    WriteFixed(call, FixedKind::kConstant, 0.0);  // a fixed resistance or short
    return true;
  }
  if (call.op != kOpTimeZero && call.op != kOpLoad) return true;
  const RComposant& r = CallRecord(call);
  BranchEquation eq;
  switch (r.RNumCompo) {
    case kKindGround:
      // A ground's single end lies on vertex 0, so it is never a branch; if
      // asked anyway it is a short to ground.
      eq.form = Form::kThevenin;
      break;
    case kKindShunt:
      if (r.RDonne[kShuntOhms] == 0.0) {
        eq.form = Form::kThevenin;  // a shunt of 0 ohms is an ideal ammeter
      } else {
        eq.form = Form::kNorton;
        eq.first = 1.0 / r.RDonne[kShuntOhms];
      }
      break;
    default:
      return false;
  }
  WriteEquation(call, eq);
  return true;
}

}  // namespace lscomp::basis
