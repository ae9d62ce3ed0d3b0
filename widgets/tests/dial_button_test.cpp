// Dial knob: change notifications from the program and from the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/dial_button.h"

namespace widgets {
namespace {

struct Recorder {
  std::vector<std::string> events;
  void Attach(TJvDialButton& d) {
    // The handlers hold this recorder and the dial by reference, so both must stay in place for as
    // long as the dial can fire.
    d.OnChange = [this, &d](TObject* s) {
      EXPECT_EQ(s, &d);
      events.push_back("change " + std::to_string(d.Position()));
    };
    d.OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) {
      EXPECT_EQ(b, TMouseButton::mbLeft);
      events.push_back("up");
    };
  }
};


TEST(DialButton, UserTurnFiresChangeThenMouseUp) {
  TJvDialButton d;
  d.SetMax(26);
  Recorder r;
  r.Attach(d);
  // The first turn moves the knob from 0 to 12 and gives a change and an up; the repeat gives only
  // the up.
  d.TurnTo(12);
  d.TurnTo(12);  // a release without movement: only the mouse-up
  EXPECT_EQ(r.events, (std::vector<std::string>{"change 12", "up", "up"}));
}

TEST(DialButton, ProgramChangesFireOnChangeOnlyWhenThePositionMoves) {
  TJvDialButton d;
  d.SetMax(17);
  Recorder r;
  r.Attach(d);
  d.SetPosition(5);
  d.SetPosition(5);
  d.SetPosition(40);  // limited to Max
  d.SetPosition(-3);  // limited to Min
  // The second SetPosition(5) adds no event, 40 is recorded as 17 and -3 as 0. No "up" appears,
  // since that comes only from the user's turn.
  EXPECT_EQ(r.events, (std::vector<std::string>{"change 5", "change 17", "change 0"}));
}

TEST(DialButton, NarrowingTheRangeMovesThePositionWithANotification) {
  TJvDialButton d;
  d.SetMax(10);
  // Set before the recorder is attached, so that only the change forced by the smaller Max is
  // recorded.
  d.SetPosition(8);
  Recorder r;
  r.Attach(d);
  d.SetMax(5);
  EXPECT_EQ(d.Position(), 5);
  EXPECT_EQ(r.events, (std::vector<std::string>{"change 5"}));
}

TEST(DialButton, DisabledKnobIgnoresTheMouse) {
  TJvDialButton d;
  d.SetMax(10);
  Recorder r;
  r.Attach(d);
  d.SetEnabled(false);
  // TurnTo plays the user's part, so a disabled knob must swallow the mouse-up as well as the
  // change.
  d.TurnTo(4);
  EXPECT_EQ(d.Position(), 0);
  EXPECT_TRUE(r.events.empty());
}

}  // namespace
}  // namespace widgets
