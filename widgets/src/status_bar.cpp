// TStatusBar: sunken text panels side by side.
#include "widgets/status_bar.h"

#include <stdexcept>

#include "paint_context.h"

namespace widgets {

const std::u16string& TStatusBar::PanelText(size_t index) const {
  if (index >= panels_.size()) throw std::out_of_range("status bar " + Name() + " has no panel " + std::to_string(index));
  return panels_[index].Text;
}

void TStatusBar::SetPanelText(size_t index, const std::u16string& text) {
  if (index >= panels_.size()) throw std::out_of_range("status bar " + Name() + " has no panel " + std::to_string(index));
  // An unchanged text returns here, before Invalidate, so setting the same text again asks for no
  // repaint.
  if (panels_[index].Text == text) return;
  panels_[index].Text = text;
  Invalidate();
}

void TStatusBar::Paint(PaintContext& pc) const {
  pc.FillRect(0, 0, Width(), Height(), Color());
  int x = 0;
  for (size_t i = 0; i < panels_.size() && x < Width(); ++i) {
    const bool last = i + 1 == panels_.size();
    // The last panel takes all the remaining width, whatever its own Width says; the others are
    // cut at the right edge. In a bar 200 wide, panels of 120 and 400 get 120 and 80.
    const int w = last ? Width() - x : std::min(panels_[i].Width, Width() - x);
    pc.Bevel(x, 2, w - 2, Height() - 2, false, 1);
    // Keeps a long text inside its own bevel, since Text is given no box width to limit it.
    pc.PushClip(x + 2, 3, w - 5, Height() - 4);
    pc.Text(x + 3, 2, panels_[i].Text, Font(), Font().Color, -1, Height() - 2);
    pc.PopClip();
    x += w;
  }
  if (sizeGrip_) {
    // Drawn after the panels, so the three diagonals (d = 3, 7, 11) lie over the last one.
    for (int d = 3; d <= 11; d += 4) pc.Line(Width() - d, Height() - 1, Width() - 1, Height() - d, kShadow, 1);
  }
}

}  // namespace widgets
