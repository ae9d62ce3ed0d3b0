// TCanvas: pixel-exact drawing on a TBitmap with a one-pixel pen.
//
// LineTo draws from the pen position to the end point with Bresenham's
// algorithm, setting every pixel of the line except the end point itself,
// and leaves the pen at the end point: so a chain of LineTo calls sets each
// joint once. Pixels outside the bitmap are clipped silently.
#pragma once

#include "widgets/bitmap.h"

namespace widgets {

struct TPen {
  TColor Color = clBlack;
  int Width = 1;  // only 1 is drawn; wider pens draw 1 pixel too
};

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

class TCanvas {
 public:
  explicit TCanvas(TBitmap* target) : target_(target) {}

  TPen& Pen() { return pen_; }
  const TPen& Pen() const { return pen_; }
  TPoint PenPos() const { return penPos_; }

  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  void LineTo(int x, int y);

  // Pixels[x][y]: the colour at (x, y) (throws std::out_of_range outside
  // the bitmap) and setting it (clipped outside).
  TColor Pixel(int x, int y) const { return target_->Pixel(x, y); }
  void SetPixel(int x, int y, TColor c) { target_->SetPixel(x, y, c); }

 private:
  TBitmap* target_;
  TPen pen_;
  TPoint penPos_;
};

// The pixels of a line from (x0, y0) to (x1, y1), the end point excluded, in
// drawing order (pure; used by TCanvas::LineTo).
std::vector<TPoint> LinePoints(int x0, int y0, int x1, int y1);

}  // namespace widgets
