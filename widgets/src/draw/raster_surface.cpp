// Software shapes: flattening, scan conversion with 15 sample rows per pixel
// and exact horizontal coverage, 8-bit blending.
#include "draw/raster_surface.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numbers>

namespace widgets::draw {

namespace {

constexpr double kTolerance = 0.1;  // pixels, for flattening curves

// A point on the 1/256 pixel grid (round half to even, as the hardware
// rounding mode does).
struct Fixed {
  int64_t x, y;
  bool operator==(const Fixed&) const = default;
};
Fixed ToFixed(double x, double y) { return {std::llrint(x * 256.0), std::llrint(y * 256.0)}; }
PointF ToPoint(Fixed f) { return {static_cast<double>(f.x) / 256.0, static_cast<double>(f.y) / 256.0}; }

struct Knots {
  Fixed a, b, c, d;
};

Fixed Half(Fixed p, Fixed q) { return {p.x + ((q.x - p.x) >> 1), p.y + ((q.y - p.y) >> 1)}; }

// The larger squared distance of the two control points from the chord.
double ErrorSquared(const Knots& k) {
  double bdx = static_cast<double>(k.b.x - k.a.x) / 256.0, bdy = static_cast<double>(k.b.y - k.a.y) / 256.0;
  double cdx = static_cast<double>(k.c.x - k.a.x) / 256.0, cdy = static_cast<double>(k.c.y - k.a.y) / 256.0;
  if (!(k.a == k.d)) {
    const double dx = static_cast<double>(k.d.x - k.a.x) / 256.0, dy = static_cast<double>(k.d.y - k.a.y) / 256.0;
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

void AddPoint(std::vector<Fixed>& out, Fixed p) {
  if (out.empty() || !(out.back() == p)) out.push_back(p);
}

// Splits the curve in halves until each piece lies near its chord; adds the
// start of every piece.
void Decompose(Knots s1, double tol2, std::vector<Fixed>& out) {
  if (ErrorSquared(s1) < tol2) {
    AddPoint(out, s1.a);
    return;
  }
  const Fixed ab = Half(s1.a, s1.b), bc = Half(s1.b, s1.c), cd = Half(s1.c, s1.d);
  const Fixed abbc = Half(ab, bc), bccd = Half(bc, cd), mid = Half(abbc, bccd);
  const Knots s2{mid, bccd, cd, s1.d};
  s1 = {s1.a, ab, abbc, mid};
  Decompose(s1, tol2, out);
  Decompose(s2, tol2, out);
}

// The error of a cubic arc of `angle` radians on the unit circle.
double ArcError(double angle) {
  return 2.0 / 27.0 * std::pow(std::sin(angle / 4), 6) / std::pow(std::cos(angle / 4), 2);
}

double MaxArcAngle(double tolerance) {
  for (int i = 1; i < 1000; ++i) {
    const double angle = std::numbers::pi / i;
    if (ArcError(angle) < tolerance) return angle;
  }
  return std::numbers::pi / 1000;
}

// Adds an arc of the unit circle from a0 to a1 (at most half a turn),
// mapped onto the ellipse, as cubic pieces.
void AddArc(double cx, double cy, double rx, double ry, double a0, double a1, std::vector<Fixed>& out) {
  auto map = [&](double ux, double uy) { return ToFixed(rx * ux + cx, ry * uy + cy); };
  const int segments = static_cast<int>(std::ceil((a1 - a0) / MaxArcAngle(kTolerance / std::max(rx, ry))));
  const double step = (a1 - a0) / segments;
  AddPoint(out, map(std::cos(a0), std::sin(a0)));
  double from = a0;
  for (int i = 0; i < segments; ++i) {
    const double to = i + 1 == segments ? a1 : from + step;
    const double sa = std::sin(from), ca = std::cos(from), sb = std::sin(to), cb = std::cos(to);
    const double h = 4.0 / 3.0 * std::tan((to - from) / 4.0);
    const Knots k{out.back(), map(ca - h * sa, sa + h * ca), map(cb + h * sb, sb - h * cb), map(cb, sb)};
    Decompose(k, kTolerance * kTolerance, out);
    AddPoint(out, k.d);
    from = to;
  }
}

uint32_t Blend(uint32_t dst, TColor c, int alpha) {
  if (alpha >= 255) return 0xFF000000u | c;
  auto mul = [](uint32_t v, uint32_t a) {
    const uint32_t t = v * a + 0x80;
    return (t + (t >> 8)) >> 8;
  };
  const auto a = static_cast<uint32_t>(alpha), na = 255u - a;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t v = mul((c >> shift) & 0xFF, a) + mul((dst >> shift) & 0xFF, na);
    out |= std::min<uint32_t>(v, 255) << shift;
  }
  return out;
}


int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// An edge of a shape on the 1/256 pixel grid, its first point the upper.
struct GridLine {
  Fixed p1, p2;
  int dir;  // +1 drawn downwards, -1 upwards
};

// Coverage of the pixels of one row (alpha 0 … 255 per pixel of the box).
using RowPainter = std::function<void(int row, const std::vector<int>& alpha)>;

// A shape of vertical and horizontal edges only: the exact area of each
// pixel inside it, in 1/256 of a pixel.
void FillRectilinear(const std::vector<GridLine>& lines, const PixelRect& box, const RowPainter& paint) {
  const size_t w = static_cast<size_t>(box.x1 - box.x0);
  std::vector<int> alpha(w);
  std::vector<int64_t> area(w);
  std::vector<std::pair<int64_t, int>> xs;
  for (int row = box.y0; row < box.y1; ++row) {
    std::fill(area.begin(), area.end(), 0);
    // Bands of the row between the ends of edges, each with its crossings.
    std::vector<int64_t> cuts{int64_t{row} * 256, int64_t{row + 1} * 256};
    for (const GridLine& l : lines) {
      if (l.p1.y > cuts[0] && l.p1.y < cuts[1]) cuts.push_back(l.p1.y);
      if (l.p2.y > cuts[0] && l.p2.y < cuts[1]) cuts.push_back(l.p2.y);
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      const int64_t y0 = cuts[k], y1 = cuts[k + 1], h = y1 - y0;
      if (h <= 0) continue;
      xs.clear();
      for (const GridLine& l : lines)
        if (l.p1.y <= y0 && l.p2.y >= y1) xs.emplace_back(l.p1.x, l.dir);
      std::sort(xs.begin(), xs.end());
      int winding = 0;
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        winding += xs[i].second;
        if (winding == 0) continue;
        const int64_t a = std::max(xs[i].first, int64_t{box.x0} * 256), b = std::min(xs[i + 1].first, int64_t{box.x1} * 256);
        for (int64_t px = FloorDiv(a, 256); px * 256 < b; ++px) {
          const int64_t from = std::max(a, px * 256), to = std::min(b, (px + 1) * 256);
          if (to > from) area[static_cast<size_t>(px - box.x0)] += (to - from) * h;
        }
      }
    }
    for (size_t i = 0; i < w; ++i) alpha[i] = static_cast<int>(std::min<int64_t>(255, area[i] >> 8));
    paint(row, alpha);
  }
}

// Scan conversion of any shape with 15 sample rows per pixel row, the
// sample at the middle of each, and horizontal positions in 1/256 pixel;
// a pixel row that no edge starts or ends in and in which no edges cross
// takes the exact area of the edges' trapezoids instead. Coverage is
// counted in units of 1/(2 * 256 * 15) pixel.
constexpr int kRows = 15;
constexpr int64_t kFullArea = 2 * 256 * kRows;

struct ScanEdge {
  int64_t ytop;        // first sample row
  int64_t heightLeft;  // sample rows left
  int dir;
  int64_t xq, xr;    // x at the current sample row: quotient in 1/256 pixel, remainder mod dy
  int64_t sq, sr;    // step to the next sample row
  int64_t fq, fr;    // step to the same sample row of the next pixel row
  int64_t dy;        // 0 for a vertical edge
  int64_t cell;      // x rounded to 1/256 pixel
};

void Normalize(ScanEdge& e) {
  if (e.xr < 0) {
    --e.xq;
    e.xr += e.dy;
  } else if (e.xr >= e.dy) {
    ++e.xq;
    e.xr -= e.dy;
  }
  e.cell = e.xq + (e.xr >= e.dy / 2 ? 1 : 0);
}

void Advance(ScanEdge& e, int64_t q, int64_t r) {
  if (e.dy == 0) return;
  e.xq += q;
  e.xr += r;
  Normalize(e);
}

// Per-pixel coverage of one row, kept as the coverage carried to the right
// (height) and the part of its own pixel left uncovered (area), as the
// exact-area method needs.
struct RowCells {
  RowCells(int x0, int x1) : x0(x0), x1(x1), height(static_cast<size_t>(x1 - x0)), uncovered(height.size()) {}
  void Add(int64_t x, int64_t dHeight, int64_t dUncovered) {
    if (x >= x1) return;
    if (x < x0) {
      leftHeight += dHeight;
      return;
    }
    height[static_cast<size_t>(x - x0)] += dHeight;
    uncovered[static_cast<size_t>(x - x0)] += dUncovered;
  }
  void Clear() {
    std::fill(height.begin(), height.end(), 0);
    std::fill(uncovered.begin(), uncovered.end(), 0);
    leftHeight = 0;
  }
  void ToAlpha(std::vector<int>& alpha) const {
    int64_t cover = leftHeight * 512;
    for (size_t i = 0; i < height.size(); ++i) {
      cover += height[i] * 512;
      const int64_t area = std::clamp<int64_t>(cover - uncovered[i], 0, kFullArea);
      alpha[i] = static_cast<int>((area + (area << 4) + 256) >> 9);
    }
  }
  int x0, x1;
  std::vector<int64_t> height, uncovered;
  int64_t leftHeight = 0;
};

// A sample row's span [a, b) in 1/256 pixel.
void AddSubspan(RowCells& cells, int64_t a, int64_t b) {
  if (a == b) return;
  const int64_t ia = FloorDiv(a, 256), fa = a - ia * 256, ib = FloorDiv(b, 256), fb = b - ib * 256;
  if (ia != ib) {
    cells.Add(ia, 1, 2 * fa);
    cells.Add(ib, -1, -2 * fb);
  } else {
    cells.Add(ia, 0, 2 * (fa - fb));
  }
}

// The exact area of an edge across a whole pixel row (from its position at
// the row's first sample to the same sample of the next row), with `sign`
// +1 for a left and -1 for a right edge; steps the edge by a row.
void AddRowEdge(RowCells& cells, ScanEdge& e, int sign) {
  const int64_t x1 = e.cell;
  Advance(e, e.fq, e.fr);
  const int64_t x2 = e.cell;
  int64_t i1 = FloorDiv(x1, 256), f1 = x1 - i1 * 256, i2 = FloorDiv(x2, 256), f2 = x2 - i2 * 256;
  if (i1 == i2) {
    cells.Add(i1, sign * kRows, sign * (f1 + f2) * kRows);
    return;
  }
  int64_t dx = x2 - x1, yA = 0, yB = kRows;
  if (dx < 0) {
    std::swap(i1, i2);
    std::swap(f1, f2);
    dx = -dx;
    sign = -sign;
    yA = kRows;
    yB = 0;
  }
  const int64_t dy = yB - yA;
  // Rows of samples covered up to each pixel boundary, as a floored quotient
  // with its remainder.
  int64_t yq = FloorDiv((256 - f1) * dy, dx), yr = (256 - f1) * dy - yq * dx;
  cells.Add(i1, sign * yq, sign * yq * (256 + f1));
  yq += yA;
  if (i1 + 1 < i2) {
    const int64_t fullQ = FloorDiv(256 * dy, dx), fullR = 256 * dy - fullQ * dx;
    for (int64_t i = i1 + 1; i != i2; ++i) {
      int64_t skip = fullQ;
      yr += fullR;
      if (yr >= dx) {
        ++skip;
        yr -= dx;
      }
      yq += skip;
      cells.Add(i, sign * skip, sign * skip * 256);
    }
  }
  cells.Add(i2, sign * (yB - yq), sign * (yB - yq) * f2);
}

void ScanConvert(const std::vector<GridLine>& lines, const PixelRect& box, const RowPainter& paint) {
  const int64_t ymin = int64_t{box.y0} * kRows, ymax = int64_t{box.y1} * kRows;
  std::vector<ScanEdge> pending;
  for (const GridLine& l : lines) {
    int64_t ytop = (kRows * l.p1.y + 128) >> 8, ybot = (kRows * l.p2.y + 128) >> 8;
    ytop = std::max(ytop, ymin);
    ybot = std::min(ybot, ymax);
    if (ybot <= ytop) continue;
    ScanEdge e{};
    e.ytop = ytop;
    e.heightLeft = ybot - ytop;
    e.dir = l.dir;
    if (l.p1.x == l.p2.x) {
      e.cell = l.p1.x;
      e.dy = 0;
    } else {
      const int64_t ex = (l.p2.x - l.p1.x) * 256, ey = (l.p2.y - l.p1.y) * kRows * 512;
      e.sq = ex * 512 / ey;
      e.sr = ex * 512 % ey;
      int64_t t = (2 * ytop + 1) << 8;
      t -= l.p1.y * kRows * 2;
      t *= ex;
      e.xq = t / ey + l.p1.x;
      e.xr = t % ey;
      e.dy = ey;
      if (e.heightLeft >= kRows) {
        e.fq = ex * (2 * kRows << 8) / ey;
        e.fr = ex * (2 * kRows << 8) % ey;
      }
      Normalize(e);
    }
    pending.push_back(e);
  }
  // Edges by the sample row they start at, in their order of addition.
  std::stable_sort(pending.begin(), pending.end(), [](const ScanEdge& a, const ScanEdge& b) { return a.ytop < b.ytop; });
  size_t next = 0;
  std::vector<ScanEdge> active, fresh;
  RowCells cells(box.x0, box.x1);
  std::vector<int> alpha(static_cast<size_t>(box.x1 - box.x0));
  // Adds edges starting at sample row `g`: sorted by position, after the
  // active edges at the same position.
  auto merge = [&](int64_t g) {
    fresh.clear();
    while (next < pending.size() && pending[next].ytop == g) fresh.push_back(pending[next++]);
    if (fresh.empty()) return;
    std::stable_sort(fresh.begin(), fresh.end(), [](const ScanEdge& a, const ScanEdge& b) { return a.cell < b.cell; });
    std::vector<ScanEdge> merged;
    merged.reserve(active.size() + fresh.size());
    std::merge(active.begin(), active.end(), fresh.begin(), fresh.end(), std::back_inserter(merged),
               [](const ScanEdge& a, const ScanEdge& b) { return a.cell < b.cell; });
    active.swap(merged);
  };
  for (int row = box.y0; row < box.y1; ++row) {
    const int64_t g0 = int64_t{row} * kRows;
    const bool starts = next < pending.size() && pending[next].ytop < g0 + kRows;
    if (!starts && active.empty()) continue;
    cells.Clear();
    bool fullRow = !starts;
    if (fullRow) {
      // No edge ends within the row and their order stays.
      int64_t prev = INT64_MIN;
      for (const ScanEdge& e : active) {
        if (e.heightLeft < kRows) {
          fullRow = false;
          break;
        }
        ScanEdge probe = e;
        Advance(probe, probe.fq, probe.fr);
        if (probe.cell < prev) {
          fullRow = false;
          break;
        }
        prev = probe.cell;
      }
    }
    if (fullRow) {
      size_t leftIndex = 0;
      while (leftIndex < active.size()) {
        ScanEdge& l = active[leftIndex];
        l.heightLeft -= kRows;
        int winding = l.dir;
        size_t r = leftIndex + 1;
        while (r < active.size()) {
          ScanEdge& e = active[r];
          e.heightLeft -= kRows;
          winding += e.dir;
          const int64_t following = r + 1 < active.size() ? active[r + 1].cell : INT64_MAX;
          if (winding == 0 && following != e.cell) break;
          Advance(e, e.fq, e.fr);
          ++r;
        }
        if (r >= active.size()) break;  // an open shape: nothing to the right
        AddRowEdge(cells, l, +1);
        AddRowEdge(cells, active[r], -1);
        leftIndex = r + 1;
      }
      active.erase(std::remove_if(active.begin(), active.end(), [](const ScanEdge& e) { return e.heightLeft <= 0; }),
                   active.end());
    } else {
      for (int sub = 0; sub < kRows; ++sub) {
        merge(g0 + sub);
        int64_t xstart = INT64_MIN, prev = INT64_MIN;
        int winding = 0;
        std::vector<ScanEdge> kept;
        kept.reserve(active.size());
        for (size_t i = 0; i < active.size(); ++i) {
          ScanEdge e = active[i];
          const int64_t xend = e.cell;
          const int64_t following = i + 1 < active.size() ? active[i + 1].cell : INT64_MAX;
          if (--e.heightLeft > 0) {
            Advance(e, e.sq, e.sr);
            // Keep the list ordered by position for the next sample row.
            auto at = kept.end();
            if (e.cell < prev) {
              while (at != kept.begin() && e.cell < (at - 1)->cell) --at;
            } else {
              prev = e.cell;
            }
            kept.insert(at, e);
          }
          winding += e.dir;
          if (winding == 0) {
            if (following != xend) {
              AddSubspan(cells, xstart, xend);
              xstart = INT64_MIN;
            }
          } else if (xstart == INT64_MIN) {
            xstart = xend;
          }
        }
        active.swap(kept);
      }
    }
    cells.ToAlpha(alpha);
    paint(row, alpha);
  }
}
}  // namespace

std::vector<PointF> FlattenEllipse(double cx, double cy, double rx, double ry) {
  std::vector<Fixed> pts;
  const double pi = std::numbers::pi;
  AddArc(cx, cy, rx, ry, 0, pi, pts);
  AddArc(cx, cy, rx, ry, pi, 2 * pi, pts);
  if (pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
  std::vector<PointF> out;
  out.reserve(pts.size());
  for (Fixed f : pts) out.push_back(ToPoint(f));
  return out;
}

RasterSurface::RasterSurface(uint32_t* pixels, int width, int height)
    : Surface(width, height), pixels_(pixels), clip_{0, 0, width, height} {}

void RasterSurface::SetClip(int x, int y, int w, int h) {
  const int x0 = std::clamp(x, 0, Width()), y0 = std::clamp(y, 0, Height());
  clip_ = {x0, y0, std::clamp(x + std::max(0, w), x0, Width()), std::clamp(y + std::max(0, h), y0, Height())};
}

void RasterSurface::FillRect(int x, int y, int w, int h, TColor c) {
  if (w <= 0 || h <= 0) return;
  const int x0 = std::max(x, clip_.x0), x1 = std::min(x + w, clip_.x1);
  const int y0 = std::max(y, clip_.y0), y1 = std::min(y + h, clip_.y1);
  for (int row = y0; row < y1; ++row) {
    uint32_t* p = pixels_ + static_cast<ptrdiff_t>(row) * Width();
    std::fill(p + x0, p + std::max(x0, x1), 0xFF000000u | (c & 0xFFFFFFu));
  }
}

void RasterSurface::FillHorizontalGradient(int x, int y, int w, int h, TColor left, TColor right) {
  if (w <= 0 || h <= 0) return;
  const int x0 = std::max(x, clip_.x0), x1 = std::min(x + w, clip_.x1);
  const int y0 = std::max(y, clip_.y0), y1 = std::min(y + h, clip_.y1);
  for (int col = x0; col < x1; ++col) {
    // The colour at the pixel's centre.
    const double t = (col + 0.5 - x) / w;
    uint32_t v = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
      const double a = (left >> shift) & 0xFF, b = (right >> shift) & 0xFF;
      v |= static_cast<uint32_t>(std::clamp(a + (b - a) * t + 0.5, 0.0, 255.0)) << shift;
    }
    for (int row = y0; row < y1; ++row) pixels_[static_cast<ptrdiff_t>(row) * Width() + col] = v;
  }
}

void RasterSurface::FillEllipse(double cx, double cy, double rx, double ry, TColor c) {
  if (rx <= 0 || ry <= 0) return;
  FillContours({FlattenEllipse(cx, cy, rx, ry)}, c);
}

void RasterSurface::StrokeEllipse(double cx, double cy, double rx, double ry, TColor c, double lineWidth) {
  if (rx <= 0 || ry <= 0 || lineWidth <= 0) return;
  const double half = lineWidth / 2;
  std::vector<std::vector<PointF>> ring{FlattenEllipse(cx, cy, rx + half, ry + half)};
  if (rx > half && ry > half) {
    std::vector<PointF> inner = FlattenEllipse(cx, cy, rx - half, ry - half);
    std::reverse(inner.begin(), inner.end());
    ring.push_back(std::move(inner));
  }
  FillContours(ring, c);
}

void RasterSurface::FillPolygon(std::span<const PointF> points, TColor c) {
  if (points.size() < 3) return;
  std::vector<PointF> contour;
  contour.reserve(points.size());
  for (const PointF& p : points) contour.push_back(ToPoint(ToFixed(p.x, p.y)));
  FillContours({contour}, c);
}

void RasterSurface::Line(double x0, double y0, double x1, double y1, TColor c, double lineWidth) {
  if (lineWidth <= 0) return;
  // Flat ends: the rectangle around the segment, its corners the ends on
  // the grid moved by the half width across the line, also on the grid.
  const Fixed a = ToFixed(x0, y0), b = ToFixed(x1, y1);
  const double dx = static_cast<double>(b.x - a.x) / 256.0, dy = static_cast<double>(b.y - a.y) / 256.0;
  const double len = std::hypot(dx, dy);
  if (len == 0) return;
  const Fixed off = ToFixed(-(dy / len) * (lineWidth / 2), (dx / len) * (lineWidth / 2));
  const PointF quad[] = {ToPoint({a.x + off.x, a.y + off.y}), ToPoint({b.x + off.x, b.y + off.y}),
                         ToPoint({b.x - off.x, b.y - off.y}), ToPoint({a.x - off.x, a.y - off.y})};
  FillContours({std::vector<PointF>(std::begin(quad), std::end(quad))}, c);
}

void RasterSurface::Blit(int x, int y, const TBitmap& bitmap, int w, int h) {
  CopyBitmap(pixels_, Width(), clip_, x, y, bitmap, w, h);
}

void RasterSurface::FillContours(const std::vector<std::vector<PointF>>& contours, TColor c) {
  // The edges on the 1/256 pixel grid, top to bottom.
  std::vector<GridLine> lines;
  int64_t top = INT64_MAX, bottom = INT64_MIN, left = INT64_MAX, right = INT64_MIN;
  bool rectilinear = true;
  for (const auto& pts : contours) {
    for (size_t i = 0; i < pts.size(); ++i) {
      const Fixed a = ToFixed(pts[i].x, pts[i].y);
      const Fixed b = ToFixed(pts[(i + 1) % pts.size()].x, pts[(i + 1) % pts.size()].y);
      left = std::min(left, a.x);
      right = std::max(right, a.x);
      top = std::min(top, a.y);
      bottom = std::max(bottom, a.y);
      if (a.y == b.y) continue;
      if (a.x != b.x) rectilinear = false;
      if (a.y < b.y) lines.push_back({a, b, 1});
      else lines.push_back({b, a, -1});
    }
  }
  if (lines.empty()) return;
  // The pixels the shape may touch, inside the clip.
  auto clamped = [](int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, hi)); };
  PixelRect box{clamped(FloorDiv(left, 256), clip_.x0, clip_.x1), clamped(FloorDiv(top, 256), clip_.y0, clip_.y1),
                clamped(FloorDiv(right + 255, 256), clip_.x0, clip_.x1),
                clamped(FloorDiv(bottom + 255, 256), clip_.y0, clip_.y1)};
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return;
  auto paint = [&](int row, const std::vector<int>& alpha) {
    uint32_t* line = pixels_ + static_cast<ptrdiff_t>(row) * Width();
    for (int x = box.x0; x < box.x1; ++x) {
      const int a = alpha[static_cast<size_t>(x - box.x0)];
      if (a > 0) line[x] = Blend(line[x], c, a);
    }
  };
  if (rectilinear) {
    FillRectilinear(lines, box, paint);
  } else {
    ScanConvert(lines, box, paint);
  }
}

namespace {
class OwnedShapeSurface final : public RasterSurface {
 public:
  OwnedShapeSurface(std::vector<uint32_t> pixels, int width, int height)
      : RasterSurface(pixels.data(), width, height), pixels_(std::move(pixels)) {}
  void Text(int, int, const std::u16string&, const TFont&, TColor) override {}
  std::vector<uint32_t> TakePixels() override { return std::move(pixels_); }

 private:
  std::vector<uint32_t> pixels_;
};
}  // namespace

std::unique_ptr<Surface> CreateShapeSurface(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
  return std::make_unique<OwnedShapeSurface>(std::move(pixels), width, height);
}

}  // namespace widgets::draw
