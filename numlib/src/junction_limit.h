// Limiting of a junction voltage between Newton iterations, so that the
// exponential of a diode is never evaluated far from where it was linearised.
#pragma once

namespace numlib {

// What a device declares about the junction of its branch.
struct JunctionData {
  double nVt = 0.0;  // emission coefficient times thermal voltage (V); > 0 marks a junction
  double is = 0.0;   // saturation current (A)
  double rs = 0.0;   // series resistance (ohm)
  double bv = 0.0;   // breakdown voltage (V); 0: none
  bool IsJunction() const { return nVt > 0.0; }
};

struct LimitedVoltage {
  double value = 0.0;
  bool limited = false;
};

// Critical voltage above which a step of the junction voltage is limited:
// where the exponential's curvature makes a full Newton step unreliable.
double CriticalVoltage(const JunctionData& junction);

// The junction voltage to linearise at, given the voltage the last solution
// proposes and the voltage of the previous linearisation: forward steps above
// the critical voltage are compressed logarithmically, and so are steps deep
// into reverse breakdown.
LimitedVoltage LimitJunctionVoltage(double proposed, double previous, const JunctionData& junction);

}  // namespace numlib
