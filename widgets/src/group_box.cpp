// TGroupBox: etched frame with the caption in its top edge.
#include "widgets/group_box.h"

#include "paint_context.h"

namespace widgets {

void TGroupBox::Paint(PaintContext& pc) const {
  pc.FillRect(0, 0, Width(), Height(), Color());
  const TextSize ts = MeasureText(Caption().empty() ? u" " : Caption(), Font());
  const int frameTop = ts.height / 2;
  // Etched frame: a shadow line with a highlight line inside it.
  pc.Frame(0, frameTop, Width() - 1, Height() - frameTop - 1, kShadow, kShadow, 1);
  pc.Frame(1, frameTop + 1, Width() - 1, Height() - frameTop - 1, kHighlight, kHighlight, 1);
  if (!Caption().empty()) {
    pc.FillRect(7, 0, ts.width + 2, ts.height, Color());
    pc.Text(8, 0, Caption(), Font(), Enabled() ? Font().Color : kShadow);
  }
}

}  // namespace widgets
