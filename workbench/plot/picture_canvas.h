// A plot canvas that draws a picture through the widget layer's drawing
// interface: the shapes with its software shapes (the same pixels on every
// system), the text with the system's backend (Pango on Linux, GDI on
// Windows), in the forms' sans-serif face.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "widgets/bitmap.h"
#include "widgets/draw/surface.h"
#include "workbench/plot/plot_canvas.h"

namespace wb {

class PictureCanvas final : public PlotCanvas {
 public:
  // Throws std::runtime_error when the system gives no drawing surface.
  PictureCanvas(int width, int height);

  void FillRect(double x, double y, double w, double h, PlotColor c) override;
  void Line(double x0, double y0, double x1, double y1, PlotColor c, double width) override;
  void Polyline(const std::vector<PlotPoint>& points, PlotColor c, double width) override;
  void FillCircle(double cx, double cy, double r, PlotColor c) override;
  void Text(double x, double baseline, const std::string& text, const PlotFont& font, PlotColor c,
            double alignX) override;
  void UpwardText(double x, double y, const std::string& text, const PlotFont& font, PlotColor c) override;
  void Clip(double x, double y, double w, double h) override;
  void Unclip() override;

  // Ends drawing: the picture.
  widgets::TBitmap TakePicture();

 private:
  // The rows from the top of a line box down to the baseline, for the font.
  int Ascent(const widgets::TFont& font);

  std::unique_ptr<widgets::draw::Surface> surface_;
  std::map<std::pair<int, bool>, int> ascents_;
};

}  // namespace wb
