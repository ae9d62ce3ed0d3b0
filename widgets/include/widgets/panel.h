// TPanel: a raised rectangular area that holds controls.
#pragma once

#include "widgets/control.h"

namespace widgets {

class TPanel : public TWinControl {
 public:
  const char* KindName() const override { return "TPanel"; }
  // Width of the raised outer bevel in pixels (0: flat).
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int v) { Change(bevelWidth_, v); }
  void Paint(PaintContext& pc) const override;

 private:
  int bevelWidth_ = 1;
};

}  // namespace widgets
