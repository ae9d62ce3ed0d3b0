// TCheckBox: a box with a caption that the user ticks and unticks.
#pragma once

#include "widgets/control.h"

namespace widgets {

class TCheckBox : public TControl {
 public:
  const char* KindName() const override { return "TCheckBox"; }

  bool Checked() const { return checked_; }
  // Changing the state, by the program or the user, fires OnClick (as the
  // form toolkit's check box does); setting the same state fires nothing.
  void SetChecked(bool v);

  // Headless driving: a user click. Toggles Checked (firing OnClick) when the
  // box can be reached (visible and enabled with its parents).
  void Click();

  void Paint(PaintContext& pc) const override;

  TNotifyEvent OnClick;

 private:
  bool checked_ = false;
};

}  // namespace widgets
