// TStatusBar: a bar of text panels along the bottom of a form.
#pragma once

#include <string>
#include <vector>

#include "widgets/control.h"

namespace widgets {

struct TStatusPanel {
  std::u16string Text;
  int Width = 50;  // pixels; the last panel extends to the end of the bar
};

class TStatusBar : public TControl {
 public:
  const char* KindName() const override { return "TStatusBar"; }

  // The writable panels count as changed.
  std::vector<TStatusPanel>& Panels() {
    Invalidate();
    return panels_;
  }
  const std::vector<TStatusPanel>& Panels() const { return panels_; }
  // Text of panel `index`; an index outside the panels throws std::out_of_range.
  const std::u16string& PanelText(size_t index) const;
  void SetPanelText(size_t index, const std::u16string& text);

  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool v) { Change(sizeGrip_, v); }
  // When set, the hint of the control under the mouse appears in panel 0.
  bool AutoHint() const { return autoHint_; }
  void SetAutoHint(bool v) { Change(autoHint_, v); }

  void Paint(PaintContext& pc) const override;

 private:
  std::vector<TStatusPanel> panels_;
  bool sizeGrip_ = true;
  bool autoHint_ = false;
};

}  // namespace widgets
