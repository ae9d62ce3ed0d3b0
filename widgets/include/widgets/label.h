// TLabel: a line of text. With AutoSize (the default) its width and height
// follow the text; with Transparent false it fills its rectangle with Color
// first.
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
  void SetTransparent(bool v) { transparent_ = v; }

  void Paint(PaintContext& pc) const override;

 private:
  void FitToText();
  bool autoSize_ = true;
  bool transparent_ = false;
};

}  // namespace widgets
