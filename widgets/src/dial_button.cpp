// TJvDialButton: position, range and the round knob with its pointer.
#include "widgets/dial_button.h"

#include <algorithm>
#include <numbers>

#include "draw/portable_trig.h"
#include "paint_context.h"
#include "widgets/form.h"

namespace widgets {

namespace {
// The pointer sweeps 300 degrees clockwise, from 150 degrees left of the
// top (Min) to 150 degrees right of it (Max).
constexpr double kSweepDegrees = 300.0;

// The pointer and the ticks are shapes, which every system draws alike from
// the same coordinates.
double Sin(double a) { return draw::PortableSin(a); }
double Cos(double a) { return draw::PortableCos(a); }

TColor Shade(TColor c, double f) {
  auto ch = [&](int shift) {
    const double v = ((c >> shift) & 0xFF) * f;
    return static_cast<TColor>(std::clamp(v, 0.0, 255.0)) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}
}  // namespace

void TJvDialButton::SetMin(int v) {
  min_ = v;
  if (max_ < min_) max_ = min_;
  SetPosition(position_);
}

void TJvDialButton::SetMax(int v) {
  max_ = std::max(v, min_);
  SetPosition(position_);
}

void TJvDialButton::SetPosition(int v) {
  v = std::clamp(v, min_, max_);
  if (v == position_) return;
  position_ = v;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TJvDialButton::TurnTo(int v) {
  DispatchScope scope(OwnerForm());
  if (!CanUserInteract()) return;
  SetPosition(v);
  if (OnMouseUp) OnMouseUp(this, TMouseButton::mbLeft, 0, Width() / 2, Height() / 2);
}

void TJvDialButton::Paint(PaintContext& pc) const {
  const double cx = Width() / 2.0, cy = Height() / 2.0;
  const double r = std::min(Width(), Height()) / 2.0 - 1;
  if (ticks_ && max_ > min_) {
    for (int p = min_; p <= max_; ++p) {
      const double a = (-kSweepDegrees / 2 + kSweepDegrees * (p - min_) / (max_ - min_)) * std::numbers::pi / 180.0;
      pc.Line(cx + Sin(a) * (r - 3), cy - Cos(a) * (r - 3), cx + Sin(a) * r, cy - Cos(a) * r, clBlack, 1);
    }
  }
  const double knob = ticks_ ? r - 4 : r;
  const TColor face = Color();
  // Raised edge: light upper left, dark lower right, then the face.
  pc.FillEllipse(cx - 0.7, cy - 0.7, knob, knob, Shade(face, 1.8) | 0x202020);
  pc.FillEllipse(cx + 0.7, cy + 0.7, knob, knob, Shade(face, 0.4));
  pc.FillEllipse(cx, cy, knob - buttonEdge_ / 2.0, knob - buttonEdge_ / 2.0, Shade(face, 0.8));
  pc.FillEllipse(cx, cy, knob - buttonEdge_, knob - buttonEdge_, face);
  pc.StrokeEllipse(cx, cy, knob, knob, kDarkShadow, 1);

  const double frac = max_ > min_ ? double(position_ - min_) / (max_ - min_) : 0.0;
  const double a = (-kSweepDegrees / 2 + kSweepDegrees * frac) * std::numbers::pi / 180.0;
  const double pr = std::min<double>(pointerRadius_, knob - buttonEdge_ - 1);
  const double tipX = cx + Sin(a) * pr, tipY = cy - Cos(a) * pr;
  // A triangle pointing outward, its base towards the centre.
  const double baseR = std::max(pr - 7.0, 1.0);
  const double bx = cx + Sin(a) * baseR, by = cy - Cos(a) * baseR;
  const double px = Cos(a) * 3.0, py = Sin(a) * 3.0;
  pc.FillPolygon({{tipX, tipY}, {bx + px, by + py}, {bx - px, by - py}},
                 pointerOn_ ? pointerColor_ : pointerColorOff_);
}

}  // namespace widgets
