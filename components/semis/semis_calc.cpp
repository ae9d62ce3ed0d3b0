// CalCompo of semis.dll.
#include "components/semis/semis_calc.h"

#include "components/common/branch_equation.h"
#include "components/common/codes.h"
#include "components/semis/semis_equations.h"
#include "components/semis/semis_records.h"

namespace lscomp::semis {

bool Calc(const CalCall& call) {
  if (call.op != kOpDescribe && call.op != kOpTimeZero && call.op != kOpLoad) return true;
  const RComposant& r = CallRecord(call);
  switch (r.RNumCompo) {
    case kKindDiode: {
      const DiodeParams p = JunctionParams(r);
      if (call.op == kOpDescribe)
        WriteJunction(call, DescribeJunction(p));
      else
        WriteEquation(call, JunctionEquation(p, ReadCompanion(call).junctionV));
      return true;
    }
    case kKindDiodeSeries: {
      if (call.op == kOpDescribe) return true;
      BranchEquation eq;
      eq.form = Form::kNorton;
      eq.first = 1.0 / r.RDonne[kRsValue];
      WriteEquation(call, eq);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace lscomp::semis
