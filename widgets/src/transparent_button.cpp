// TJvTransparentButton: toggle rules and the flat button face.
#include "widgets/transparent_button.h"

#include "paint_context.h"
#include "widgets/form.h"

namespace widgets {

void TJvTransparentButton::SetGroupIndex(int v) {
  groupIndex_ = v;
  // Outside a group both SetDown and Click leave down_ alone, so a button still down here could
  // never be released again.
  if (v == 0 && down_) {
    down_ = false;
    Invalidate();
  }
}

void TJvTransparentButton::ReleaseOthersInGroup() {
  if (!Parent()) return;
  for (TControl* c : Parent()->Controls()) {
    auto* b = dynamic_cast<TJvTransparentButton*>(c);
    // Only direct children of the same parent with the same index count as the group. down_ is
    // written directly because SetDown(false) would refuse when all-up is not allowed.
    if (b && b != this && b->groupIndex_ == groupIndex_ && b->down_) {
      b->down_ = false;
      b->Invalidate();
    }
  }
}

void TJvTransparentButton::SetDown(bool v) {
  if (groupIndex_ == 0 || v == down_) return;
  if (!v && !allowAllUp_) return;  // a group without all-up keeps one button down
  down_ = v;
  Invalidate();
  if (v) ReleaseOthersInGroup();
}

void TJvTransparentButton::Click() {
  DispatchScope scope(OwnerForm());
  if (!CanUserInteract()) return;
  if (groupIndex_ != 0) {
    // Without all-up, a click on the button that is already down changes nothing, yet OnClick
    // below still fires.
    if (!down_) {
      down_ = true;
      Invalidate();
      ReleaseOthersInGroup();
    } else if (allowAllUp_) {
      down_ = false;
      Invalidate();
    }
  }
  // Called last, so the handler sees the new down_ state with the rest of the group already
  // released.
  if (OnClick) OnClick(this);
}

void TJvTransparentButton::Paint(PaintContext& pc) const {
  if (!transparent_) pc.FillRect(0, 0, Width(), Height(), Color());
  if (frameStyle_ != "none") pc.Bevel(0, 0, Width(), Height(), !down_, borderWidth_);
  // A pressed button has its bevel sunken and its caption moved one pixel right and down.
  const int shift = down_ ? 1 : 0;
  pc.Text(shift, shift, Caption(), Font(), Enabled() ? Font().Color : kShadow, Width(), Height(),
          TextAlign::Center);
}

}  // namespace widgets
