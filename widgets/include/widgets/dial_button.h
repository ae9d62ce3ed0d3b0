// TJvDialButton: a round knob with a triangular pointer that the user turns
// with the mouse, standing on integer positions Min … Max. The pointer runs
// clockwise over 300 degrees, from the lower left (Min) to the lower right
// (Max).
#pragma once

#include "widgets/control.h"

namespace widgets {

class TJvDialButton : public TControl {
 public:
  const char* KindName() const override { return "TJvDialButton"; }

  int Min() const { return min_; }
  int Max() const { return max_; }
  // Sets the range; Max below Min is raised to Min, and the position is
  // brought into the new range (firing OnChange when that moves it).
  void SetMin(int v);
  void SetMax(int v);

  int Position() const { return position_; }
  // Moves the knob, limited to Min … Max. Fires OnChange whenever the
  // position changes, by the program as by the user; the same position fires
  // nothing.
  void SetPosition(int v);
  int DefaultPos() const { return defaultPos_; }
  void SetDefaultPos(int v) { Change(defaultPos_, v); }

  // Pointer: colour while on, colour while off, and which one is shown.
  TColor PointerColor() const { return pointerColor_; }
  void SetPointerColor(TColor c) { Change(pointerColor_, c); }
  TColor PointerColorOff() const { return pointerColorOff_; }
  void SetPointerColorOff(TColor c) { Change(pointerColorOff_, c); }
  bool PointerOn() const { return pointerOn_; }
  void SetPointerOn(bool v) { Change(pointerOn_, v); }
  // Radius of the pointer's circle and width of the knob's raised edge,
  // in pixels; whether tick marks are drawn around the knob; auto-repeat
  // interval of the mouse in milliseconds.
  int PointerRadius() const { return pointerRadius_; }
  void SetPointerRadius(int v) { Change(pointerRadius_, v); }
  int ButtonEdge() const { return buttonEdge_; }
  void SetButtonEdge(int v) { Change(buttonEdge_, v); }
  bool Ticks() const { return ticks_; }
  void SetTicks(bool v) { Change(ticks_, v); }
  int RepeatRate() const { return repeatRate_; }
  void SetRepeatRate(int v) { Change(repeatRate_, v); }

  // Headless driving: the user turns the knob to `v` with the mouse and
  // releases the button: the position becomes `v` limited to Min … Max
  // (OnChange when it changed), then OnMouseUp fires with the left button at
  // the knob's centre. Does nothing when the knob cannot be reached (hidden
  // or disabled).
  void TurnTo(int v);

  void Paint(PaintContext& pc) const override;

  TNotifyEvent OnChange;
  TMouseEvent OnMouseUp;

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int defaultPos_ = 0;
  TColor pointerColor_ = clLime;
  TColor pointerColorOff_ = clLime;
  bool pointerOn_ = true;
  int pointerRadius_ = 15;
  int buttonEdge_ = 5;
  bool ticks_ = true;
  int repeatRate_ = 200;
};

}  // namespace widgets
