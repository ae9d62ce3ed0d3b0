// TJvLED: a round lamp.
#include "widgets/led.h"

#include "paint_context.h"

namespace widgets {

namespace {
constexpr int kLedSize = 17;
}

TJvLED::TJvLED() { SetBounds(0, 0, kLedSize, kLedSize); }

void TJvLED::Paint(PaintContext& pc) const {
  const double c = kLedSize / 2.0;
  pc.FillEllipse(c, c, c - 0.5, c - 0.5, kDarkShadow);
  pc.FillEllipse(c, c, c - 2, c - 2, LitColor());
  // A small highlight makes the lamp look round.
  pc.FillEllipse(c - 3, c - 3, 1.5, 1.5, status_ ? clWhite : kLight);
}

}  // namespace widgets
