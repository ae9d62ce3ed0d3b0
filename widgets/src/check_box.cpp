// TCheckBox: tick box with caption.
#include "widgets/check_box.h"

#include "paint_context.h"
#include "widgets/form.h"

namespace widgets {

// Fires OnClick for changes made by the program as well as by a click, after the new state is
// stored; setting the current value fires nothing.
void TCheckBox::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Invalidate();
  if (OnClick) OnClick(this);
}

void TCheckBox::Click() {
  DispatchScope scope(OwnerForm());
  if (!CanUserInteract()) return;
  SetChecked(!checked_);
}

void TCheckBox::Paint(PaintContext& pc) const {
  pc.FillRect(0, 0, Width(), Height(), Color());
  constexpr int kBox = 13;
  // Centres the box vertically: a height of 17 puts it at 2, and the tick's points move with it.
  const int by = (Height() - kBox) / 2;
  pc.FillRect(0, by, kBox, kBox, Enabled() ? clWhite : clSilver);
  pc.Bevel(0, by, kBox, kBox, false, 2);
  if (checked_) {
    pc.FillPolygon({{3, by + 6}, {5, by + 8}, {10, by + 3}, {10, by + 5}, {5, by + 10}, {3, by + 8}}, clBlack);
  }
  pc.Text(kBox + 4, 0, Caption(), Font(), Enabled() ? Font().Color : kShadow, -1, Height());
}

}  // namespace widgets
