// One sub-step of the transient solution, Newton iteration by iteration, on
// the arrays that carry the state: the accepted point (v0, i0) at the start
// of the sub-step, the iterate (vj, ij) and the junction voltages of the
// latest linearisation (jv). Holds no value that the next iteration or sub-step
// needs beyond those arrays, except caches (junction data, factorisation).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "numlib/src/device_set.h"
#include "numlib/src/loop_matrix.h"
#include "numlib/src/mna_system.h"

namespace numlib {

struct StepArrays {
  std::span<double> v0;  // branch voltages at the start of the sub-step
  std::span<double> i0;  // branch currents at the start of the sub-step
  std::span<double> vj;  // branch voltages of the latest solution
  std::span<double> ij;  // branch currents of the latest solution
  std::span<double> jv;  // junction voltage of the latest linearisation (junction branches)
};

struct StepSettings {
  double timeEnd = 0.0;  // time at the end of the sub-step
  double h = 0.0;        // sub-step length
  double reltol = 1e-3;  // relative tolerance of the convergence test
  const volatile uint8_t* stop = nullptr;  // stop-request byte, may be null
};

enum class Outcome { kConverged, kNotConverged, kFailed, kStopped };

// Absolute tolerances of the convergence test.
inline constexpr double kVoltageTolerance = 1e-6;  // volts
inline constexpr double kCurrentTolerance = 1e-12; // amperes
// Most iterations of the time-zero solution and of a whole step in one call.
inline constexpr int kMaxInnerIterations = 100;

// Relative tolerance from the block's VPci: taken when in (0, 0.1], else 1e-3.
double RelativeTolerance(double vpci);

// True when the sub-step ending at timeEnd begins at time 0.
bool StartsAtTimeZero(const StepSettings& s);

// Backward-Euler steps at the start of a run (see TransientCore::BeginSubStep).
inline constexpr int kStartingSteps = 9;
// Length of starting step m (0 .. kStartingSteps - 1) of a sub-step of length h.
double StartingStepLength(double h, int m);

// The settings of a sub-step's Newton iterations: the sub-step itself, or
// for the first sub-step of a run the trapezoidal step that follows the
// starting steps.
StepSettings MainStep(const StepSettings& s);

enum class Method { kTrapezoidal, kBackwardEuler };

class TransientCore {
 public:
  void SetTopology(std::vector<BranchEnds> ends, int vertexCount);
  const std::vector<BranchEnds>& Ends() const { return ends_; }
  int VertexCount() const { return vertexCount_; }
  int BranchCount() const { return static_cast<int>(ends_.size()); }

  // Asks every device for its junction data.
  bool Describe(DeviceSet& devices);
  bool Described() const { return described_; }
  // Whether branch k's device wants the accept operation (true unless a
  // description said otherwise).
  bool NeedsAccept(int k) const {
    return !described_ || k < 0 || static_cast<std::size_t>(k) >= needsAccept_.size() ||
           needsAccept_[static_cast<std::size_t>(k)];
  }
  void ForgetDescription() { described_ = false; }

  // Starts a sub-step: the devices' junction data at the start of a run (or
  // when not known); when the sub-step starts at time 0, a consistent state
  // at time 0 (`timeZeroFailed` tells when none was found and the state was
  // left as it was) followed by the starting steps, written into v0, i0
  // (the iterations that follow then use MainStep(s)); iterate := accepted
  // point.
  Outcome BeginSubStep(DeviceSet& devices, StepArrays& a, const StepSettings& s, bool* timeZeroFailed);

  // One Newton iteration: limited junction voltages, the devices' equations,
  // one solution, the convergence test against the previous iterate.
  Outcome Iterate(DeviceSet& devices, StepArrays& a, const StepSettings& s, bool timeZero,
                  Method method = Method::kTrapezoidal);

  // Iterates until convergence, at most kMaxInnerIterations times, testing
  // the stop request before each iteration.
  Outcome IterateToConvergence(DeviceSet& devices, StepArrays& a, const StepSettings& s, bool timeZero,
                               Method method = Method::kTrapezoidal);

  int64_t Factorisations() const { return mna_.Factorisations(); }

 private:
  void StartIterateFromAccepted(StepArrays& a);
  Outcome StartingSteps(DeviceSet& devices, StepArrays& a, const StepSettings& s);

  std::vector<BranchEnds> ends_;
  int vertexCount_ = 0;
  std::vector<JunctionData> junctions_;
  std::vector<bool> needsAccept_;
  bool described_ = false;
  std::vector<BranchEquation> equations_;
  std::vector<double> voltages_, currents_;
  MnaSystem mna_;
};

}  // namespace numlib
