// Software shapes on a pixel buffer: rectangles, gradients and pictures
// directly, antialiased shapes as a coverage mask blended onto the pixels.
#include "draw/raster_surface.h"

#include <algorithm>
#include <cmath>

#include "draw/ellipse_outline.h"
#include "draw/grid_point.h"
#include "draw/shape_coverage.h"

namespace widgets::draw {

namespace {
// The three channels of a pixel in 16-bit lanes of one word (blue lowest),
// so that one multiplication and a few shifts work on all of them.
constexpr uint64_t kLanes = 0x000000FF00FF00FFull;
// Blue stays at bit 0, green moves to bit 16, red to bit 32, and the top byte is dropped:
// 0x00123456 becomes 0x001200340056.
uint64_t Spread(uint32_t v) {
  const uint64_t x = v;
  return (x & 0xFF) | (x & 0xFF00) << 8 | (x & 0xFF0000) << 16;
}
// Each lane's v * a / 255 rounded, as (t + (t >> 8)) >> 8 with t = v * a + 0x80.
uint64_t Scaled(uint64_t lanes, uint32_t a) {
  // A lane reaches at most 255 * 255 + 128 = 65153, which fits in 16 bits, so nothing carries into
  // the next lane. For v = 200 and a = 128, t is 25728, t >> 8 is 100, and the result is 25828 >>
  // 8 = 100.
  const uint64_t t = lanes * a + 0x0000008000800080ull;
  return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}
// Spread colour `c` laid over `dst` at coverage `alpha` (1 ... 254); each
// lane's sum above 255 clamps to 255.
uint32_t BlendSpread(uint32_t dst, uint64_t c, uint32_t alpha) {
  const uint64_t v = Scaled(c, alpha) + Scaled(Spread(dst), 255u - alpha);
  // Two scaled values add up to at most 510, so bit 8 alone tells a lane above 255. That bit times
  // 0xFF sets the lane's low eight bits: 0x104 becomes 0x1FF, and the mask leaves 255.
  const uint64_t clamped = (v | ((v >> 8) & 0x0000000100010001ull) * 0xFF) & kLanes;
  return 0xFF000000u | static_cast<uint32_t>((clamped & 0xFF) | (clamped >> 8 & 0xFF00) | (clamped >> 16 & 0xFF0000));
}
}  // namespace

// An alpha of 0 leaves the three channels of dst as they are, since scaling by 255 gives back the
// same value; the result is opaque in either case.
uint32_t BlendOver(uint32_t dst, TColor c, int alpha) {
  if (alpha >= 255) return 0xFF000000u | c;
  return BlendSpread(dst, Spread(c), static_cast<uint32_t>(alpha));
}

// The buffer is borrowed and must outlive the surface. Its rows follow each other without padding,
// as the drawing methods use Width() as the stride.
RasterSurface::RasterSurface(uint32_t* pixels, int width, int height)
    : Surface(width, height), pixels_(pixels), clip_{0, 0, width, height} {}

void RasterSurface::SetClip(int x, int y, int w, int h) {
  const int x0 = std::clamp(x, 0, Width()), y0 = std::clamp(y, 0, Height());
  // The right and bottom edges come from the unclamped x and y, so a part off the surface is cut
  // away, not shifted: x = -10, w = 30 gives 0 to 20. Clamping them from x0 and y0 upwards keeps
  // an empty clip from turning inside out. The clip thus stays within the buffer, which the
  // drawing methods rely on.
  clip_ = {x0, y0, std::clamp(x + std::max(0, w), x0, Width()), std::clamp(y + std::max(0, h), y0, Height())};
}

void RasterSurface::FillRect(int x, int y, int w, int h, TColor c) {
  if (w <= 0 || h <= 0) return;
  const int x0 = std::max(x, clip_.x0), x1 = std::min(x + w, clip_.x1);
  const int y0 = std::max(y, clip_.y0), y1 = std::min(y + h, clip_.y1);
  for (int row = y0; row < y1; ++row) {
    uint32_t* p = pixels_ + static_cast<ptrdiff_t>(row) * Width();
    // For a rectangle wholly beside the clip x1 is less than x0; the max makes that an empty range
    // instead of a reversed one.
    std::fill(p + x0, p + std::max(x0, x1), 0xFF000000u | (c & 0xFFFFFFu));
  }
}

void RasterSurface::FillHorizontalGradient(int x, int y, int w, int h, TColor left, TColor right) {
  if (w <= 0 || h <= 0) return;
  const int x0 = std::max(x, clip_.x0), x1 = std::min(x + w, clip_.x1);
  const int y0 = std::max(y, clip_.y0), y1 = std::min(y + h, clip_.y1);
  // Measured from the unclipped x and w, so a partial repaint gives a column the same colour as a
  // full one. With w = 4 the first column has t = 0.125, and a channel going from 0 to 255 gets
  // 31.875, rounded to 32.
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
  // With rx = ry = 10 and a width of 4, the outer radius is 12 and the inner 8. Reversing the
  // inner outline makes the windings in the hole cancel (+1 and -1). Where the line is so thick
  // that an inner radius would not be positive, there is no hole and the shape is solid.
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
  // Corners are rounded to the 1/256 pixel grid, like the points of the ellipses and lines.
  for (const PointF& p : points) contour.push_back(FromGrid(ToGrid(p.x, p.y)));
  FillContours({contour}, c);
}

void RasterSurface::Line(double x0, double y0, double x1, double y1, TColor c, double lineWidth) {
  if (lineWidth <= 0) return;
  // Flat ends: the rectangle around the segment, its corners the ends on
  // the grid moved by the half width across the line, also on the grid.
  const GridPoint a = ToGrid(x0, y0), b = ToGrid(x1, y1);
  const double dx = static_cast<double>(b.x - a.x) / 256.0, dy = static_cast<double>(b.y - a.y) / 256.0;
  const double len = std::sqrt(dx * dx + dy * dy);
  // Ends that round to the same grid point have no direction; this also keeps the divisions below
  // from dividing by zero.
  if (len == 0) return;
  // The direction turned by a quarter, half a line width long. It is rounded once and then added
  // and subtracted, so the long sides stay exactly parallel: from (0, 0) to (10, 0) with width 2
  // it is (0, 1) pixel, and the corners lie at y = 1 and y = -1.
  const GridPoint off = ToGrid(-(dy / len) * (lineWidth / 2), (dx / len) * (lineWidth / 2));
  const PointF quad[] = {FromGrid({a.x + off.x, a.y + off.y}), FromGrid({b.x + off.x, b.y + off.y}),
                         FromGrid({b.x - off.x, b.y - off.y}), FromGrid({a.x - off.x, a.y - off.y})};
  FillContours({std::vector<PointF>(std::begin(quad), std::end(quad))}, c);
}

void RasterSurface::Blit(int x, int y, const TBitmap& bitmap, int w, int h) {
  CopyBitmap(pixels_, Width(), clip_, x, y, bitmap, w, h);
}

namespace {
// Lays a colour over the pixels at the coverage of each.
class BlendRows final : public CoverageRows {
 public:
  // The colour is spread once here, not again for each pixel blended.
  BlendRows(uint32_t* pixels, int stride, TColor c) : pixels_(pixels), stride_(stride), c_(c), spread_(Spread(c)) {}
  // alpha[0] belongs to x0. Full coverage is stored directly and zero coverage skipped, which
  // keeps BlendSpread within its range of 1 to 254.
  void Span(int y, int x0, int x1, const uint8_t* alpha) override {
    uint32_t* line = Line(y);
    for (int x = x0; x < x1; ++x) {
      const uint32_t a = *alpha++;
      if (a >= 255) {
        line[x] = 0xFF000000u | c_;
      } else if (a > 0) {
        line[x] = BlendSpread(line[x], spread_, a);
      }
    }
  }
  void Run(int y, int x0, int x1, uint8_t alpha) override {
    uint32_t* line = Line(y);
    if (alpha == 255) {
      std::fill(line + x0, line + x1, 0xFF000000u | c_);
    } else {
      for (int x = x0; x < x1; ++x) line[x] = BlendSpread(line[x], spread_, alpha);
    }
  }

 private:
  uint32_t* Line(int y) const { return pixels_ + static_cast<ptrdiff_t>(y) * stride_; }
  uint32_t* pixels_;
  int stride_;
  TColor c_;
  uint64_t spread_;
};
}  // namespace

// BlendRows checks no bounds, so the clip handed to the scan is what keeps its writes inside the
// buffer.
void RasterSurface::FillContours(const std::vector<std::vector<PointF>>& contours, TColor c) {
  BlendRows rows(pixels_, Width(), c);
  ScanShape(contours, clip_, rows);
}

namespace {
class OwnedShapeSurface final : public RasterSurface {
 public:
  // The base is initialised before pixels_, so it takes the address from the parameter; moving the
  // vector afterwards keeps the same storage, and the address stays valid.
  OwnedShapeSurface(std::vector<uint32_t> pixels, int width, int height)
      : RasterSurface(pixels.data(), width, height), pixels_(std::move(pixels)) {}
  void Text(int, int, const std::u16string&, const TFont&, TColor) override {}
  // Gives the storage away without a copy, so this must be the last use of the surface: the base
  // still points to the old storage.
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
