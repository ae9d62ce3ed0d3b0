// A ladder schematic of a given number of branch records, as the component
// libraries would describe it: the instrument in series with a chain of
// resistors, each node shunted to a ground of its own through a component
// with two records (the shunt resistor and a shorted stub on pins of its own).
#pragma once

#include <cstdint>
#include <vector>

#include "host/records.h"

namespace ladder {

inline constexpr uint32_t kSeries = 0x2001;
inline constexpr uint32_t kShunt = 0x2002;

struct Schematic {
  std::vector<AComposant> comps;
  std::vector<RComposant> recs;
  std::vector<int32_t> AiRi;
};

inline Schematic Make(int records) {
  const int rungs = (records - 1) / 4;
  Schematic s;
  s.comps.resize(1 + 3 * static_cast<std::size_t>(rungs));
  auto comp = [&](int c, uint32_t code, uint16_t rang, uint16_t pins) {
    AComposant& a = s.comps[c];
    a.RComposant = code;
    a.RangCompo = rang;
    a.RNbBorn = pins;
  };
  auto record = [&](int c, int16_t p0, int16_t p1, uint16_t ends, uint16_t numCompo) {
    RComposant r{};
    r.RComposant = s.comps[c].RComposant;
    r.RNumCompo = numCompo;
    r.AffiCompo = c;
    r.RangCompo = static_cast<uint16_t>(s.recs.size() + 1);
    r.RNbBorn = ends;
    r.RABorn[0] = p0;
    r.RABorn[1] = p1;
    s.recs.push_back(r);
  };
  auto link = [&](int a, int p, int b, int q) {
    TBorne& pin = s.comps[a].RBorne[p];
    pin.LienCode = s.comps[b].RComposant;
    pin.LienRang = s.comps[b].RangCompo;
    pin.LienBorn = static_cast<uint8_t>(q);
  };
  // Component numbers: instrument 0; rung i: series 1+3i, shunt 2+3i, ground 3+3i.
  comp(0, host::kGroundCode, 1, 2);
  for (int i = 0; i < rungs; ++i) {
    const auto n = static_cast<uint16_t>(i + 1);
    comp(1 + 3 * i, kSeries, n, 2);
    comp(2 + 3 * i, kShunt, n, 4);
    comp(3 + 3 * i, host::kGroundCode, static_cast<uint16_t>(n + 1), 1);
  }
  for (int c = 0; c < static_cast<int>(s.comps.size()); ++c) {
    s.AiRi.push_back(static_cast<int32_t>(s.recs.size()));
    const AComposant& a = s.comps[c];
    if (c == 0) {
      record(c, 0, 1, 2, 2);
    } else if (a.RComposant == kShunt) {
      record(c, 0, 1, 2, 1);
      record(c, 2, 3, 2, 1);
    } else if (a.RComposant == host::kGroundCode) {
      record(c, 0, 0, 1, 0);
    } else {
      record(c, 0, 1, 2, 1);
    }
  }
  if (rungs > 0) link(0, 0, 3, 0);  // instrument to the first rung's ground, one side
  for (int i = 0; i < rungs; ++i) {
    const int series = 1 + 3 * i, shunt = 2 + 3 * i, ground = 3 + 3 * i;
    const int from = i == 0 ? 0 : series - 3;
    link(from, 1, series, 0);
    link(series, 0, from, 1);
    link(shunt, 0, series, 1);  // one side, except at the end of the chain
    if (i == rungs - 1) link(series, 1, shunt, 0);
    link(shunt, 1, ground, 0);
    link(ground, 0, shunt, 1);
    link(shunt, 2, shunt, 3);   // the stub
    link(shunt, 3, shunt, 2);
  }
  return s;
}

}  // namespace ladder
