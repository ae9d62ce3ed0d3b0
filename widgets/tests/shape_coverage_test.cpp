// The coverage of the software shapes: exact areas for rectilinear shapes,
// areas within sampling error for slanted ones, the winding rule, the clip,
// and the outline of an ellipse.
#include "draw/shape_coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "draw/ellipse_outline.h"

namespace widgets {
namespace {

using draw::CoverageMask;
using draw::PixelRect;
using draw::PointF;
using draw::ShapeCoverage;
using Contour = std::vector<PointF>;

constexpr PixelRect kWhole{0, 0, 48, 48};

double CoveredPixels(const CoverageMask& m) {
  double sum = 0;
  for (uint8_t a : m.alpha) sum += a;
  return sum / 255.0;
}

double Area(const Contour& c) {
  double twice = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const PointF& p = c[i];
    const PointF& q = c[(i + 1) % c.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::abs(twice) / 2;
}

Contour Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Contour Reversed(Contour c) {
  std::reverse(c.begin(), c.end());
  return c;
}

TEST(ShapeCoverage, RectilinearShapesCoverTheirExactArea) {
  struct Probe {
    int x, y, alpha;
  };
  struct Case {
    const char* name;
    Contour shape;
    PixelRect box;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"on pixel edges", Rect(2, 2, 6, 5), {2, 2, 6, 5}, {{2, 2, 255}, {5, 4, 255}, {1, 2, 0}, {6, 4, 0}, {2, 5, 0}}},
      {"on pixel middles",
       Rect(2.5, 2.5, 5.5, 4),
       {2, 2, 6, 4},
       {{2, 2, 64}, {3, 2, 128}, {2, 3, 128}, {3, 3, 255}, {5, 3, 128}, {5, 2, 64}}},
      {"narrower than a pixel", Rect(7.25, 1, 7.5, 9), {7, 1, 8, 9}, {{7, 1, 64}, {7, 8, 64}, {6, 4, 0}, {8, 4, 0}}},
      {"an L",
       {{1, 1}, {4, 1}, {4, 2.5}, {2, 2.5}, {2, 6}, {1, 6}},
       {1, 1, 4, 6},
       {{1, 1, 255}, {3, 1, 255}, {3, 2, 128}, {1, 5, 255}, {2, 4, 0}, {3, 3, 0}}},
  };
  for (const Case& c : cases) {
    for (const Contour& shape : {c.shape, Reversed(c.shape)}) {
      const CoverageMask m = ShapeCoverage({shape}, kWhole);
      EXPECT_EQ(m.box.x0, c.box.x0) << c.name;
      EXPECT_EQ(m.box.y0, c.box.y0) << c.name;
      EXPECT_EQ(m.box.x1, c.box.x1) << c.name;
      EXPECT_EQ(m.box.y1, c.box.y1) << c.name;
      for (const Probe& p : c.probes) EXPECT_EQ(m.At(p.x, p.y), p.alpha) << c.name << " at " << p.x << "," << p.y;
      EXPECT_NEAR(CoveredPixels(m), Area(shape), 0.01) << c.name;
    }
  }
}

// A comb of `teeth` teeth 4 pixels wide, their tips all on one row: many
// edges start on one sample row and cross the same pixel rows.
Contour Comb(int teeth) {
  Contour c{{2, 14.2}, {2, 7.7}};
  for (int k = 0; k < teeth; ++k) {
    c.push_back({4.0 + 4 * k, 3.3});
    c.push_back({6.0 + 4 * k, 7.7});
  }
  c.push_back({2.0 + 4 * teeth, 14.2});
  return c;
}

TEST(ShapeCoverage, SlantedShapesCoverTheirAreaWhereverTheyLie) {
  struct Case {
    const char* name;
    Contour shape;
    double area = 0;       // 0: the polygon's own
    double tolerance = 0;  // 0: the sampling error of a few edges
  };
  const Case cases[] = {
      {"triangle", {{3.3, 2.1}, {20.7, 9.4}, {6.2, 17.85}}},
      {"diamond", {{10, 1.5}, {18.5, 10}, {10, 18.5}, {1.5, 10}}},
      // Whole pixel rows that no edge starts or ends in: the exact-area
      // path, and the sampled one in the first and last row.
      {"tall slanted band", {{5.2, 0.4}, {8.2, 0.4}, {19.7, 22.6}, {16.7, 22.6}}},
      {"sliver", {{2, 3}, {30, 4}, {2, 3.2}}},
      {"circle", draw::FlattenEllipse(12, 12, 7.5, 7.5)},
      {"ellipse off the grid", draw::FlattenEllipse(11.3, 9.7, 8.2, 3.4)},
      // Twenty slanted edges lying alike across the sample rows: their
      // sampling errors add up.
      {"comb", Comb(10), 0, 20 / 15.0},
      // Crossing edges: two triangles of opposite orientation, both inside.
      {"bow tie", {{2.4, 2.2}, {20.4, 18.2}, {20.4, 2.2}, {2.4, 18.2}}, 2 * 16 * 9 / 2.0},
  };
  for (const Case& c : cases) {
    const CoverageMask m = ShapeCoverage({c.shape}, kWhole);
    // Within the sampling error of 15 rows a pixel.
    const double area = c.area != 0 ? c.area : Area(c.shape);
    EXPECT_NEAR(CoveredPixels(m), area, c.tolerance != 0 ? c.tolerance : 0.02 + 0.002 * area) << c.name;
    // The other orientation and a move by whole pixels change nothing.
    const CoverageMask back = ShapeCoverage({Reversed(c.shape)}, kWhole);
    Contour moved = c.shape;
    for (PointF& p : moved) p = {p.x + 3, p.y + 2};
    const CoverageMask there = ShapeCoverage({moved}, kWhole);
    int mismatches = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) mismatches += (back.At(x, y) != m.At(x, y)) + (there.At(x + 3, y + 2) != m.At(x, y));
    EXPECT_EQ(mismatches, 0) << c.name;
  }
}

TEST(ShapeCoverage, EveryFullRowOfABandCoversItsWidth) {
  const CoverageMask m = ShapeCoverage({{{5.2, 0.4}, {8.2, 0.4}, {19.7, 22.6}, {16.7, 22.6}}}, kWhole);
  for (int y = 1; y < 22; ++y) {
    int sum = 0;
    for (int x = m.box.x0; x < m.box.x1; ++x) sum += m.At(x, y);
    EXPECT_NEAR(sum, 3 * 255, 3) << "row " << y;
  }
}

TEST(ShapeCoverage, NonZeroWindingRule) {
  const Contour outer = Rect(2, 2, 12, 12), inner = Rect(5, 5, 9, 9);
  // Opposite orientations cut a hole; the same orientation adds nothing.
  const CoverageMask ring = ShapeCoverage({outer, Reversed(inner)}, kWhole);
  EXPECT_EQ(ring.At(3, 3), 255);
  EXPECT_EQ(ring.At(6, 6), 0);
  EXPECT_EQ(CoveredPixels(ring), 100 - 16);
  const CoverageMask both = ShapeCoverage({outer, inner}, kWhole);
  EXPECT_EQ(both.At(6, 6), 255);
  EXPECT_EQ(CoveredPixels(both), 100);
  // The same for round shapes, which take the sampled path.
  const Contour big = draw::FlattenEllipse(20, 20, 10, 10), small = draw::FlattenEllipse(20, 20, 4, 4);
  const CoverageMask round = ShapeCoverage({big, Reversed(small)}, kWhole);
  EXPECT_EQ(round.At(20, 20), 0);
  EXPECT_EQ(round.At(20, 12), 255);
  EXPECT_NEAR(CoveredPixels(round), Area(big) - Area(small), 0.5);
  const CoverageMask overlapping =
      ShapeCoverage({draw::FlattenEllipse(16, 20, 8, 8), draw::FlattenEllipse(24, 20, 8, 8)}, kWhole);
  EXPECT_EQ(overlapping.At(20, 20), 255);
}

TEST(ShapeCoverage, TheClipLimitsTheMaskAndNothingElse) {
  const Contour circle = draw::FlattenEllipse(20, 20, 9.5, 9.5);
  const CoverageMask whole = ShapeCoverage({circle}, kWhole);
  const PixelRect clip{14, 8, 22, 40};
  const CoverageMask part = ShapeCoverage({circle}, clip);
  EXPECT_EQ(part.box.x0, 14);
  EXPECT_EQ(part.box.x1, 22);
  EXPECT_EQ(part.box.y0, whole.box.y0);
  EXPECT_EQ(part.box.y1, whole.box.y1);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) ASSERT_EQ(part.At(x, y), x >= 14 && x < 22 ? whole.At(x, y) : 0) << x << "," << y;
  EXPECT_TRUE(ShapeCoverage({circle}, {30, 30, 30, 40}).alpha.empty());
  EXPECT_TRUE(ShapeCoverage({circle}, {40, 0, 48, 48}).alpha.empty());
}

