// Sine and cosine of our own against the maths library, in every quadrant.
#include "draw/portable_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace widgets {
namespace {

TEST(PortableTrig, AgreesWithTheMathsLibraryInEveryQuadrant) {
  const double pi = std::numbers::pi;
  // Includes both sides of pi / 4, the quadrant boundaries, negative angles and several full
  // turns.
  const double angles[] = {0,         1e-300, 1e-8, 0.3,        pi / 4, pi / 4 + 1e-9, 1.0,          pi / 2,   2.0,
                           2.6179938, pi,     3.5,  4.71238898, 5.9,    2 * pi,        2 * pi + 0.1, 10.0,     -0.7,
                           -pi / 2,   -2.5,   -pi,  -4.0,       -6.2,   -25.0,         100.0,        1234.5678};
  for (double a : angles) {
    // The tolerance is absolute up to 1 and then grows with the angle, to 4e-14 at 100, as
    // reducing a large angle loses precision.
    EXPECT_NEAR(draw::PortableSin(a), std::sin(a), 4e-16 * std::max(1.0, std::abs(a))) << a;
    EXPECT_NEAR(draw::PortableCos(a), std::cos(a), 4e-16 * std::max(1.0, std::abs(a))) << a;
    // Symmetry is checked for exact equality, without a tolerance.
    EXPECT_EQ(draw::PortableSin(-a), -draw::PortableSin(a)) << a;
    EXPECT_EQ(draw::PortableCos(-a), draw::PortableCos(a)) << a;
  }
  EXPECT_EQ(draw::PortableSin(0), 0.0);
  EXPECT_EQ(draw::PortableCos(0), 1.0);
  // For so small an angle the cubic term vanishes, so the sine is the angle itself.
  EXPECT_EQ(draw::PortableSin(1e-300), 1e-300);
}

}  // namespace
}  // namespace widgets
