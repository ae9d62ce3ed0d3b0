// Check box: state changes by click and by code.
#include <gtest/gtest.h>

#include "widgets/check_box.h"

namespace widgets {
namespace {

TEST(CheckBox, ClicksToggleAndEveryChangeFiresOnClick) {
  TCheckBox box;
  std::vector<bool> seen;
  box.OnClick = [&](TObject*) { seen.push_back(box.Checked()); };
  box.Click();
  box.Click();
  box.SetChecked(true);
  box.SetChecked(true);  // no change, no event
  box.SetEnabled(false);
  box.Click();  // unreachable: ignored
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace widgets
