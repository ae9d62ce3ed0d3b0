// Placed components of basis.dll and the records that describe them.
#include "components/basis/basis_kinds.h"

#include "components/common/codes.h"
#include "components/common/record_writer.h"

namespace lscomp::basis {
namespace {

constexpr PinPos kGroundPin[] = {{8, 0}};

int32_t GroundCount(const AComposant&) { return 1; }

bool DescribeGround(const AComposant&, RecordWriter& out) {
  out.Add(kKindGround, 1, 0, 0);
  return true;
}

constexpr KindDesc kKinds[] = {
    {kKindGround, u"Gnd", u"Ground", "GROUND", 16, 16, kGroundPin, GroundCount, DescribeGround},
};

}  // namespace

std::span<const KindDesc> Kinds() { return kKinds; }

}  // namespace lscomp::basis
