// TLabel: a line of text. With AutoSize (the default) its width and height
// follow the text; with Transparent false it fills its rectangle with Color
// first. The text is measured when the size is looked at (or the label
// painted), not at every caption change: a read-out that changes many times
// between two repaints is measured once.
#pragma once

#include "widgets/control.h"

namespace widgets {

class TLabel : public TControl {
 public:
  const char* KindName() const override { return "TLabel"; }
  void SetCaption(const std::u16string& text) override;

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v) { Change(transparent_, v); }

  void Paint(PaintContext& pc) const override;

 private:
  void ComputeSize() override;
  bool autoSize_ = true;
  bool transparent_ = false;
};

}  // namespace widgets
