#pragma once
// Branch records of semis.dll: what each record kind keeps in RDonne.
//
// Diode junction (kind 1), from pin 0 (anode) to pin 1 (cathode) or, with a
//   series resistance, to the internal node: RDonne[kIs], [kN], [kBv] (0: no
//   breakdown), [kIbv], [kRs] (for information).
// Series resistance (kind 2), written only when RS > 0: from the internal
//   node to pin 1 (cathode), RDonne[kRsValue] ohms. The internal node joins
//   end 1 of the junction record and end 0 of this record.

#include "components/semis/diode_model.h"
#include "host/records.h"

namespace lscomp::semis {

inline constexpr int kIs = 0;
inline constexpr int kN = 1;
inline constexpr int kBv = 2;
inline constexpr int kIbv = 3;
inline constexpr int kRs = 4;
inline constexpr int kRsValue = 0;

// The diode parameters kept in a junction record.
inline DiodeParams JunctionParams(const RComposant& r) {
  DiodeParams p;
  p.is = r.RDonne[kIs];
  p.n = r.RDonne[kN];
  p.bv = r.RDonne[kBv];
  p.ibv = r.RDonne[kIbv];
  p.rs = 0.0;  // carried by its own record
  return p;
}

}  // namespace lscomp::semis
