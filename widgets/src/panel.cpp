// TPanel: filled area with a raised bevel.
#include "widgets/panel.h"

#include "paint_context.h"

namespace widgets {

void TPanel::Paint(PaintContext& pc) const {
  pc.FillRect(0, 0, Width(), Height(), Color());
  if (bevelWidth_ > 0) pc.Bevel(0, 0, Width(), Height(), true, bevelWidth_);
  if (!Caption().empty()) {
    pc.Text(0, 0, Caption(), Font(), Font().Color, Width(), Height(), TextAlign::Center);
  }
}

}  // namespace widgets
