// Software shapes: flattening, scan conversion with 15 sample rows per pixel
// and exact horizontal coverage, 8-bit blending.
#include "draw/raster_surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace widgets::draw {

namespace {

constexpr double kTolerance = 0.1;  // pixels, for flattening curves
constexpr int kSampleRows = 15;     // per pixel row
constexpr int kSubpixels = 256;     // horizontal resolution of a sample row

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

// A straight edge of a contour, top to bottom, with its winding direction.
struct Edge {
  double x0, y0, x1, y1;
  int dir;
};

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
  const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  if (len == 0 || lineWidth <= 0) return;
  // Flat ends: the rectangle around the segment.
  const double nx = -dy / len * lineWidth / 2, ny = dx / len * lineWidth / 2;
  const PointF quad[] = {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}};
  FillPolygon(quad, c);
}

void RasterSurface::Blit(int x, int y, const TBitmap& bitmap, int w, int h) {
  CopyBitmap(pixels_, Width(), clip_, x, y, bitmap, w, h);
}

void RasterSurface::FillContours(const std::vector<std::vector<PointF>>& contours, TColor c) {
  std::vector<Edge> edges;
  double top = 1e300, bottom = -1e300, leftmost = 1e300, rightmost = -1e300;
  for (const auto& pts : contours) {
    for (size_t i = 0; i < pts.size(); ++i) {
      const PointF& a = pts[i];
      const PointF& b = pts[(i + 1) % pts.size()];
      leftmost = std::min(leftmost, a.x);
      rightmost = std::max(rightmost, a.x);
      if (a.y == b.y) continue;
      if (a.y < b.y) edges.push_back({a.x, a.y, b.x, b.y, 1});
      else edges.push_back({b.x, b.y, a.x, a.y, -1});
      top = std::min(top, std::min(a.y, b.y));
      bottom = std::max(bottom, std::max(a.y, b.y));
    }
  }
  if (edges.empty()) return;
  const int row0 = std::max(clip_.y0, static_cast<int>(std::floor(top)));
  const int row1 = std::min(clip_.y1, static_cast<int>(std::ceil(bottom)));
  const int col0 = std::max(clip_.x0, static_cast<int>(std::floor(leftmost)));
  const int col1 = std::min(clip_.x1, static_cast<int>(std::ceil(rightmost)) + 1);
  if (row0 >= row1 || col0 >= col1) return;

  // Exact area coverage: every edge adds its signed area to the cells it
  // crosses, and a running sum along each row gives the coverage.
  const int w = col1 - col0, h = row1 - row0;
  std::vector<double> acc(static_cast<size_t>(w + 2) * static_cast<size_t>(h), 0.0);
  for (const Edge& e : edges) {
    const double ex0 = std::clamp(e.x0 - col0, 0.0, double(w)), ex1 = std::clamp(e.x1 - col0, 0.0, double(w));
    const double ey0 = e.y0 - row0, ey1 = e.y1 - row0;
    const double dxdy = (ex1 - ex0) / (ey1 - ey0);
    double x = ex0;
    int y = static_cast<int>(std::floor(ey0));
    if (y < 0) {
      x -= ey0 * dxdy;
      y = 0;
    }
    for (; y < h && y < ey1; ++y) {
      double* line = acc.data() + static_cast<ptrdiff_t>(y) * (w + 2);
      const double dy = std::min(double(y + 1), ey1) - std::max(double(y), ey0);
      if (dy <= 0) continue;
      const double xnext = x + dxdy * dy;
      const double d = dy * e.dir;
      const double xa = std::min(x, xnext), xb = std::max(x, xnext);
      const double xaf = std::floor(xa);
      const int xai = static_cast<int>(xaf);
      const int xbi = static_cast<int>(std::ceil(xb));
      if (xbi <= xai + 1) {
        const double xmf = 0.5 * (x + xnext) - xaf;
        line[xai] += d - d * xmf;
        line[xai + 1] += d * xmf;
      } else {
        const double inv = 1.0 / (xb - xa);
        const double xaFrac = xa - xaf;
        const double a0 = 0.5 * inv * (1.0 - xaFrac) * (1.0 - xaFrac);
        const double xbFrac = xb - xbi + 1.0;
        const double am = 0.5 * inv * xbFrac * xbFrac;
        line[xai] += d * a0;
        if (xbi == xai + 2) {
          line[xai + 1] += d * (1.0 - a0 - am);
        } else {
          const double a1 = inv * (1.5 - xaFrac);
          line[xai + 1] += d * (a1 - a0);
          for (int xi = xai + 2; xi < xbi - 1; ++xi) line[xi] += d * inv;
          const double a2 = a1 + (xbi - xai - 3) * inv;
          line[xbi - 1] += d * (1.0 - a2 - am);
        }
        line[xbi] += d * am;
      }
      x = xnext;
    }
  }
  for (int y = 0; y < h; ++y) {
    const double* cells = acc.data() + static_cast<ptrdiff_t>(y) * (w + 2);
    uint32_t* line = pixels_ + static_cast<ptrdiff_t>(row0 + y) * Width();
    double sum = 0;
    for (int x = 0; x < w; ++x) {
      sum += cells[x];
      const double cov = std::min(1.0, std::abs(sum));
      const int alpha = std::min(255, static_cast<int>(cov * 256.0 + 0.5));
      if (alpha > 0) line[col0 + x] = Blend(line[col0 + x], c, alpha);
    }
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
