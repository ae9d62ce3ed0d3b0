// Placed components of passive.dll and the records that describe them.
#include "components/passive/passive_kinds.h"

#include <cmath>

#include "components/common/codes.h"
#include "components/common/record_writer.h"
#include "components/common/value_text.h"
#include "components/passive/passive_records.h"

namespace lscomp::passive {
namespace {

constexpr PinPos kTwoPins[] = {{8, 0}, {8, 15}};
constexpr PinPos kFourPins[] = {{0, 0}, {0, 15}, {31, 0}, {31, 15}};

// Zero ohms is refused because ResistorEquation divides by it, while a negative resistance passes.
// Zero farads is allowed, since the capacitance is only multiplied.
bool ValueUsable(uint16_t kind, double v) {
  if (!std::isfinite(v)) return false;
  switch (kind) {
    case kKindResistor: return v != 0.0;
    case kKindCapacitor: return v >= 0.0;
    default: return v > 0.0;  // inductor
  }
}

int32_t SimpleCount(const AComposant& c) {
  const std::optional<ValueWithIc> p = ParseValueWithIc(ParamAscii(c));
  if (!p || !ValueUsable(c.RNumCompo, p->value)) return 0;
  // ParseValueWithIc accepts IC for every kind, so a resistor that carries one has to be refused
  // here.
  if (c.RNumCompo == kKindResistor && p->ic) return 0;
  return 1;
}

bool DescribeSimple(const AComposant& c, RecordWriter& out) {
  const std::optional<ValueWithIc> p = ParseValueWithIc(ParamAscii(c));
  // Applies SimpleCount's rules again, so a record is written exactly when the count is 1.
  if (!p || SimpleCount(c) != 1) return false;
  RComposant& r = out.Add(c.RNumCompo, 2, 0, 1);
  r.RDonne[kValue] = p->value;
  if (p->ic) {
    r.RDonne[kIc] = *p->ic;
    // Tells a given IC=0 from none at all; Add has already zeroed both fields.
    r.RDonne[kIcGiven] = 1.0;
  }
  return true;
}

int32_t CoupledCount(const AComposant& c) { return ParseCoupled(ParamAscii(c)) ? 2 : 0; }

bool DescribeCoupled(const AComposant& c, RecordWriter& out) {
  const std::optional<CoupledParams> p = ParseCoupled(ParamAscii(c));
  if (!p) return false;
  // For L1=1m L2=4m K=0.5 the root is 2e-3, so M is 1e-3. ParseCoupled guarantees inductances
  // above 0, and the sign of K carries over into M.
  const double m = p->k * std::sqrt(p->l1 * p->l2);
  // The two windings must be written back to back, primary first, or the partner offsets +1 and -1
  // would miss.
  RComposant& first = out.Add(kKindCoupledPrimary, 2, 0, 1);
  first.RDonne[kValue] = p->l1;
  first.RDonne[kMutual] = m;
  first.RDonne[kPartner] = 1.0;
  if (p->ic1) {
    first.RDonne[kIc] = *p->ic1;
    first.RDonne[kIcGiven] = 1.0;
  }
  RComposant& second = out.Add(kKindCoupledSecondary, 2, 2, 3);
  second.RDonne[kValue] = p->l2;
  second.RDonne[kMutual] = m;
  second.RDonne[kPartner] = -1.0;
  if (p->ic2) {
    second.RDonne[kIc] = *p->ic2;
    second.RDonne[kIcGiven] = 1.0;
  }
  return true;
}

// R, C and L share SimpleCount and DescribeSimple, which works because their placed kind is also
// their record kind; coupled inductors need two records and so have their own functions.
constexpr KindDesc kKinds[] = {
    {kKindResistor, u"R", u"Resistor", "RESISTOR", 16, 16, kTwoPins, SimpleCount, DescribeSimple},
    {kKindCapacitor, u"C", u"Capacitor", "CAPACITOR", 16, 16, kTwoPins, SimpleCount, DescribeSimple},
    {kKindInductor, u"L", u"Inductor", "INDUCTOR", 16, 16, kTwoPins, SimpleCount, DescribeSimple},
    {kKindCoupled, u"K", u"Coupled inductors", "COUPLED", 32, 16, kFourPins, CoupledCount,
     DescribeCoupled},
};

}  // namespace

std::span<const KindDesc> Kinds() { return kKinds; }

}  // namespace lscomp::passive
