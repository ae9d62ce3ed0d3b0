/*
 * Finds the next corner by keeping one answer per branch and asking a device only when its answer
 * no longer covers t; a summary over all answers lets repeated calls inside the same interval skip
 * the loop.
 */
#include "numlib/src/breakpoints.h"

#include <cmath>
#include <cstddef>

namespace numlib {

void Breakpoints::Reset(int branchCount, double displayStep) {
  answers_.assign(static_cast<std::size_t>(branchCount > 0 ? branchCount : 0), Answer{});
  displayStep_ = displayStep;
  summaryKnown_ = false;
}

bool Breakpoints::Next(DeviceSet& devices, double t, double& corner) {
  if (summaryKnown_ && latestAsked_ <= t && t < earliestCorner_) {
    corner = earliestCorner_;
    return true;
  }
  summaryKnown_ = false;
  corner = INFINITY;
  double latest = -INFINITY;
  for (std::size_t k = 0; k < answers_.size(); ++k) {
    Answer& a = answers_[k];
    if (!a.known || t < a.askedAt || t >= a.corner) {
      double c = INFINITY;
      if (!devices.NextCorner(static_cast<int>(k), t, displayStep_, c)) return false;
      a.askedAt = t;
      // A corner at or before t counts as none, which keeps the result strictly after t.
      a.corner = c > t ? c : INFINITY;
      a.known = true;
    }
    if (a.corner < corner) corner = a.corner;
    if (a.askedAt > latest) latest = a.askedAt;
  }
  summaryKnown_ = true;
  latestAsked_ = latest;
  earliestCorner_ = corner;
  return true;
}

}  // namespace numlib
