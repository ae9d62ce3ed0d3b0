// The integration of one step of the engine, from Dxt - T to Dxt, in
// internal steps chosen by an estimate of the local error: TR-BDF2 steps
// (L-stable, second order, one iteration matrix for both stages, embedded
// error estimate), a backward-Euler step after every discontinuity (time 0
// and every corner of a source), every corner landed on exactly. The steps'
// lengths are T / 2^k, so that the factorisations of a few levels serve the
// whole run; a step that lands on a corner or returns to the grid after one
// is the exception.
//
// The intermediate points are kept here; the point the engine step starts
// from is read from the engine's arrays and the end point is handed back in
// the iterate arrays. The steps chosen depend on nothing else, so that a
// step solved again from the engine's saved state, or by a library that lost
// what it kept (the devices' corners, which it asks again), gives the same
// result.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "numlib/src/breakpoints.h"
#include "numlib/src/transient_core.h"

namespace numlib {

struct CallSettings {
  double timeEnd = 0.0;      // Dxt: the end of the engine's step
  double length = 0.0;       // T: its length
  double displayStep = 0.0;  // the display step
  double reltol = 1e-3;      // relative tolerance of the Newton iterations and of the local error
  const volatile uint8_t* stop = nullptr;  // stop-request byte, may be null
};

// The engine's arrays of a step: its start point and the iterate, which
// receives the end point.
struct EngineArrays {
  std::span<double> v0;  // Vm: branch voltages at the start
  std::span<double> i0;  // Par: branch currents at the start
  IterateArrays it;      // Vj, Aj, Am
};

// Levels of the internal steps: T / 2^k for k = 0 .. kMaxLevel. The engine
// is told of non-convergence only when a step of the finest level fails.
inline constexpr int kMaxLevel = 30;
// Level of the damped step after a discontinuity (about T / 1000).
inline constexpr int kRestartLevel = 10;
// Newton iterations allowed for one stage before its step is shortened.
inline constexpr int kStageIterations = 25;

class StepIntegrator {
 public:
  // A new topology: forgets everything kept.
  void Reset(int branchCount);

  // Integrates the engine's step. `start` are the arrays handed to the
  // devices as the start point of each internal step (the library's own);
  // the engine's start point is written into them at the beginning. A step
  // that starts at time 0 first solves the consistent state at time 0 and
  // writes it into the engine's start point (`timeZeroFailed` tells when none
  // was found). On kConverged the iterate arrays hold the end point.
  Outcome Integrate(TransientCore& core, DeviceSet& devices, EngineArrays& a, std::span<double> startV,
                    std::span<double> startI, const CallSettings& s, bool* timeZeroFailed);

  // Internal steps accepted and rejected since the start of the run.
  int64_t Steps() const { return steps_; }
  int64_t Rejections() const { return rejections_; }

 private:
  enum class Kind { kDamped, kTrBdf2 };
  // One internal step from the kept point (t, point_) to tEnd, of length h
  // (tEnd - t up to rounding); the result in end_; `ratio`
  // is the estimated local error over its tolerance (0 for a damped step).
  Outcome Step(TransientCore& core, DeviceSet& devices, EngineArrays& a, std::span<double> startV,
               std::span<double> startI, const CallSettings& s, Kind kind, double t, double tEnd, double h,
               double& ratio);
  double ErrorRatio(const TransientCore& core, double h, double reltol);
  // end_ := the iterate's point, with its sizes.
  void KeepEnd(const IterateArrays& it);
  void Accept();

  // The points of a step, each the branch voltages followed by the branch
  // currents (so that the error estimate reaches a branch's state and
  // derivative, whichever they are, by an offset).
  std::size_t branches_ = 0;
  std::vector<double> point_;  // the latest accepted internal point
  std::vector<double> stage_;  // the stage point t + gamma·h
  std::vector<double> end_;    // the end of the step being tried
  // The largest branch voltage and current of the kept point (when known)
  // and of the end of the step being tried (found as it is kept).
  bool pointScaleKnown_ = false;
  // Whether the iterate arrays hold the kept point (the end of the step
  // accepted last, left there by its solution).
  bool iterateAtPoint_ = false;
  double pointScaleV_ = 0.0, pointScaleI_ = 0.0;
  double endScaleV_ = 0.0, endScaleI_ = 0.0;
  // The place in the core's list of storage branches of the worst branch of
  // the last error estimate (past the end: none); a hint alone.
  std::size_t lastWorst_ = SIZE_MAX;
  Breakpoints corners_;
  double cornersStep_ = -1.0;            // display step the corners were asked for
  int64_t steps_ = 0, rejections_ = 0;
};

}  // namespace numlib
