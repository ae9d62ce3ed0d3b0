#include "numlib/src/breakpoints.h"

#include <cmath>
#include <cstddef>

namespace numlib {

void Breakpoints::Reset(int branchCount, double displayStep) {
  answers_.assign(static_cast<std::size_t>(branchCount > 0 ? branchCount : 0), Answer{});
  displayStep_ = displayStep;
}

bool Breakpoints::Next(DeviceSet& devices, double t, double& corner) {
  corner = INFINITY;
  for (std::size_t k = 0; k < answers_.size(); ++k) {
    Answer& a = answers_[k];
    if (!a.known || t < a.askedAt || t >= a.corner) {
      double c = INFINITY;
      if (!devices.NextCorner(static_cast<int>(k), t, displayStep_, c)) return false;
      a.askedAt = t;
      a.corner = c > t ? c : INFINITY;
      a.known = true;
    }
    if (a.corner < corner) corner = a.corner;
  }
  return true;
}

}  // namespace numlib
