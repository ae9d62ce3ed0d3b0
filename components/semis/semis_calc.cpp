// CalCompo of semis.dll.
#include "components/semis/semis_calc.h"

#include <string>

#include "components/common/branch_equation.h"
#include "components/common/codes.h"
#include "components/semis/semis_equations.h"
#include "components/semis/semis_records.h"

namespace lscomp::semis {
namespace {

// Accepting a sub-step: a diode that has just entered its breakdown region
// says so once, until it leaves the region again. The component's entry of
// the per-component array remembers it: the run's start value there means
// "not reported".
void AcceptJunction(const CalCall& call, const RComposant& r) {
  const DiodeParams p = JunctionParams(r);
  if (!(p.bv > 0) || call.par2 == nullptr) return;
  double& state = host::AtVar(call.par2, r.AffiCompo);
  const double quiet = call.ta;
  const double reported = quiet == 0.0 ? 1.0 : -quiet;
  const bool in_breakdown = host::AtVar(call.vi, call.i1) < -BreakdownKnee(p);
  if (!in_breakdown) {
    state = quiet;
    return;
  }
  if (state != quiet) return;
  state = reported;
  const AComposant& c = OwnerOf(call, r);
  AppendReport(call, std::u16string(host::FieldText(c.RTypCompo)) +
                         DecimalText(c.RangCompo) + u": reverse voltage beyond breakdown;");
}

}  // namespace

bool Calc(const CalCall& call) {
  if (call.op == kOpAccept) {
    const RComposant& r = CallRecord(call);
    if (r.RNumCompo == kKindDiode) AcceptJunction(call, r);
    return true;
  }
  if (call.op != kOpDescribe && call.op != kOpTimeZero && call.op != kOpLoad) return true;
  const RComposant& r = CallRecord(call);
  switch (r.RNumCompo) {
    case kKindDiode: {
      const DiodeParams p = JunctionParams(r);
      if (call.op == kOpDescribe) {
        WriteJunction(call, DescribeJunction(p));
        if (!(p.bv > 0)) WriteNoAccept(call);  // only a breakdown is reported on accept
      }
      else
        WriteEquation(call, JunctionEquation(p, ReadCompanion(call).junctionV));
      return true;
    }
    case kKindDiodeSeries: {
      if (call.op == kOpDescribe) {
        WriteNoAccept(call);
        return true;
      }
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
