// Flat toggle buttons: Down by group and all-up rules, for clicks and code.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "widgets/group_box.h"
#include "widgets/transparent_button.h"

namespace widgets {
namespace {

struct ClickCase {
  const char* what;
  int group;
  bool allowAllUp;
  bool downBefore;
  bool downAfter;
};

// The parameter is a whole case, so its four expectations run as four-field rows through one test
// body.
class ButtonClick : public testing::TestWithParam<ClickCase> {};

TEST_P(ButtonClick, TogglesBeforeOnClick) {
  // The group index is set before Down because a button in group 0 does not take SetDown(true), as
  // the push button in the next test shows.
  const ClickCase& c = GetParam();
  TJvTransparentButton b;
  b.SetGroupIndex(c.group);
  b.SetAllowAllUp(c.allowAllUp);
  b.SetDown(c.downBefore);
  // A list rather than a flag: comparing it with a one-element list fails when OnClick runs twice
  // or not at all, as well as when it sees the old state. Even the click that leaves a grouped
  // button down must fire once.
  std::vector<bool> seenInOnClick;
  b.OnClick = [&](TObject* s) {
    EXPECT_EQ(s, &b);
    seenInOnClick.push_back(b.Down());
  };
  b.Click();
  EXPECT_EQ(b.Down(), c.downAfter) << c.what;
  EXPECT_EQ(seenInOnClick, std::vector<bool>{c.downAfter}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClick,
    testing::Values(ClickCase{"push button stays up", 0, false, false, false},
                    ClickCase{"push button with all-up stays up", 0, true, false, false},
                    ClickCase{"toggle goes down", 1, true, false, true},
                    ClickCase{"toggle comes up", 1, true, true, false},
                    ClickCase{"group without all-up goes down", 2, false, false, true},
                    ClickCase{"group without all-up stays down", 2, false, true, true}));

TEST(TransparentButton, SettingDownFromCodeFiresNothing) {
  TJvTransparentButton b;
  b.SetGroupIndex(1);
  b.SetAllowAllUp(true);
  int clicks = 0;
  b.OnClick = [&](TObject*) { ++clicks; };
  b.SetDown(true);
  EXPECT_TRUE(b.Down());
  b.SetDown(false);
  EXPECT_FALSE(b.Down());
  EXPECT_EQ(clicks, 0);
  // A push button has no down state.
  TJvTransparentButton push;
  push.SetDown(true);
  EXPECT_FALSE(push.Down());
}

TEST(TransparentButton, GroupsAreScopedToTheParent) {
  TGroupBox boxA, boxB;
  TJvTransparentButton a1, a2, b1;
  for (auto* b : {&a1, &a2, &b1}) {
    b->SetGroupIndex(1);
    b->SetAllowAllUp(true);
  }
  boxA.InsertControl(&a1);
  boxA.InsertControl(&a2);
  boxB.InsertControl(&b1);
  a1.Click();
  b1.Click();
  EXPECT_TRUE(a1.Down());
  EXPECT_TRUE(b1.Down());  // another parent: independent
  a2.Click();
  EXPECT_TRUE(a2.Down());
  EXPECT_FALSE(a1.Down());  // same parent and group: released
  EXPECT_TRUE(b1.Down());
  a1.SetDown(true);  // from code, the same rule
  EXPECT_FALSE(a2.Down());
  // The buttons are declared after the boxes and so are destroyed before them; they are taken out
  // while both still exist.
  boxA.RemoveControl(&a1);
  boxA.RemoveControl(&a2);
  boxB.RemoveControl(&b1);
}

TEST(TransparentButton, DisabledOrHiddenButtonIgnoresClicks) {
  TJvTransparentButton b;
  b.SetGroupIndex(1);
  b.SetAllowAllUp(true);
  int clicks = 0;
  b.OnClick = [&](TObject*) { ++clicks; };
  b.SetEnabled(false);
  b.Click();
  b.SetEnabled(true);
  b.SetVisible(false);
  b.Click();
  // Two toggles would bring the button back up, so Down alone could not tell that both clicks were
  // ignored; the count can.
  EXPECT_FALSE(b.Down());
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace widgets
