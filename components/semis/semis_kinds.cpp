// Placed components of semis.dll and the records that describe them.
#include "components/semis/semis_kinds.h"

#include "components/common/codes.h"
#include "components/common/record_writer.h"
#include "components/common/value_text.h"
#include "components/semis/semis_records.h"

namespace lscomp::semis {
namespace {

constexpr PinPos kTwoPins[] = {{8, 0}, {8, 15}};

// Follows the same tests as DescribeDiode, so that the count equals the records added: RS=0 gives
// 1, RS=10 gives 2, and text that does not parse gives 0 where DescribeDiode returns false.
int32_t DiodeCount(const AComposant& c) {
  const std::optional<DiodeParams> p = ParseDiodeParams(ParamAscii(c));
  if (!p) return 0;
  return p->rs > 0 ? 2 : 1;
}

bool DescribeDiode(const AComposant& c, RecordWriter& out) {
  const std::optional<DiodeParams> p = ParseDiodeParams(ParamAscii(c));
  if (!p) return false;
  const bool series = p->rs > 0;
  // Without a series resistance the junction itself reaches pin 1; otherwise it stops at the
  // internal node. The reference is used again after the second Add, which must therefore leave it
  // valid.
  RComposant& junction = out.Add(kKindDiode, 2, 0, series ? kInternalEnd : 1);
  junction.RDonne[kIs] = p->is;
  junction.RDonne[kN] = p->n;
  junction.RDonne[kBv] = p->bv;
  junction.RDonne[kIbv] = p->ibv;
  junction.RDonne[kRs] = p->rs;
  if (series) {
    RComposant& rs = out.Add(kKindDiodeSeries, 2, kInternalEnd, 1);
    rs.RDonne[kRsValue] = p->rs;
    out.Join(junction, 1, rs, 0);
  }
  return true;
}

constexpr KindDesc kKinds[] = {
    {kKindDiode, u"D", u"Diode", "DIODE", 16, 16, kTwoPins, DiodeCount, DescribeDiode},
};

}  // namespace

std::span<const KindDesc> Kinds() { return kKinds; }

}  // namespace lscomp::semis
