// TJvLED: a round indicator lamp, 17 x 17 pixels, showing ColorOn while its
// Status is true and ColorOff otherwise.
#pragma once

#include "widgets/control.h"

namespace widgets {

class TJvLED : public TControl {
 public:
  TJvLED();
  const char* KindName() const override { return "TJvLED"; }

  bool Status() const { return status_; }
  void SetStatus(bool v) { Change(status_, v); }
  TColor ColorOn() const { return colorOn_; }
  void SetColorOn(TColor c) { Change(colorOn_, c); }
  TColor ColorOff() const { return colorOff_; }
  void SetColorOff(TColor c) { Change(colorOff_, c); }
  // The colour shown now.
  TColor LitColor() const { return status_ ? colorOn_ : colorOff_; }

  void Paint(PaintContext& pc) const override;

 private:
  bool status_ = false;
  TColor colorOn_ = clLime;
  TColor colorOff_ = clGray;
};

}  // namespace widgets
