// Flattening an ellipse: cubic arcs subdivided on the 1/256 pixel grid,
// with the same arithmetic on every system (no maths library calls whose
// last bit could differ).
#include "draw/ellipse_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "draw/grid_point.h"
#include "draw/portable_trig.h"

namespace widgets::draw {

namespace {

constexpr double kTolerance = 0.1;  // pixels

struct Knots {
  GridPoint a, b, c, d;
};

GridPoint Half(GridPoint p, GridPoint q) { return {p.x + ((q.x - p.x) >> 1), p.y + ((q.y - p.y) >> 1)}; }

// The larger squared distance of the two control points from the chord, in
// grid units (1/256 pixel): exactly 256 * 256 times the squared distance in
// pixels, as scaling by a power of two changes no rounding.
double ErrorSquared(const Knots& k) {
  double bdx = static_cast<double>(k.b.x - k.a.x), bdy = static_cast<double>(k.b.y - k.a.y);
  double cdx = static_cast<double>(k.c.x - k.a.x), cdy = static_cast<double>(k.c.y - k.a.y);
  if (!(k.a == k.d)) {
    const double dx = static_cast<double>(k.d.x - k.a.x), dy = static_cast<double>(k.d.y - k.a.y);
    const double v = dx * dx + dy * dy;
    auto toChord = [&](double& ex, double& ey) {
      const double u = ex * dx + ey * dy;
      if (u <= 0) return;
      if (u >= v) {
        ex -= dx;
        ey -= dy;
      } else {
        ex -= u / v * dx;
        ey -= u / v * dy;
      }
    };
    toChord(bdx, bdy);
    toChord(cdx, cdy);
  }
  return std::max(bdx * bdx + bdy * bdy, cdx * cdx + cdy * cdy);
}

void AddPoint(std::vector<GridPoint>& out, GridPoint p) {
  if (out.empty() || !(out.back() == p)) out.push_back(p);
}

// Splits the curve in halves until each piece lies near its chord (squared
// distance below tol2, in grid units); adds the start of every piece.
void Decompose(Knots s1, double tol2, std::vector<GridPoint>& out) {
  if (ErrorSquared(s1) < tol2) {
    AddPoint(out, s1.a);
    return;
  }
  const GridPoint ab = Half(s1.a, s1.b), bc = Half(s1.b, s1.c), cd = Half(s1.c, s1.d);
  const GridPoint abbc = Half(ab, bc), bccd = Half(bc, cd), mid = Half(abbc, bccd);
  const Knots s2{mid, bccd, cd, s1.d};
  s1 = {s1.a, ab, abbc, mid};
  Decompose(s1, tol2, out);
  Decompose(s2, tol2, out);
}

// The error of a cubic arc of `angle` radians on the unit circle:
// 2/27 sin^6(angle/4) / cos^2(angle/4).
double ArcError(double angle) {
  const double s = PortableSin(angle / 4), c = PortableCos(angle / 4);
  const double s2 = s * s;
  return 2.0 / 27.0 * (s2 * s2 * s2) / (c * c);
}

// The largest angle pi/n whose arc stays within `tolerance`.
double MaxArcAngle(double tolerance) {
  for (int i = 1; i < 1000; ++i) {
    const double angle = std::numbers::pi / i;
    if (ArcError(angle) < tolerance) return angle;
  }
  return std::numbers::pi / 1000;
}

// Adds an arc of the unit circle from a0 to a1 (at most half a turn),
// mapped onto the ellipse, as cubic pieces.
void AddArc(double cx, double cy, double rx, double ry, double a0, double a1, std::vector<GridPoint>& out) {
  auto map = [&](double ux, double uy) { return ToGrid(rx * ux + cx, ry * uy + cy); };
  const int segments = static_cast<int>(std::ceil((a1 - a0) / MaxArcAngle(kTolerance / std::max(rx, ry))));
  const double step = (a1 - a0) / segments;
  AddPoint(out, map(PortableCos(a0), PortableSin(a0)));
  double from = a0;
  for (int i = 0; i < segments; ++i) {
    const double to = i + 1 == segments ? a1 : from + step;
    const double sa = PortableSin(from), ca = PortableCos(from), sb = PortableSin(to), cb = PortableCos(to);
    const double quarter = (to - from) / 4.0;
    const double h = 4.0 / 3.0 * (PortableSin(quarter) / PortableCos(quarter));
    const Knots k{out.back(), map(ca - h * sa, sa + h * ca), map(cb + h * sb, sb - h * cb), map(cb, sb)};
    Decompose(k, kTolerance * kTolerance * (256.0 * 256.0), out);
    AddPoint(out, k.d);
    from = to;
  }
}

}  // namespace

std::vector<PointF> FlattenEllipse(double cx, double cy, double rx, double ry) {
  std::vector<GridPoint> pts;
  pts.reserve(64);
  const double pi = std::numbers::pi;
  AddArc(cx, cy, rx, ry, 0, pi, pts);
  AddArc(cx, cy, rx, ry, pi, 2 * pi, pts);
  if (pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
  std::vector<PointF> out;
  out.reserve(pts.size());
  for (GridPoint p : pts) out.push_back(FromGrid(p));
  return out;
}

}  // namespace widgets::draw
