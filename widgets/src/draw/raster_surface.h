// RasterSurface: every shape of the drawing interface drawn in software on
// a plain pixel buffer, with the geometry and the antialiasing of the Cairo
// backend (curves flattened the same way, the same 1/256 pixel grid, 15
// sample rows per pixel row or the exact area of rows no edge starts or
// ends in, the same 8-bit blending), so that a backend without such shapes
// of its own (GDI) gives the same pixels: fills, frames, gradients and
// pictures exactly, antialiased edges within a few levels. Text is the
// deriving backend's.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/pixel_copy.h"
#include "draw/surface.h"

namespace widgets::draw {

class RasterSurface : public Surface {
 public:
  void SetClip(int x, int y, int w, int h) override;
  void FillRect(int x, int y, int w, int h, TColor c) override;
  void FillHorizontalGradient(int x, int y, int w, int h, TColor left, TColor right) override;
  void FillEllipse(double cx, double cy, double rx, double ry, TColor c) override;
  void StrokeEllipse(double cx, double cy, double rx, double ry, TColor c, double lineWidth) override;
  void FillPolygon(std::span<const PointF> points, TColor c) override;
  void Line(double x0, double y0, double x1, double y1, TColor c, double lineWidth) override;
  void Blit(int x, int y, const TBitmap& bitmap, int w, int h) override;

 protected:
  // Draws on `pixels` (width * height values, row by row from the top),
  // which the deriving class owns and keeps alive.
  RasterSurface(uint32_t* pixels, int width, int height);
  uint32_t* Pixels() const { return pixels_; }
  const PixelRect& Clip() const { return clip_; }

 private:
  // Fills the closed contours (non-zero winding) with antialiasing.
  void FillContours(const std::vector<std::vector<PointF>>& contours, TColor c);
  uint32_t* pixels_;
  PixelRect clip_;
};

// A RasterSurface that owns its pixels and draws no text (for comparing the
// shapes of the backends).
std::unique_ptr<Surface> CreateShapeSurface(int width, int height);

// The outline of an ellipse as the Cairo backend flattens it: arcs of at
// most half a turn as cubic Bézier pieces, each split in halves until it
// lies within 0.1 pixel of its chord, the points on the 1/256 pixel grid.
std::vector<PointF> FlattenEllipse(double cx, double cy, double rx, double ry);

}  // namespace widgets::draw
