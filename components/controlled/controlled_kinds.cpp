// Placed components of controlled.dll and the records that describe them.
#include "components/controlled/controlled_kinds.h"

#include <cmath>
#include <optional>

#include "components/common/codes.h"
#include "components/common/record_writer.h"
#include "components/common/spice_number.h"
#include "components/common/value_text.h"
#include "components/controlled/controlled_records.h"

namespace lscomp::controlled {
namespace {

constexpr PinPos kTwoPins[] = {{8, 0}, {8, 15}};
// Output pins on the left, control pins on the right.
constexpr PinPos kFourPins[] = {{8, 0}, {8, 15}, {24, 0}, {24, 15}};

// The whole text must be one number; counting and describing both call this, so they accept the
// same texts.
std::optional<double> Gain(const AComposant& c) {
  const std::optional<double> g = ParseSpiceNumber(ParamAscii(c));
  if (!g || !std::isfinite(*g)) return std::nullopt;
  return g;
}

// Two records, the sensing branch and the output; 0 marks a text without a usable gain.
int32_t VoltageControlledCount(const AComposant& c) { return Gain(c) ? 2 : 0; }

bool DescribeVoltageControlled(const AComposant& c, RecordWriter& out) {
  const std::optional<double> gain = Gain(c);
  if (!gain) return false;
  // The sensing branch across control pins 2 and 3 must come first, because the output finds it
  // one record back.
  out.Add(kRecordSense, 2, 2, 3);
  RComposant& o = out.Add(c.RNumCompo == kKindVcvs ? kRecordVcvs : kRecordVccs, 2, 0, 1);
  o.RDonne[kGain] = *gain;
  // Calc adds this to the output's own index: an output at index 8 reads the current of record 7.
  o.RDonne[kSensor] = -1.0;
  return true;
}

int32_t CcvsCount(const AComposant& c) { return Gain(c) ? 1 : 0; }

bool DescribeCcvs(const AComposant& c, RecordWriter& out) {
  const std::optional<double> gain = Gain(c);
  if (!gain) return false;
  RComposant& r = out.Add(kRecordCcvs, 2, 0, 1);
  r.RDonne[kGain] = *gain;
  // Add left this 0; Calc refuses both 0 and this mark, so the engine has to store the real offset
  // before a load.
  r.LienCompo = host::kUnresolvedLink;  // entry 1 names the controlling source
  return true;
}

// E and G share one pair of functions, which tell them apart by the placed kind.
constexpr KindDesc kKinds[] = {
    {kKindVcvs, u"E", u"Voltage-controlled voltage source", "VCVS", 32, 16, kFourPins, VoltageControlledCount,
     DescribeVoltageControlled},
    {kKindVccs, u"G", u"Voltage-controlled current source", "VCCS", 32, 16, kFourPins, VoltageControlledCount,
     DescribeVoltageControlled},
    {kKindCcvs, u"H", u"Current-controlled voltage source", "CCVS", 16, 16, kTwoPins, CcvsCount, DescribeCcvs},
};

}  // namespace

std::span<const KindDesc> Kinds() { return kKinds; }

}  // namespace lscomp::controlled
