/*
 * Appends one component's branch records to the engine's array and links their ends. Index and
 * running number are references to the caller's variables, so progress shows there at once. From
 * index 5 and running number 9, two Add calls fill 5 and 6 with numbers 10 and 11, leaving index
 * 6.
 */
#include "components/common/record_writer.h"

#include <limits>

namespace lscomp {

RecordWriter::RecordWriter(PTRc& records, uint16_t& index, uint16_t& running, uint32_t code,
                           int32_t component)
    : records_(records), index_(index), running_(running), code_(code), component_(component) {}

RComposant& RecordWriter::Add(uint16_t kind, uint16_t pins, int16_t pin0, int16_t pin1) {
  if (pins < 1 || pins > 2) throw host::RangeError("a record has one or two ends");
  uint16_t at = index_;
  // The index received is itself free, so the first record goes there; later calls step forward
  // first, which leaves the index on the last record written.
  if (written_ > 0) {
    if (at == std::numeric_limits<uint16_t>::max()) throw host::RangeError("record index overflows");
    ++at;
  }
  if (running_ == std::numeric_limits<uint16_t>::max())
    throw host::RangeError("running record number overflows");
  RComposant& r = records_.At(at);  // checks the index before anything is written
  index_ = at;
  ++running_;
  ++written_;
  for (double& v : r.RDonne) v = 0.0;
  r.RComposant = code_;
  r.RNumCompo = kind;
  r.AffiCompo = component_;
  r.LienCompo = 0;
  r.RangCompo = running_;
  r.RNbBorn = pins;
  for (TBorne& end : r.RBorne) {
    end.LienCode = 0;
    end.LienRang = 0;
    end.LienBorn = 0;
  }
  r.RABorn[0] = pin0;
  r.RABorn[1] = pin1;
  return r;
}

// Each end stores the other's code, running number and end number, so both records must already
// carry theirs from Add.
void RecordWriter::Join(RComposant& a, int end_a, RComposant& b, int end_b) const {
  if (end_a < 0 || end_a > 1 || end_b < 0 || end_b > 1) throw host::RangeError("record end out of range");
  a.RBorne[end_a].LienCode = b.RComposant;
  a.RBorne[end_a].LienRang = b.RangCompo;
  a.RBorne[end_a].LienBorn = static_cast<uint8_t>(end_b);
  b.RBorne[end_b].LienCode = a.RComposant;
  b.RBorne[end_b].LienRang = a.RangCompo;
  b.RBorne[end_b].LienBorn = static_cast<uint8_t>(end_a);
}

}  // namespace lscomp
