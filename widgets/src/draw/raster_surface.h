// RasterSurface: every shape of the drawing interface drawn in software on
// a plain pixel buffer, with the same arithmetic on every system, so that
// every backend gives the same pixels for everything but text: the Cairo
// and the GDI backend both draw their shapes through it and add only their
// system's text. Antialiased shapes take their coverage row by row from
// ScanShape (shape_coverage.h) and are blended with 8-bit arithmetic.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/pixel_copy.h"
#include "widgets/draw/surface.h"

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

// A RasterSurface that owns its pixels and draws no text.
std::unique_ptr<Surface> CreateShapeSurface(int width, int height);

// `dst` with colour `c` laid over it at coverage `alpha` (0 ... 255), each
// channel rounded to the nearest level; opaque.
uint32_t BlendOver(uint32_t dst, TColor c, int alpha);

}  // namespace widgets::draw
