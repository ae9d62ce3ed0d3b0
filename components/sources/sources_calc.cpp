// CalCompo of sources.dll.
#include "components/sources/sources_calc.h"

#include "components/common/branch_equation.h"
#include "components/common/codes.h"
#include "components/sources/sources_records.h"

namespace lscomp::sources {
namespace {

// The interval a rise or fall time left at 0 stands for: the display step.
double DefaultEdge(const CalCall& call) { return DisplayStep(call); }

// The record the current-controlled source depends on; it must be a branch.
int32_t ControllingRecord(const CalCall& call, const RComposant& r) {
  if (r.LienCompo == 0 || r.LienCompo == host::kUnresolvedLink)
    throw host::RangeError("controlling source not resolved");
  const int64_t m = static_cast<int64_t>(call.i) + r.LienCompo;
  const RComposant& ctrl = host::AtVar(call.r, m);
  if (ctrl.Indice < 0) throw host::RangeError("controlling source is not a branch");
  return static_cast<int32_t>(m);
}

}  // namespace

bool Calc(const CalCall& call) {
  if (call.op == kOpDescribe) {
    WriteNoAccept(call);  // no source does anything on accept
    // A controlled current source's answer is its fixed gain; the others
    // follow their time functions.
    if (CallRecord(call).RNumCompo == kKindCccs) WriteFixed(call, FixedKind::kConstant, 0.0);
    return true;
  }
  if (call.op == kOpNextCorner) {
    const RComposant& r = CallRecord(call);
    if (r.RNumCompo == kKindVoltageSource || r.RNumCompo == kKindCurrentSource)
      WriteCorner(call, RecordSourceNextCorner(r, OwnerOf(call, r), call.dxt, DefaultEdge(call)));
    else if (r.RNumCompo != kKindCccs)
      return false;
    return true;
  }
  if (call.op != kOpTimeZero && call.op != kOpLoad) return true;
  const RComposant& r = CallRecord(call);
  BranchEquation eq;
  switch (r.RNumCompo) {
    case kKindVoltageSource:
      eq.form = Form::kThevenin;
      eq.second = RecordSourceValue(r, OwnerOf(call, r), call.dxt, DefaultEdge(call));
      break;
    case kKindCurrentSource:
      eq.form = Form::kNorton;
      eq.second = RecordSourceValue(r, OwnerOf(call, r), call.dxt, DefaultEdge(call));
      break;
    case kKindCccs:
      eq.form = Form::kNorton;
      eq.coupling = r.RDonne[kGain];
      eq.control = ControllingRecord(call, r);
      if (eq.coupling == 0.0) eq.control = -1;
      break;
    default:
      return false;
  }
  WriteEquation(call, eq);
  return true;
}

}  // namespace lscomp::sources
