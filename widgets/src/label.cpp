// TLabel: text with optional background, sized to its text.
#include "widgets/label.h"

#include "paint_context.h"

namespace widgets {

void TLabel::SetCaption(const std::u16string& text) {
  TControl::SetCaption(text);
  if (autoSize_) FitToText();
}

void TLabel::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v) FitToText();
}

void TLabel::FitToText() {
  const TextSize s = MeasureText(Caption(), Font());
  // An empty caption keeps the height of a line, as the text would have.
  const TextSize line = Caption().empty() ? MeasureText(u" ", Font()) : s;
  SetWidth(s.width);
  SetHeight(line.height);
}

void TLabel::Paint(PaintContext& pc) const {
  if (!transparent_) pc.FillRect(0, 0, Width(), Height(), Color());
  pc.Text(0, 0, Caption(), Font(), Enabled() ? Font().Color : kShadow);
}

}  // namespace widgets
