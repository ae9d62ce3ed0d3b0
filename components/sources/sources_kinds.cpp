// Placed components of sources.dll and the records that describe them.
#include "components/sources/sources_kinds.h"

#include <cmath>

#include "components/common/codes.h"
#include "components/common/record_writer.h"
#include "components/common/spice_number.h"
#include "components/common/value_text.h"
#include "components/sources/sources_records.h"

namespace lscomp::sources {
namespace {

constexpr PinPos kTwoPins[] = {{8, 0}, {8, 15}};

// Uses the same parse as DescribeIndependent, so a count of 1 goes with a description that
// succeeds.
int32_t IndependentCount(const AComposant& c) { return ParseSource(ParamAscii(c)) ? 1 : 0; }

bool DescribeIndependent(const AComposant& c, RecordWriter& out) {
  const std::optional<SourceDescription> source = ParseSource(ParamAscii(c));
  if (!source) return false;
  // The kind comes from the placed component, which lets one function serve both the voltage and
  // the current source rows of kKinds.
  StoreSource(*source, out.Add(c.RNumCompo, 2, 0, 1));
  return true;
}

std::optional<double> Gain(const AComposant& c) { return ParseSpiceNumber(ParamAscii(c)); }

// Tests whether a number was parsed, not its value: a gain of 0 still gets its record, and Calc
// then writes the equation without a controlling branch.
int32_t CccsCount(const AComposant& c) { return Gain(c) ? 1 : 0; }

// Stores the gain and leaves the link as a marker. Calc throws a RangeError if that marker is
// still there when it needs the controlling record.
bool DescribeCccs(const AComposant& c, RecordWriter& out) {
  const std::optional<double> gain = Gain(c);
  if (!gain) return false;
  RComposant& r = out.Add(kKindCccs, 2, 0, 1);
  r.RDonne[kGain] = *gain;
  // The controlling source is named by its designator in entry 1; the engine
  // resolves the name.
  r.LienCompo = host::kUnresolvedLink;
  return true;
}

constexpr KindDesc kKinds[] = {
    {kKindVoltageSource, u"V", u"Voltage source", "VSOURCE", 16, 16, kTwoPins, IndependentCount,
     DescribeIndependent},
    {kKindCurrentSource, u"I", u"Current source", "ISOURCE", 16, 16, kTwoPins, IndependentCount,
     DescribeIndependent},
    {kKindCccs, u"F", u"Current-controlled current source", "CCCS", 16, 16, kTwoPins, CccsCount,
     DescribeCccs},
};

}  // namespace

std::span<const KindDesc> Kinds() { return kKinds; }

}  // namespace lscomp::sources
