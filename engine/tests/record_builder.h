// Small helpers to write branch records by hand in tests.
#pragma once

#include <cstdint>
#include <vector>

#include "host/records.h"

namespace testing_records {

inline constexpr uint32_t kR = 0x1001;  // an ordinary two-pin code
inline constexpr uint32_t kG = host::kGroundCode;

// A record of component `comp` with identity (code, rang) and `ends` ends.
inline RComposant Rec(uint32_t code, uint16_t rang, int32_t comp, uint16_t ends = 2,
                      uint16_t numCompo = 1) {
  RComposant r{};
  r.RComposant = code;
  r.RNumCompo = numCompo;
  r.AffiCompo = comp;
  r.RangCompo = rang;
  r.RNbBorn = ends;
  r.RABorn[0] = 0;
  r.RABorn[1] = 1;
  return r;
}

// A ground record (one end).
inline RComposant Ground(uint16_t rang, int32_t comp) { return Rec(kG, rang, comp, 1, 0); }

// Links end e of record `from` to end f of record `to` (one side only).
inline void Link(std::vector<RComposant>& recs, std::size_t from, int e, std::size_t to, int f) {
  TBorne& b = recs[from].RBorne[e];
  b.LienCode = recs[to].RComposant;
  b.LienRang = recs[to].RangCompo;
  b.LienBorn = static_cast<uint8_t>(f);
}

// Links both sides.
inline void Join(std::vector<RComposant>& recs, std::size_t a, int e, std::size_t b, int f) {
  Link(recs, a, e, b, f);
  Link(recs, b, f, a, e);
}

}  // namespace testing_records
