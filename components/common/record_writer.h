#pragma once
// Writing a placed component's branch records into the engine's record
// array, the way every InitParCompo of our libraries does it: records go to
// consecutive indices from the index received, each takes the next running
// number, and the index is left at the component's last record.

#include <cstdint>

#include "host/records.h"

namespace lscomp {

class RecordWriter {
 public:
  // `records`, `index` and `running` are the caller's variables (the engine's
  // record array, its next free record index and its running record
  // number); `code` is the library code, `component` the placed component's
  // index in the host's table.
  RecordWriter(PTRc& records, uint16_t& index, uint16_t& running, uint32_t code,
               int32_t component);

  // Writes the next record: kind, pin count and the component pins its two
  // ends stand for (kInternalEnd for an internal node); zero values, no
  // dependency, unlinked ends. Throws host::RangeError when the array has no
  // room or a counter overflows.
  RComposant& Add(uint16_t kind, uint16_t pins, int16_t pin0, int16_t pin1);

  // Joins end `end_a` of `a` and end `end_b` of `b` (both written by this
  // writer) as one node, on both sides.
  void Join(RComposant& a, int end_a, RComposant& b, int end_b) const;

  // Number of records written so far.
  int written() const { return written_; }

 private:
  PTRc& records_;
  uint16_t& index_;
  uint16_t& running_;
  uint32_t code_;
  int32_t component_;
  int written_ = 0;
};

}  // namespace lscomp
