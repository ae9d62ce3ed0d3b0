// The outline of an ellipse as a polygon for the software shapes.
#pragma once

#include <vector>

#include "widgets/draw/surface.h"

namespace widgets::draw {

// Two arcs of half a turn as cubic Bézier pieces (as many per arc as keep a
// piece within 0.1 pixel of the true curve), each piece split in halves
// until it lies within 0.1 pixel of its chord; the points, on the 1/256
// pixel grid, in the order of increasing angle (clockwise on the screen),
// the first at angle 0 and none repeated.
std::vector<PointF> FlattenEllipse(double cx, double cy, double rx, double ry);

}  // namespace widgets::draw