TEST(ShapeCoverage, ShapesWithoutAreaCoverNothing) {
  const std::vector<Contour> cases[] = {
      {},
      {{{2, 3}, {9, 3}, {5, 3}}},  // flat
      {{{4, 1}, {4, 9}}},          // a vertical segment there and back
      {{{1, 1}, {8, 6}}},          // a slanted one
      {Rect(2, 2, 6, 6), Reversed(Rect(2, 2, 6, 6))},
  };
  for (const auto& c : cases) EXPECT_EQ(CoveredPixels(ShapeCoverage(c, kWhole)), 0);
}

TEST(EllipseOutline, PointsLieOnTheEllipseClockwiseFromAngleZero) {
  struct Case {
    double cx, cy, rx, ry;
  };
  for (const Case c : {Case{8.5, 8.5, 8, 8}, Case{26.5, 24, 20, 20}, Case{5.5, 5.5, 1.5, 1.5}, Case{30, 10, 25, 4}}) {
    const Contour pts = draw::FlattenEllipse(c.cx, c.cy, c.rx, c.ry);
    ASSERT_GE(pts.size(), 8u);
    EXPECT_EQ(pts[0].x, c.cx + c.rx);
    EXPECT_EQ(pts[0].y, c.cy);
    EXPECT_GT(pts[1].y, pts[0].y);  // downwards on the screen first
    double lastAngle = -1;
    for (size_t i = 0; i < pts.size(); ++i) {
      const double ux = (pts[i].x - c.cx) / c.rx, uy = (pts[i].y - c.cy) / c.ry;
      // Within the flattening tolerance (plus the grid) of the curve.
      EXPECT_NEAR(std::hypot(ux, uy), 1.0, 0.11 / std::min(c.rx, c.ry)) << i;
      double angle = std::atan2(uy, ux);
      if (angle < 0) angle += 2 * std::numbers::pi;
      EXPECT_GT(angle, lastAngle) << i;
      lastAngle = angle;
      EXPECT_EQ(pts[i].x * 256, std::round(pts[i].x * 256));
      EXPECT_EQ(pts[i].y * 256, std::round(pts[i].y * 256));
    }
  }
}

}  // namespace
}  // namespace widgets
