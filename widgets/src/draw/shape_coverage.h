// The coverage of the software shapes: the antialiasing both backends draw
// their ellipses, polygons and lines with.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/pixel_copy.h"
#include "widgets/draw/surface.h"

namespace widgets::draw {

struct CoverageMask {
  PixelRect box;               // the pixels the shape may touch (empty: none)
  std::vector<uint8_t> alpha;  // 0 (outside) ... 255 (inside) per pixel of the box, row by row
  // The coverage of pixel (x, y): 0 outside the box.
  int At(int x, int y) const {
    if (x < box.x0 || x >= box.x1 || y < box.y0 || y >= box.y1) return 0;
    return alpha[static_cast<size_t>(y - box.y0) * static_cast<size_t>(box.x1 - box.x0) +
                 static_cast<size_t>(x - box.x0)];
  }
};

// How much of each pixel inside `clip` the closed contours cover (non-zero
// winding), their points taken to the 1/256 pixel grid. A shape of
// horizontal and vertical edges only covers each pixel by its exact area;
// any other shape is sampled on 15 rows per pixel row (at the middle of
// each, horizontal positions exact to 1/256 pixel), except that a pixel row
// no edge starts or ends in and no edges cross in takes the exact area of
// the edges' trapezoids.
CoverageMask ShapeCoverage(const std::vector<std::vector<PointF>>& contours, const PixelRect& clip);

// Takes the coverage of a shape row by row, in pieces from left to right.
class CoverageRows {
 public:
  // The coverage of the pixels [x0, x1) of row `y` (x1 > x0), pixel by pixel.
  virtual void Span(int y, int x0, int x1, const uint8_t* alpha) = 0;
  // The same coverage `alpha` (1 ... 255) over the pixels [x0, x1) of row `y`.
  virtual void Run(int y, int x0, int x1, uint8_t alpha) = 0;

 protected:
  ~CoverageRows() = default;
};

// The coverage ShapeCoverage gives, handed to `rows` top to bottom without
// a mask, each pixel with any at most once; pixels left out have none.
void ScanShape(const std::vector<std::vector<PointF>>& contours, const PixelRect& clip, CoverageRows& rows);

}  // namespace widgets::draw
