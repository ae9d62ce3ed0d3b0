// The equation a device gives for its branch, in one of two forms, with an
// optional term in the current of another (controlling) branch i_c:
//   Norton:   i = G·v + J + K·i_c
//   Thevenin: v = R·i + E + K·i_c
// v = V(end 0) - V(end 1); i flows from end 0 through the element to end 1.
#pragma once

namespace numlib {

enum class BranchForm { kNorton = 1, kThevenin = 2 };

struct BranchEquation {
  BranchForm form = BranchForm::kNorton;
  double value = 0.0;    // G (siemens) or R (ohms)
  double source = 0.0;   // J (amperes) or E (volts)
  double coupling = 0.0; // K; 0: no controlling branch
  int controlBranch = -1;// branch index of i_c when coupling != 0
  bool nonlinear = false;// the equation depends on the operating point
};

// Coefficients of the integration formula for the derivative of a state
// quantity y at the end of a step of length h:
//   y'(t+h) = c0·y(t+h) + c1·y(t) + c2·y'(t)
struct IntegrationCoefficients {
  double c0 = 0.0;
  double c1 = 0.0;
  double c2 = 0.0;
  double h = 0.0;
};

// The trapezoidal rule: c0 = 2/h, c1 = -2/h, c2 = -1.
inline IntegrationCoefficients Trapezoidal(double h) { return {2.0 / h, -2.0 / h, -1.0, h}; }
// Backward Euler: c0 = 1/h, c1 = -1/h, c2 = 0.
inline IntegrationCoefficients BackwardEuler(double h) { return {1.0 / h, -1.0 / h, 0.0, h}; }

}  // namespace numlib
