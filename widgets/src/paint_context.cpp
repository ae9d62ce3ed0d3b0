// Control painting: origins, nested clips, frames and bevels, aligned text;
// the drawing itself is the backend's.
#include "paint_context.h"

#include <algorithm>

namespace widgets {

// Turns the local coordinates controls paint in into surface coordinates and keeps their drawing
// inside nested clips. A stack holds one origin and one clip per level, the clip already in
// surface coordinates; drawing methods add the top level's origin and hand over to the surface.
// Enter and PushClip add a level, Leave and PopClip remove it, so calls must be paired in reverse
// order.
PaintContext::PaintContext(draw::Surface& surface, int clientTop) : surface_(surface), clientTop_(clientTop) {
  // The bottom level clips to the whole surface, not the client area, so a title bar can be
  // painted above it: with clientTop 20, Enter at y = -20 starts at surface row 0.
  stack_.push_back({0, clientTop, 0, 0, surface.Width(), surface.Height()});
  ApplyClip();
}

void PaintContext::ApplyClip() {
  const Frame_& f = stack_.back();
  surface_.SetClip(f.cx, f.cy, std::max(0, f.cw), std::max(0, f.ch));
}

// The origin is relative to the form's client area, not to the enclosing control; only the clip is
// inherited. With an outer clip from 10 to 110, a control at 90 that is 50 wide can draw from 90
// to 110.
void PaintContext::Enter(int originX, int originY, int width, int height) {
  const int ox = originX, oy = originY + clientTop_;
  const Frame_& outer = stack_.back();
  const int x0 = std::max(ox, outer.cx), y0 = std::max(oy, outer.cy);
  const int x1 = std::min(ox + width, outer.cx + outer.cw), y1 = std::min(oy + height, outer.cy + outer.ch);
  // A control wholly outside the outer clip would get a negative size; 0 keeps its clip, and those
  // nested in it, empty.
  stack_.push_back({ox, oy, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  ApplyClip();
}

void PaintContext::Leave() {
  // The bottom level stays, because the other methods read stack_.back() without checking.
  if (stack_.size() > 1) stack_.pop_back();
  ApplyClip();
}

// Unlike Enter, this takes local coordinates and keeps the origin, so drawing after it uses the
// same positions as before.
void PaintContext::PushClip(int x, int y, int w, int h) {
  const Frame_ cur = stack_.back();
  const int ax = cur.ox + x, ay = cur.oy + y;
  const int x0 = std::max(ax, cur.cx), y0 = std::max(ay, cur.cy);
  const int x1 = std::min(ax + w, cur.cx + cur.cw), y1 = std::min(ay + h, cur.cy + cur.ch);
  stack_.push_back({cur.ox, cur.oy, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  ApplyClip();
}

void PaintContext::PopClip() { Leave(); }

void PaintContext::FillRect(int x, int y, int w, int h, TColor c) {
  if (w <= 0 || h <= 0) return;
  const Frame_& f = stack_.back();
  surface_.FillRect(f.ox + x, f.oy + y, w, h, c);
}

void PaintContext::FillHorizontalGradient(int x, int y, int w, int h, TColor left, TColor right) {
  const Frame_& f = stack_.back();
  surface_.FillHorizontalGradient(f.ox + x, f.oy + y, w, h, left, right);
}

// Draws nested rings one pixel thick, stopping when no area is left: w = 3 allows two rings, 3 and
// 1 wide. The bottom and right lines come last, so the top-right and bottom-left corners get
// bottomRight.
void PaintContext::Frame(int x, int y, int w, int h, TColor topLeft, TColor bottomRight, int width) {
  for (int i = 0; i < width && w - 2 * i > 0 && h - 2 * i > 0; ++i) {
    const int xi = x + i, yi = y + i, wi = w - 2 * i, hi = h - 2 * i;
    FillRect(xi, yi, wi, 1, topLeft);
    FillRect(xi, yi, 1, hi, topLeft);
    FillRect(xi, yi + hi - 1, wi, 1, bottomRight);
    FillRect(xi + wi - 1, yi, 1, hi, bottomRight);
  }
}

// The outer ring is one pixel and the inner one takes the remaining width - 1. Light at the top
// left looks raised; the sunken form reverses the shading.
void PaintContext::Bevel(int x, int y, int w, int h, bool raised, int width) {
  if (raised) {
    Frame(x, y, w, h, kHighlight, kDarkShadow, 1);
    if (width > 1) Frame(x + 1, y + 1, w - 2, h - 2, kLight, kShadow, width - 1);
  } else {
    Frame(x, y, w, h, kShadow, kHighlight, 1);
    if (width > 1) Frame(x + 1, y + 1, w - 2, h - 2, kDarkShadow, kLight, width - 1);
  }
}

void PaintContext::FillEllipse(double cx, double cy, double rx, double ry, TColor c) {
  const Frame_& f = stack_.back();
  surface_.FillEllipse(f.ox + cx, f.oy + cy, rx, ry, c);
}

void PaintContext::StrokeEllipse(double cx, double cy, double rx, double ry, TColor c, double lineWidth) {
  const Frame_& f = stack_.back();
  surface_.StrokeEllipse(f.ox + cx, f.oy + cy, rx, ry, c, lineWidth);
}

void PaintContext::FillPolygon(const std::vector<std::pair<double, double>>& pts, TColor c) {
  const Frame_& f = stack_.back();
  std::vector<draw::PointF> abs;
  abs.reserve(pts.size());
  for (const auto& [px, py] : pts) abs.push_back({f.ox + px, f.oy + py});
  surface_.FillPolygon(abs, c);
}

void PaintContext::Line(double x0, double y0, double x1, double y1, TColor c, double lineWidth) {
  const Frame_& f = stack_.back();
  surface_.Line(f.ox + x0, f.oy + y0, f.ox + x1, f.oy + y1, c, lineWidth);
}

void PaintContext::Text(int x, int y, const std::u16string& text, const TFont& font, TColor color,
                        int boxWidth, int boxHeight, TextAlign align) {
  if (text.empty()) return;
  const Frame_& f = stack_.back();
  int tx = x, ty = y;
  // A negative boxWidth means no horizontal alignment, while 0 is a real box; boxHeight needs to
  // be above 0. The text is measured only when a box is given.
  if (boxWidth >= 0 || boxHeight > 0) {
    const TextSize s = MeasureText(text, font);
    if (boxWidth >= 0) {
      // In a box of 100, text 40 wide starts at x + 30, or at x + 60 when right-aligned. Text 120
      // wide starts at x - 10: the box only places text, and the current clip cuts it.
      if (align == TextAlign::Center) tx = x + (boxWidth - s.width) / 2;
      else if (align == TextAlign::Right) tx = x + boxWidth - s.width;
    }
    if (boxHeight > 0) ty = y + (boxHeight - s.height) / 2;
  }
  surface_.Text(f.ox + tx, f.oy + ty, text, font, color);
}

void PaintContext::Blit(int x, int y, const TBitmap& bitmap, int w, int h) {
  const Frame_& f = stack_.back();
  surface_.Blit(f.ox + x, f.oy + y, bitmap, w, h);
}

}  // namespace widgets
