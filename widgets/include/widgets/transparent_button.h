// TJvTransparentButton: a flat button with a caption that can act as a
// toggle.
//
// A user click (Click) works by GroupIndex and AllowAllUp:
//   GroupIndex 0                 a push button: Down stays false.
//   GroupIndex n, AllowAllUp     each click toggles Down.
//   GroupIndex n, no AllowAllUp  a click puts the button down; clicking a
//                                button that is down leaves it down.
// A button that goes down releases the other buttons of the same GroupIndex
// under the same parent. Down changes before OnClick fires. Setting Down from
// the program follows the same group rules but fires no event.
#pragma once

#include "widgets/control.h"

namespace widgets {

class TJvTransparentButton : public TControl {
 public:
  const char* KindName() const override { return "TJvTransparentButton"; }

  bool Down() const { return down_; }
  // From the program: fires nothing. Ignored for GroupIndex 0, and raising
  // the down button of a group without AllowAllUp is refused.
  void SetDown(bool v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool v) { Change(allowAllUp_, v); }

  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int v) { Change(borderWidth_, v); }
  // Whether the parent shows through (false: filled with Color).
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v) { Change(transparent_, v); }
  // Frame drawn around the button: "regular" (a raised, or while down
  // sunken, bevel), "none".
  const std::string& FrameStyle() const { return frameStyle_; }
  void SetFrameStyle(const std::string& v) { Change(frameStyle_, v); }

  // Headless driving: a user click. Does nothing when the button cannot be
  // reached (hidden or disabled); otherwise updates Down as above, then
  // fires OnClick.
  void Click();

  void Paint(PaintContext& pc) const override;

  TNotifyEvent OnClick;

 private:
  void ReleaseOthersInGroup();
  bool down_ = false;
  int groupIndex_ = 0;
  bool allowAllUp_ = false;
  int borderWidth_ = 1;
  bool transparent_ = true;
  std::string frameStyle_ = "regular";
};

}  // namespace widgets
