// The equation a device gives for its branch, in one of two forms, with an
// optional term in the current of another (controlling) branch i_c:
//   Norton:   i = G·v + J + K·i_c
//   Thevenin: v = R·i + E + K·i_c
// v = V(end 0) - V(end 1); i flows from end 0 through the element to end 1.
#pragma once

#include <cstdint>

namespace numlib {

enum class BranchForm : uint8_t { kNorton = 1, kThevenin = 2 };

// 32 bytes: the passes over every branch's equation read them in a stream.
struct BranchEquation {
  double value = 0.0;    // G (siemens) or R (ohms)
  double source = 0.0;   // J (amperes) or E (volts)
  double coupling = 0.0; // K; 0: no controlling branch
  int controlBranch = -1;// branch index of i_c when coupling != 0
  BranchForm form = BranchForm::kNorton;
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

// TR-BDF2 with the stage point gamma = 2 - sqrt(2): a step of length h is a
// trapezoidal stage to t + gamma·h followed by a second-order backward
// difference stage to t + h through the three points t, t + gamma·h, t + h.
// With this gamma both stages have the same c0 = 2/(gamma·h), hence the
// same iteration matrix. The second stage is written in the companion form
// of a one-point formula, y'(t+h) = c0·y(t+h) - c0·y*, with the history
// point y* = a·y(t + gamma·h) + b·y(t) (a + b = 1): a device that forms its
// history from the start point it is handed and the coefficients evaluates
// it exactly when handed y* as that point.
inline constexpr double kTrBdf2Gamma = 0.58578643762690495119;  // 2 - sqrt(2)
inline constexpr double kTrBdf2HistoryA = 1.0 / (kTrBdf2Gamma * (2.0 - kTrBdf2Gamma));
inline constexpr double kTrBdf2HistoryB = 1.0 - kTrBdf2HistoryA;  // -(1-gamma)²/(gamma(2-gamma))
// Local error of a step: K·h³ times the third derivative of y, estimated
// from the derivatives f of y at the three points as
//   2·K·h·(f(t)/gamma - f(t+gamma·h)/(gamma(1-gamma)) + f(t+h)/(1-gamma)).
inline constexpr double kTrBdf2ErrorConstant =
    (-3.0 * kTrBdf2Gamma * kTrBdf2Gamma + 4.0 * kTrBdf2Gamma - 2.0) / (12.0 * (2.0 - kTrBdf2Gamma));
// The c0 of both stages of a step of length h.
inline double TrBdf2C0(double h) { return 2.0 / (kTrBdf2Gamma * h); }
// The trapezoidal stage (length gamma·h) and the backward-difference stage.
inline IntegrationCoefficients TrBdf2First(double h) {
  const double c0 = TrBdf2C0(h);
  return {c0, -c0, -1.0, kTrBdf2Gamma * h};
}
inline IntegrationCoefficients TrBdf2Second(double h) {
  const double c0 = TrBdf2C0(h);
  return {c0, -c0, 0.0, h};
}

}  // namespace numlib
