// A fault of a run: an index outside an array or an integer overflow.
//
// The passes throw it where a bound or a range check fails; the thread body
// catches it and ends the run through the stop-and-report routine with the
// fault's fixed text. The site and the record tell where the check failed, so
// that two implementations of a walk can be compared fault for fault.
#pragma once

#include <cstdint>
#include <string>

#include "host/host_array.h"

namespace engine {

enum class FaultKind : uint8_t {
  Range,     // an index outside its array
  Overflow,  // an integer result outside its type
};

// Where a check failed (for diagnostics and the comparison of walks).
enum class FaultSite : uint8_t {
  Other,
  RecordIndex,    // a record index (start record, dependency target) out of range
  EndIndex,       // a record end above 1 met by a walk
  PinIndex,       // a pin or vertex-entry index above 60
  VertexNumber,   // a vertex number above 65535
  BranchNumber,   // a branch number beyond the SmallInt range
  Dependency,     // a dependency offset that overflows
};

class Fault : public host::RangeError {
 public:
  Fault(FaultKind kind, FaultSite site, int64_t record)
      : host::RangeError(kind == FaultKind::Range ? "Range check error" : "Integer overflow"),
        kind_(kind), site_(site), record_(record) {}
  FaultKind Kind() const { return kind_; }
  FaultSite Site() const { return site_; }
  int64_t Record() const { return record_; }

 private:
  FaultKind kind_;
  FaultSite site_;
  int64_t record_;
};

// Fixed texts a run ends with on a fault.
inline constexpr char16_t kRangeErrorText[] = u"Range check error";
inline constexpr char16_t kOverflowErrorText[] = u"Integer overflow";

// Clear texts for the limits of the circuit records: a run whose circuit
// needs more records, vertices or branches than their fields can number.
inline constexpr char16_t kTooManyRecordsText[] = u"Too many branch records (at most 65536)";
inline constexpr char16_t kTooManyVerticesText[] = u"Too many vertices (at most 65536)";
inline constexpr char16_t kTooManyBranchesText[] = u"Too many branches (at most 32768)";

// The text a run ends with on a fault: the limit it exceeded where that is
// known, else the generic range or overflow text.
inline const char16_t* FaultText(const Fault& f) {
  if (f.Kind() == FaultKind::Range) return kRangeErrorText;
  switch (f.Site()) {
    case FaultSite::RecordIndex:
      return kTooManyRecordsText;
    case FaultSite::VertexNumber:
      return kTooManyVerticesText;
    case FaultSite::BranchNumber:
      return kTooManyBranchesText;
    default:
      return kOverflowErrorText;
  }
}

[[noreturn]] inline void ThrowRange(FaultSite site, int64_t record) {
  throw Fault(FaultKind::Range, site, record);
}
[[noreturn]] inline void ThrowOverflow(FaultSite site, int64_t record) {
  throw Fault(FaultKind::Overflow, site, record);
}

}  // namespace engine
