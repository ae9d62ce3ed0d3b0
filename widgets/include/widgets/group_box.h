// TGroupBox: a framed area with a caption in its top border; holds controls.
#pragma once

#include "widgets/control.h"

namespace widgets {

class TGroupBox : public TWinControl {
 public:
  const char* KindName() const override { return "TGroupBox"; }
  void Paint(PaintContext& pc) const override;
};

}  // namespace widgets
