// CalCompo of passive.dll.
#include "components/passive/passive_calc.h"

#include "components/common/codes.h"
#include "components/passive/passive_equations.h"
#include "components/passive/passive_records.h"

namespace lscomp::passive {
namespace {

// The stored value counts only when the flag is set; otherwise the element starts at zero.
double InitialCondition(const RComposant& r) {
  return r.RDonne[kIcGiven] != 0.0 ? r.RDonne[kIc] : 0.0;
}

// Finds the other winding through the record's relative offset, checks it, and hands its start
// current to WindingEquation.
BranchEquation Winding(const CalCall& call, const RComposant& r, bool time_zero,
                       const Companion& k) {
  // Offsets are +1 and -1: a primary at index 12 looks at 13, a secondary at 13 looks back at 12.
  const int32_t partner = call.i + static_cast<int32_t>(r.RDonne[kPartner]);
  const RComposant& other = host::AtVar(call.r, partner);
  // A record of another component or library here means the offset does not point into this pair,
  // and coupling to it would use an unrelated current.
  if (other.AffiCompo != r.AffiCompo || other.RComposant != r.RComposant)
    throw host::RangeError("coupled winding without its partner");
  // A negative Indice marks a record that is not a branch. It must not index par, so the partner
  // current counts as 0 and WindingEquation drops the coupling.
  const bool is_branch = other.Indice >= 0;
  const double partner_in = is_branch ? host::AtVar(call.par, other.Indice) : 0.0;
  return WindingEquation(time_zero, r.RDonne[kValue], r.RDonne[kMutual], InitialCondition(r), k,
                         StartVoltage(call), StartCurrent(call), partner, is_branch, partner_in);
}

}  // namespace

// Describe reports which elements have a fixed form; the time-zero and load calls build one
// BranchEquation and write it. There, false means a record kind unknown to this switch, and
// nothing is written.
bool Calc(const CalCall& call) {
  if (call.op == kOpDescribe) {
    WriteNoAccept(call);  // nothing to accept
    const RComposant& r = CallRecord(call);
    switch (r.RNumCompo) {
      case kKindResistor:
        WriteFixed(call, FixedKind::kConstant, 0.0);
        break;
      case kKindCapacitor:
        WriteFixed(call, FixedKind::kCapacitor, r.RDonne[kValue]);
        break;
      case kKindInductor:
        WriteFixed(call, FixedKind::kInductor, r.RDonne[kValue]);
        break;
      default:
        break;  // coupled windings: asked at every load
    }
    return true;
  }
  if (call.op != kOpTimeZero && call.op != kOpLoad) return true;  // no corners
  const RComposant& r = CallRecord(call);
  const bool time_zero = call.op == kOpTimeZero;
  BranchEquation eq;
  switch (r.RNumCompo) {
    case kKindResistor:
      eq = ResistorEquation(r.RDonne[kValue]);
      break;
    case kKindCapacitor:
      // CapacitorEquation ignores the companion and start values at time zero, so zeros are enough
      // there.
      eq = CapacitorEquation(time_zero, r.RDonne[kValue], InitialCondition(r),
                             time_zero ? Companion{} : ReadCompanion(call),
                             time_zero ? 0.0 : StartVoltage(call), time_zero ? 0.0 : StartCurrent(call));
      break;
    case kKindInductor:
      eq = InductorEquation(time_zero, r.RDonne[kValue], InitialCondition(r),
                            time_zero ? Companion{} : ReadCompanion(call),
                            time_zero ? 0.0 : StartVoltage(call), time_zero ? 0.0 : StartCurrent(call));
      break;
    case kKindCoupledPrimary:
    case kKindCoupledSecondary:
      eq = Winding(call, r, time_zero, time_zero ? Companion{} : ReadCompanion(call));
      break;
    default:
      return false;
  }
  WriteEquation(call, eq);
  return true;
}

}  // namespace lscomp::passive
