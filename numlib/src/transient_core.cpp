#include "numlib/src/transient_core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "plat/thread.h"

namespace numlib {
namespace {

bool WithinTolerance(double now, double before, double reltol, double abstol) {
  return std::fabs(now - before) <= reltol * std::max(std::fabs(now), std::fabs(before)) + abstol;
}

// Relative distance from time zero below which a sub-step counts as the first.
constexpr double kTimeZeroSlack = 1e-9;
// Largest relative tolerance taken from the block.
constexpr double kMaxRelativeTolerance = 0.1;
constexpr double kDefaultRelativeTolerance = 1e-3;

}  // namespace

double RelativeTolerance(double vpci) {
  return vpci > 0.0 && vpci <= kMaxRelativeTolerance ? vpci : kDefaultRelativeTolerance;
}

bool StartsAtTimeZero(const StepSettings& s) {
  return std::fabs(s.timeEnd - s.h) <= kTimeZeroSlack * std::fabs(s.h);
}

void TransientCore::SetTopology(std::vector<BranchEnds> ends, int vertexCount) {
  ends_ = std::move(ends);
  vertexCount_ = vertexCount;
  junctions_.assign(ends_.size(), JunctionData{});
  needsAccept_.assign(ends_.size(), true);
  equations_.assign(ends_.size(), BranchEquation{});
  described_ = false;
}

bool TransientCore::Describe(DeviceSet& devices) {
  described_ = false;
  for (std::size_t k = 0; k < ends_.size(); ++k) {
    JunctionData j;
    bool needsAccept = true;
    if (!devices.Describe(static_cast<int>(k), j, needsAccept)) return false;
    needsAccept_[k] = needsAccept;
    if (!std::isfinite(j.nVt) || !std::isfinite(j.is) || !std::isfinite(j.rs) || !std::isfinite(j.bv)) return false;
    junctions_[k] = j;
  }
  described_ = true;
  return true;
}

void TransientCore::StartIterateFromAccepted(StepArrays& a) {
  for (std::size_t k = 0; k < ends_.size(); ++k) {
    a.vj[k] = a.v0[k];
    a.ij[k] = a.i0[k];
    if (junctions_[k].IsJunction()) a.jv[k] = a.v0[k] - junctions_[k].rs * a.i0[k];
  }
}

Outcome TransientCore::BeginSubStep(DeviceSet& devices, StepArrays& a, const StepSettings& s,
                                    bool* timeZeroFailed) {
  if (timeZeroFailed != nullptr) *timeZeroFailed = false;
  if (!(s.h > 0.0) || !std::isfinite(s.h) || !std::isfinite(s.timeEnd)) return Outcome::kFailed;
  const bool timeZero = StartsAtTimeZero(s);
  if ((timeZero || !described_) && !Describe(devices)) return Outcome::kFailed;
  if (timeZero) {
    StartIterateFromAccepted(a);
    const Outcome o = IterateToConvergence(devices, a, s, true);
    if (o == Outcome::kStopped) return o;
    if (o == Outcome::kConverged) {
      std::copy(a.vj.begin(), a.vj.end(), a.v0.begin());
      std::copy(a.ij.begin(), a.ij.end(), a.i0.begin());
    } else if (timeZeroFailed != nullptr) {
      *timeZeroFailed = true;
    }
    const Outcome started = StartingSteps(devices, a, s);
    if (started != Outcome::kConverged) return started;
  }
  StartIterateFromAccepted(a);
  return Outcome::kNotConverged;
}

// The switching-on at time 0 excites every fast mode of the circuit. The
// trapezoidal rule carries a mode much faster than its step on as an
// alternation that hardly decays, so the first sub-step of a run begins with
// backward-Euler steps growing by 4 from h/4^9 to h/16, the last one taken
// twice, which damp every mode faster than about h/16 by a factor of 1e-10
// or more; their error is first order but of the order of (step/h)² of the
// switching-on transient, below the tolerances. The rest of the sub-step is
// one trapezoidal step.
Outcome TransientCore::StartingSteps(DeviceSet& devices, StepArrays& a, const StepSettings& s) {
  double t = 0.0;
  for (int m = 0; m < kStartingSteps; ++m) {
    const double length = StartingStepLength(s.h, m);
    StepSettings step = s;
    step.h = length;
    step.timeEnd = t + length;
    StartIterateFromAccepted(a);
    const Outcome o = IterateToConvergence(devices, a, step, false, Method::kBackwardEuler);
    if (o != Outcome::kConverged) return o;
    std::copy(a.vj.begin(), a.vj.end(), a.v0.begin());
    std::copy(a.ij.begin(), a.ij.end(), a.i0.begin());
    t += length;
  }
  return Outcome::kConverged;
}

double StartingStepLength(double h, int m) {
  double length = h / 16.0;
  for (int k = m; k < kStartingSteps - 2; ++k) length /= 4.0;
  return length;
}

StepSettings MainStep(const StepSettings& s) {
  if (!StartsAtTimeZero(s)) return s;
  StepSettings main = s;
  double start = 0.0;
  for (int m = 0; m < kStartingSteps; ++m) start += StartingStepLength(s.h, m);
  main.h = s.timeEnd - start;
  return main;
}

Outcome TransientCore::Iterate(DeviceSet& devices, StepArrays& a, const StepSettings& s, bool timeZero,
                               Method method) {
  const std::size_t nb = ends_.size();
  EquationRequest request;
  request.timeZero = timeZero;
  request.time = timeZero ? 0.0 : s.timeEnd;
  request.coefficients = method == Method::kBackwardEuler ? BackwardEuler(s.h) : Trapezoidal(s.h);
  bool anyLimited = false;
  bool allLinear = true;
  for (std::size_t k = 0; k < nb; ++k) {
    const JunctionData& j = junctions_[k];
    request.limited = false;
    request.junctionVoltage = 0.0;
    if (j.IsJunction()) {
      const LimitedVoltage lim = LimitJunctionVoltage(a.vj[k] - j.rs * a.ij[k], a.jv[k], j);
      a.jv[k] = lim.value;
      request.junctionVoltage = lim.value;
      request.limited = lim.limited;
      anyLimited = anyLimited || lim.limited;
    }
    BranchEquation& q = equations_[k];
    q = BranchEquation{};
    if (!devices.Equation(static_cast<int>(k), request, q)) return Outcome::kFailed;
    if (!std::isfinite(q.value) || !std::isfinite(q.source) || !std::isfinite(q.coupling)) return Outcome::kFailed;
    allLinear = allLinear && !q.nonlinear;
  }
  if (!mna_.Solve(ends_, vertexCount_, equations_, voltages_, currents_)) return Outcome::kFailed;

  bool converged = true;
  for (std::size_t k = 0; k < nb && converged; ++k) {
    converged = WithinTolerance(voltages_[k], a.vj[k], s.reltol, kVoltageTolerance) &&
                WithinTolerance(currents_[k], a.ij[k], s.reltol, kCurrentTolerance);
  }
  std::copy(voltages_.begin(), voltages_.end(), a.vj.begin());
  std::copy(currents_.begin(), currents_.end(), a.ij.begin());
  if (anyLimited) return Outcome::kNotConverged;
  return allLinear || converged ? Outcome::kConverged : Outcome::kNotConverged;
}

Outcome TransientCore::IterateToConvergence(DeviceSet& devices, StepArrays& a, const StepSettings& s,
                                            bool timeZero, Method method) {
  for (int n = 0; n < kMaxInnerIterations; ++n) {
    if (plat::LoadStopFlag(s.stop)) return Outcome::kStopped;
    const Outcome o = Iterate(devices, a, s, timeZero, method);
    if (o != Outcome::kNotConverged) return o;
  }
  return Outcome::kNotConverged;
}

}  // namespace numlib
