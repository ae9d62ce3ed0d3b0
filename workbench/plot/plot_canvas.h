// What the whole-run plot draws with: a few shapes and lines of text in
// picture pixels (origin at the top left, y downwards), every colour
// opaque. One drawing of the plot (plot_drawing.h) serves every file type:
// SVG text (svg_canvas.h) and pictures drawn by the system's drawing
// backend (picture_canvas.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wb {

using PlotColor = uint32_t;  // 0xRRGGBB

struct PlotPoint {
  double x = 0, y = 0;
};

struct PlotFont {
  int pixels = 13;  // em size
  bool bold = false;
};

class PlotCanvas {
 public:
  virtual ~PlotCanvas() = default;

  virtual void FillRect(double x, double y, double w, double h, PlotColor c) = 0;
  // A straight line with flat ends.
  virtual void Line(double x0, double y0, double x1, double y1, PlotColor c, double width) = 0;
  // Connected lines with round joints.
  virtual void Polyline(const std::vector<PlotPoint>& points, PlotColor c, double width) = 0;
  virtual void FillCircle(double cx, double cy, double r, PlotColor c) = 0;
  // One line of UTF-8 text on the baseline `baseline`, starting at x minus
  // `alignX` times its width (0 left, 0.5 centred, 1 right).
  virtual void Text(double x, double baseline, const std::string& text, const PlotFont& font, PlotColor c,
                    double alignX) = 0;
  // A line of text turned a quarter to the left (read upwards), its
  // baseline on the column x, centred on y.
  virtual void UpwardText(double x, double y, const std::string& text, const PlotFont& font, PlotColor c) = 0;
  // Limits what is drawn until Unclip to the rectangle.
  virtual void Clip(double x, double y, double w, double h) = 0;
  virtual void Unclip() = 0;
};

}  // namespace wb
