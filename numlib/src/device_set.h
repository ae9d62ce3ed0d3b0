// The devices of a circuit as the transient solution sees them: one branch
// equation per branch, asked for at an operating point. The component
// libraries' CalCompo entry points implement it (protocol_devices.h); tests
// may implement it directly.
#pragma once

#include <span>
#include <string>

#include "numlib/src/branch_equation.h"
#include "numlib/src/fixed_equation.h"
#include "numlib/src/junction_limit.h"

namespace numlib {

// Where the equation of a branch is asked for.
struct EquationRequest {
  bool timeZero = false;  // consistent state at time 0: storage elements at their initial conditions
  double time = 0.0;      // the time the equation is for (end of the step; 0 at time zero)
  IntegrationCoefficients coefficients;
  double junctionVoltage = 0.0;  // junction branches: the voltage to linearise at
  bool limited = false;          // that voltage was limited
  double displayStep = 0.0;      // the display step (a source's default edge length)
  // The start point the devices are handed, per branch (empty when not
  // known): what the library forms a capacitor's or inductor's equation from.
  std::span<const double> startV, startI;
};

// What a device tells of its branch at the start of a run.
struct DeviceDescription {
  JunctionData junction;    // all zero for a branch without a junction
  bool needsAccept = true;  // its device has something to do when a step is accepted
  FixedEquation fixed;      // its load answer as the library may form it
};

class DeviceSet {
 public:
  virtual ~DeviceSet() = default;
  // The description of branch k.
  virtual bool Describe(int k, DeviceDescription& out) = 0;
  // The equation of branch k at the iterate the solver holds.
  virtual bool Equation(int k, const EquationRequest& request, BranchEquation& out) = 0;
  // Branch k's step is final; report texts (each ended by ";") go to *reports
  // when it is not null.
  virtual bool Accept(int k, std::u16string* reports) = 0;
  // The first corner of branch k's equation strictly after time t (a time
  // where its course changes abruptly, such as a source's edge), or
  // +infinity for none. False on a device error.
  virtual bool NextCorner(int k, double t, double displayStep, double& corner) = 0;
};

}  // namespace numlib
