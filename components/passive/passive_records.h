#pragma once
// Branch records of passive.dll: what each record kind keeps in RDonne.

#include <optional>
#include <string_view>

namespace lscomp::passive {

// Resistor (kind 1): RDonne[kValue] ohms.
// Capacitor (kind 2): RDonne[kValue] farads; initial voltage (pin 0 minus
//   pin 1) in RDonne[kIc] when RDonne[kIcGiven] is 1.
// Inductor (kind 3): RDonne[kValue] henries; initial current (from pin 0
//   through the inductor to pin 1) in RDonne[kIc] when RDonne[kIcGiven] is 1.
inline constexpr int kValue = 0;
inline constexpr int kIc = 1;
inline constexpr int kIcGiven = 2;

// Coupled inductors (placed kind 4, four pins): two records, the winding of
// pins 0-1 (record kind 4) and then the winding of pins 2-3 (record kind 5).
// Each record: own inductance in RDonne[kValue], initial current in
// RDonne[kIc] when RDonne[kIcGiven] is 1, mutual inductance M = K·√(L1·L2)
// in RDonne[kMutual], and the offset from the record to its partner winding
// (+1 for the first, −1 for the second) in RDonne[kPartner]. The dotted ends
// are pin 0 and pin 2 (record end 0 of either winding).
inline constexpr int kMutual = 3;
inline constexpr int kPartner = 4;

struct CoupledParams {
  double l1 = 0, l2 = 0, k = 0;
  std::optional<double> ic1, ic2;
};

// "L1=<H> L2=<H> K=<coupling> [IC1=<A>] [IC2=<A>]"; inductances above 0,
// |K| at most 1.
std::optional<CoupledParams> ParseCoupled(std::string_view text);

}  // namespace lscomp::passive
