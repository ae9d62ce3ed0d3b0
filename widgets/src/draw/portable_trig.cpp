// Range reduction to [-pi/4, pi/4] by multiples of pi/2, then Taylor
// polynomials short enough that their truncation error is below the
// rounding error.
#include "draw/portable_trig.h"

#include <cmath>

namespace widgets::draw {

namespace {

// pi/2 in two parts: the first with 33 significant bits, so that k times it
// is exact for any quadrant count k this code sees, the second the rest.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kHalfPi = 1.57079632679489661923;

struct Reduced {
  double r;       // in [-pi/4, pi/4] (a little more for huge arguments)
  long quadrant;  // x = r + quadrant * pi/2, taken mod 4
};

Reduced Reduce(double x) {
  const double k = std::nearbyint(x / kHalfPi);
  const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
  const long q = static_cast<long>(std::fmod(k, 4.0));
  return {r, q < 0 ? q + 4 : q};
}

// sin r and cos r on [-pi/4, pi/4]: terms up to r^17 and r^18, the next
// below 1e-19.
double SinKernel(double r) {
  const double r2 = r * r;
  double p = 1.0 / 355687428096000.0;  // 1/17!
  p = p * r2 - 1.0 / 1307674368000.0;  // 1/15!
  p = p * r2 + 1.0 / 6227020800.0;     // 1/13!
  p = p * r2 - 1.0 / 39916800.0;       // 1/11!
  p = p * r2 + 1.0 / 362880.0;         // 1/9!
  p = p * r2 - 1.0 / 5040.0;           // 1/7!
  p = p * r2 + 1.0 / 120.0;            // 1/5!
  p = p * r2 - 1.0 / 6.0;              // 1/3!
  return r + r * r2 * p;
}

double CosKernel(double r) {
  const double r2 = r * r;
  double p = -1.0 / 6402373705728000.0;  // 1/18!
  p = p * r2 + 1.0 / 20922789888000.0;   // 1/16!
  p = p * r2 - 1.0 / 87178291200.0;      // 1/14!
  p = p * r2 + 1.0 / 479001600.0;        // 1/12!
  p = p * r2 - 1.0 / 3628800.0;          // 1/10!
  p = p * r2 + 1.0 / 40320.0;            // 1/8!
  p = p * r2 - 1.0 / 720.0;              // 1/6!
  p = p * r2 + 1.0 / 24.0;               // 1/4!
  return 1.0 - 0.5 * r2 + r2 * r2 * p;
}

}  // namespace

double PortableSin(double x) {
  const Reduced v = Reduce(x);
  switch (v.quadrant) {
    case 0: return SinKernel(v.r);
    case 1: return CosKernel(v.r);
    case 2: return -SinKernel(v.r);
    default: return -CosKernel(v.r);
  }
}

double PortableCos(double x) {
  const Reduced v = Reduce(x);
  switch (v.quadrant) {
    case 0: return CosKernel(v.r);
    case 1: return -SinKernel(v.r);
    case 2: return -CosKernel(v.r);
    default: return SinKernel(v.r);
  }
}

}  // namespace widgets::draw
