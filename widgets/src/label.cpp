// TLabel: text with optional background, sized to its text.
#include "widgets/label.h"

#include <utility>

#include "paint_context.h"

namespace widgets {

void TLabel::SetCaption(const std::u16string& text) {
  TControl::SetCaption(text);
  if (autoSize_) MarkSizeStale();
}

void TLabel::SetAutoSize(bool v) {
  // A size fitted to the earlier text stays when AutoSize goes off; when it
  // goes on, the size is fitted when it is next needed.
  if (!v) EnsureSize();
  autoSize_ = v;
  if (v) MarkSizeStale();
}

void TLabel::ComputeSize() {
  if (!autoSize_) return;
  const TFont& font = std::as_const(*this).Font();
  const TextSize s = MeasureText(Caption(), font);
  // An empty caption keeps the height of a line, as the text would have.
  const TextSize line = Caption().empty() ? MeasureText(u" ", font) : s;
  SetWidth(s.width);
  SetHeight(line.height);
}

void TLabel::Paint(PaintContext& pc) const {
  if (!transparent_) pc.FillRect(0, 0, Width(), Height(), Color());
  pc.Text(0, 0, Caption(), Font(), Enabled() ? Font().Color : kShadow);
}

}  // namespace widgets
