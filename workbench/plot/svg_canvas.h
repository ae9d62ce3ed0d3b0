// A plot canvas that writes SVG: every shape an element, every text a
// <text> element in the viewer's sans-serif face (so the file stays text).
#pragma once

#include <string>

#include "workbench/plot/plot_canvas.h"

namespace wb {

class SvgCanvas final : public PlotCanvas {
 public:
  SvgCanvas(int width, int height);

  void FillRect(double x, double y, double w, double h, PlotColor c) override;
  void Line(double x0, double y0, double x1, double y1, PlotColor c, double width) override;
  void Polyline(const std::vector<PlotPoint>& points, PlotColor c, double width) override;
  void FillCircle(double cx, double cy, double r, PlotColor c) override;
  void Text(double x, double baseline, const std::string& text, const PlotFont& font, PlotColor c,
            double alignX) override;
  void UpwardText(double x, double y, const std::string& text, const PlotFont& font, PlotColor c) override;
  void Clip(double x, double y, double w, double h) override;
  void Unclip() override;

  // The whole document.
  std::string Document() const;

 private:
  void TextElement(const std::string& placement, const std::string& text, const PlotFont& font, PlotColor c,
                   const char* anchor);

  std::string body_;
  int width_, height_;
  int clips_ = 0;
  bool clipped_ = false;
};

}  // namespace wb
