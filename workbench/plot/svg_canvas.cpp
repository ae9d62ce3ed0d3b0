/*
 * Builds an SVG document as text. Each shape or text call appends its element to body_ at once, so
 * call order is paint order and later shapes cover earlier ones. Both text calls go through
 * TextElement, which escapes the characters XML reserves. Clip opens a group that holds what is
 * drawn until Unclip or the next Clip, and Document wraps the collected body in the root element.
 */
#include "workbench/plot/svg_canvas.h"

#include <cstdio>

namespace wb {
namespace {

// A coordinate with at most two decimals, without trailing zeros.
std::string Num(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.2f", v);
  // For a finite number the decimal point stops the stripping, so 100.00 gives 100 and not 1, and
  // 0.50 gives 0.5. A value such as -0.001 prints as -0.00 and ends as 0.
  std::string out(s);
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  if (out == "-0") out = "0";
  return out;
}

std::string Color(PlotColor c) {
  char s[8];
  // Seven characters and the terminating zero fill s exactly; the mask keeps the number to six hex
  // digits.
  std::snprintf(s, sizeof s, "#%06x", static_cast<unsigned>(c & 0xFFFFFFu));
  return s;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters are not allowed in XML 1.0.
        if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') out += ch;
    }
  }
  return out;
}

}  // namespace

SvgCanvas::SvgCanvas(int width, int height) : width_(width), height_(height) {}

void SvgCanvas::FillRect(double x, double y, double w, double h, PlotColor c) {
  body_ += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) +
           "\" fill=\"" + Color(c) + "\"/>\n";
}

void SvgCanvas::Line(double x0, double y0, double x1, double y1, PlotColor c, double width) {
  body_ += "<line x1=\"" + Num(x0) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x1) + "\" y2=\"" + Num(y1) +
           "\" stroke=\"" + Color(c) + "\" stroke-width=\"" + Num(width) + "\"/>\n";
}

void SvgCanvas::Polyline(const std::vector<PlotPoint>& points, PlotColor c, double width) {
  if (points.empty()) return;
  body_ += "<polyline fill=\"none\" stroke=\"" + Color(c) + "\" stroke-width=\"" + Num(width) +
           "\" stroke-linejoin=\"round\" points=\"";
  for (size_t i = 0; i < points.size(); ++i) body_ += (i ? " " : "") + Num(points[i].x) + "," + Num(points[i].y);
  body_ += "\"/>\n";
}

void SvgCanvas::FillCircle(double cx, double cy, double r, PlotColor c) {
  body_ += "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\" fill=\"" + Color(c) + "\"/>\n";
}

void SvgCanvas::TextElement(const std::string& placement, const std::string& text, const PlotFont& font,
                            PlotColor c, const char* anchor) {
  body_ += "<text " + placement + " font-family=\"sans-serif\" font-size=\"" + std::to_string(font.pixels) + "\"" +
           (font.bold ? " font-weight=\"bold\"" : "") + " text-anchor=\"" + anchor + "\" fill=\"" + Color(c) +
           "\">" + Escaped(text) + "</text>\n";
}

void SvgCanvas::Text(double x, double baseline, const std::string& text, const PlotFont& font, PlotColor c,
                     double alignX) {
  // SVG has three anchors, so alignX goes to the nearest: 0 is start, 0.5 middle, 1 end.
  const char* anchor = alignX <= 0.25 ? "start" : alignX >= 0.75 ? "end" : "middle";
  TextElement("x=\"" + Num(x) + "\" y=\"" + Num(baseline) + "\"", text, font, c, anchor);
}

void SvgCanvas::UpwardText(double x, double y, const std::string& text, const PlotFont& font, PlotColor c) {
  // The text is turned about its own origin and then moved to (x, y); the other order would swing
  // the position round the canvas origin too.
  TextElement("transform=\"translate(" + Num(x) + "," + Num(y) + ") rotate(-90)\"", text, font, c, "middle");
}

void SvgCanvas::Clip(double x, double y, double w, double h) {
  // Clips do not nest: an open group is closed first, so one flag is enough to track it.
  Unclip();
  const std::string id = "clip" + std::to_string(++clips_);
  body_ += "<clipPath id=\"" + id + "\"><rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) +
           "\" height=\"" + Num(h) + "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
  clipped_ = true;
}

void SvgCanvas::Unclip() {
  if (clipped_) body_ += "</g>\n";
  clipped_ = false;
}

// Closes a group still open in the returned text only; body_ and clipped_ stay unchanged.
std::string SvgCanvas::Document() const {
  const std::string w = std::to_string(width_), h = std::to_string(height_);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w +
         "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n" + body_ + (clipped_ ? "</g>\n" : "") +
         "</svg>\n";
}

}  // namespace wb
