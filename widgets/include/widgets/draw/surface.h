// The drawing interface of the widget layer: what a control needs to put
// itself onto the picture of a form. A Surface is a picture of 32-bit pixels
// (0xFFRRGGBB, row by row from the top) being drawn; coordinates are surface
// pixels, and everything drawn is limited to the clip rectangle.
//
// Every system has its backend beside the others: draw/cairo/ (text through
// Pango and fontconfig on a Cairo image surface) and draw/gdi/ (a 32-bit
// top-down DIB section, text through the system's text output). The widget
// code above this interface is the same on every system. Both backends draw
// everything but text with the software shapes (raster_surface.h), so fills,
// gradients, ellipses, polygons, lines and copied pictures give the same
// pixels on every system, antialiased edges included; text pixels depend on
// the fonts installed.
//
// A surface belongs to the thread that created it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "widgets/bitmap.h"
#include "widgets/text_metrics.h"
#include "widgets/types.h"

namespace widgets::draw {

struct PointF {
  double x = 0;
  double y = 0;
};

class Surface {
 public:
  virtual ~Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Limits everything drawn from now on to the rectangle (an empty one
  // draws nothing). At first the whole surface.
  virtual void SetClip(int x, int y, int w, int h) = 0;

  virtual void FillRect(int x, int y, int w, int h, TColor c) = 0;
  // A rectangle whose colour runs from `left` at its left edge to `right` at
  // its right edge.
  virtual void FillHorizontalGradient(int x, int y, int w, int h, TColor left, TColor right) = 0;
  // Antialiased shapes; (cx, cy) is the centre, rx and ry the radii. A
  // stroke is centred on the outline.
  virtual void FillEllipse(double cx, double cy, double rx, double ry, TColor c) = 0;
  virtual void StrokeEllipse(double cx, double cy, double rx, double ry, TColor c, double lineWidth) = 0;
  virtual void FillPolygon(std::span<const PointF> points, TColor c) = 0;
  // A straight line with flat ends.
  virtual void Line(double x0, double y0, double x1, double y1, TColor c, double lineWidth) = 0;

  // One line of text whose line box (as MeasureLine gives its size) has its
  // top left corner at (x, y). Right-to-left text is laid out in its own
  // direction inside that box.
  virtual void Text(int x, int y, const std::u16string& text, const TFont& font, TColor c) = 0;

  // Copies the bitmap's pixels exactly to (x, y), at most w x h of them.
  virtual void Blit(int x, int y, const TBitmap& bitmap, int w, int h) = 0;

  // Ends drawing and hands over the pixels (Width() * Height() values).
  virtual std::vector<uint32_t> TakePixels() = 0;

 protected:
  Surface(int width, int height) : width_(width), height_(height) {}

 private:
  int width_;
  int height_;
};

// A surface of width x height opaque black pixels, drawn by this system's
// backend. Throws std::runtime_error when the system cannot provide one.
std::unique_ptr<Surface> CreateSurface(int width, int height);

// [any thread] The size of the line box of `text` drawn with `font`, and
// how many of its characters no installed font can show; this system's
// backend, measured afresh on every call.
TextSize MeasureLine(const std::u16string& text, const TFont& font);
int CountMissingGlyphs(const std::u16string& text, const TFont& font);

// A line of text a form shows, prepared in its font before it is first
// measured or drawn.
struct TextLine {
  std::u16string text;
  TFont font;
};

// Takes the size the preparation measured for a line, on the preparing
// thread.
using KeepExtent = std::function<void(const TextLine& line, TextSize size)>;

// [any thread] Prepares text for the first thread that measures or draws it
// (where the backend gains by it: on a thread of the host's, while the
// caller goes on): the backend's set-up, then these fonts, then these lines,
// each measured (its size handed to `keep`) and drawn once. Calls add to
// what is being prepared until a thread first measures or draws text; what
// was prepared goes to that thread, and later calls prepare nothing. A call
// with nothing starts the set-up alone. Changes no text's size or look.
void PrepareText(std::vector<TFont> fonts, std::vector<TextLine> lines, KeepExtent keep);

}  // namespace widgets::draw
