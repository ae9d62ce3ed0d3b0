/*
 * Compresses a large voltage step to a logarithmic one and reports whether it did; reverse
 * breakdown is mirrored into the forward case so that one routine serves both sides.
 */
#include "numlib/src/junction_limit.h"

#include <algorithm>
#include <cmath>

namespace numlib {
namespace {

// Forward limiting of one exponential with thermal voltage vt.
LimitedVoltage LimitForward(double vnew, double vold, double vt, double vcrit) {
  if (vnew > vcrit && std::fabs(vnew - vold) > 2.0 * vt) {
    if (vold > 0.0) {
      // With vt 0.025, vold 0.6 and vnew 1.6, arg is 41 and the result about 0.693. A large
      // downward step can make arg zero or negative, where no logarithm exists, so vcrit is used.
      const double arg = 1.0 + (vnew - vold) / vt;
      return {arg > 0.0 ? vold + vt * std::log(arg) : vcrit, true};
    }
    return {vt * std::log(vnew / vt), true};
  }
  return {vnew, false};
}

}  // namespace

double CriticalVoltage(const JunctionData& j) {
  if (j.nVt <= 0.0 || j.is <= 0.0) return 0.0;
  return j.nVt * std::log(j.nVt / (std::sqrt(2.0) * j.is));
}

LimitedVoltage LimitJunctionVoltage(double proposed, double previous, const JunctionData& j) {
  if (!j.IsJunction() || !std::isfinite(proposed)) return {proposed, false};
  const double vcrit = CriticalVoltage(j);
  if (j.bv > 0.0 && proposed < std::min(0.0, -j.bv + 10.0 * j.nVt)) {
    // Reverse breakdown is the mirror image of the forward exponential.
    const LimitedVoltage mirrored = LimitForward(-(proposed + j.bv), -(previous + j.bv), j.nVt, vcrit);
    return {-(mirrored.value + j.bv), mirrored.limited};
  }
  return LimitForward(proposed, previous, j.nVt, vcrit);
}

}  // namespace numlib
