// PaintContext: how a control paints itself onto the picture of its form.
// Coordinates are relative to the origin of the control being painted;
// everything is clipped to the current clip rectangle. The drawing goes to a
// draw::Surface (this system's drawing backend).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "widgets/draw/surface.h"
#include "widgets/bitmap.h"
#include "widgets/text_metrics.h"
#include "widgets/types.h"

namespace widgets {

enum class TextAlign { Left, Center, Right };

class PaintContext {
 public:
  // Paints onto `surface`; the form's client area starts at row `clientTop`
  // of the surface.
  PaintContext(draw::Surface& surface, int clientTop);
  PaintContext(const PaintContext&) = delete;
  PaintContext& operator=(const PaintContext&) = delete;

  // Origin (in client coordinates) of the control being painted, and its
  // clip rectangle (intersected with the enclosing one).
  void Enter(int originX, int originY, int width, int height);
  void Leave();
  // Same origin, a narrower clip inside the current control (relative).
  void PushClip(int x, int y, int w, int h);
  void PopClip();

  void FillRect(int x, int y, int w, int h, TColor c);
  void FillHorizontalGradient(int x, int y, int w, int h, TColor left, TColor right);
  // A frame of `width` pixels: top and left in `topLeft`, bottom and right
  // in `bottomRight`.
  void Frame(int x, int y, int w, int h, TColor topLeft, TColor bottomRight, int width = 1);
  // The standard 3-D bevels: raised (light top-left) or sunken.
  void Bevel(int x, int y, int w, int h, bool raised, int width = 1);
  void FillEllipse(double cx, double cy, double rx, double ry, TColor c);
  void StrokeEllipse(double cx, double cy, double rx, double ry, TColor c, double lineWidth);
  void FillPolygon(const std::vector<std::pair<double, double>>& pts, TColor c);
  void Line(double x0, double y0, double x1, double y1, TColor c, double lineWidth);

  // Draws one line of text. Without a box width the text starts at x (and a
  // right-to-left text still reads correctly); with one it is aligned in
  // [x, x + boxWidth). With boxHeight > 0 it is centred vertically in
  // [y, y + boxHeight).
  void Text(int x, int y, const std::u16string& text, const TFont& font, TColor color,
            int boxWidth = -1, int boxHeight = -1, TextAlign align = TextAlign::Left);

  // Copies the bitmap's pixels exactly to (x, y), at most w x h of them.
  void Blit(int x, int y, const TBitmap& bitmap, int w, int h);

 private:
  struct Frame_ {
    int ox, oy;          // origin, surface coordinates
    int cx, cy, cw, ch;  // clip, surface coordinates
  };
  void ApplyClip();
  draw::Surface& surface_;
  int clientTop_;
  std::vector<Frame_> stack_;
};

// Standard bevel colours.
inline constexpr TColor kHighlight = 0xFFFFFF;
inline constexpr TColor kLight = 0xDFDFDF;
inline constexpr TColor kShadow = 0x808080;
inline constexpr TColor kDarkShadow = 0x404040;

}  // namespace widgets
