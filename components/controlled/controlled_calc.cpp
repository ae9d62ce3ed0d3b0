// CalCompo of controlled.dll: every answer is linear; a controlled source's
// equation couples to the current of its controlling record.
#include "components/controlled/controlled_calc.h"

#include "components/common/branch_equation.h"
#include "components/common/codes.h"
#include "components/controlled/controlled_records.h"

namespace lscomp::controlled {
namespace {

// The index of a record the record `r` depends on, checked to be a branch.
int32_t BranchRecord(const CalCall& call, int64_t m) {
  const RComposant& ctrl = host::AtVar(call.r, m);
  if (ctrl.Indice < 0) throw host::RangeError("controlling record is not a branch");
  return static_cast<int32_t>(m);
}

}  // namespace

bool Calc(const CalCall& call) {
  if (call.op == kOpDescribe) {
    WriteNoAccept(call);
    WriteFixed(call, FixedKind::kConstant, 0.0);  // fixed gains and sense resistances
    return true;
  }
  if (call.op == kOpNextCorner) return true;  // no time function, no corners
  if (call.op != kOpTimeZero && call.op != kOpLoad) return true;
  const RComposant& r = CallRecord(call);
  BranchEquation eq;
  switch (r.RNumCompo) {
    case kRecordSense:
      eq.form = Form::kNorton;
      eq.first = 1.0 / kSenseOhms;
      break;
    case kRecordVcvs:
    case kRecordVccs:
      // gain · V(c) = gain · kSenseOhms · (current of the sensing branch).
      eq.form = r.RNumCompo == kRecordVcvs ? Form::kThevenin : Form::kNorton;
      eq.coupling = r.RDonne[kGain] * kSenseOhms;
      eq.control = BranchRecord(call, static_cast<int64_t>(call.i) + static_cast<int64_t>(r.RDonne[kSensor]));
      break;
    case kRecordCcvs:
      if (r.LienCompo == 0 || r.LienCompo == host::kUnresolvedLink)
        throw host::RangeError("controlling source not resolved");
      eq.form = Form::kThevenin;
      eq.coupling = r.RDonne[kGain];
      eq.control = BranchRecord(call, static_cast<int64_t>(call.i) + r.LienCompo);
      break;
    default:
      return false;
  }
  if (eq.coupling == 0.0) eq.control = -1;
  WriteEquation(call, eq);
  return true;
}

}  // namespace lscomp::controlled
