// Points on the 1/256 pixel grid that the software shapes are built on.
#pragma once

#include <cmath>
#include <cstdint>

#include "widgets/draw/surface.h"

namespace widgets::draw {

struct GridPoint {
  int64_t x, y;  // in 1/256 pixel
  bool operator==(const GridPoint&) const = default;
};

// The nearest grid point (halves to even, as the hardware rounding mode
// does).
inline GridPoint ToGrid(double x, double y) { return {std::llrint(x * 256.0), std::llrint(y * 256.0)}; }
inline PointF FromGrid(GridPoint p) { return {static_cast<double>(p.x) / 256.0, static_cast<double>(p.y) / 256.0}; }

}  // namespace widgets::draw
