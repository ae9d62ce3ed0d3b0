// The caret of the masked field: the boundary a click lands on, where the
// bar stands, and the bar in the field's picture while it has the focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "widgets/widgets.h"

namespace widgets {
namespace {

struct NearestCase {
  int x;
  size_t boundary;
};

TEST(TextCaret, NearestBoundaryOfAPosition) {
  const std::vector<int> b{0, 8, 16, 19, 27};
  for (const NearestCase& c : {NearestCase{-30, 0}, {0, 0}, {3, 0}, {4, 0}, {5, 1}, {11, 1}, {12, 1},
                               {13, 2}, {17, 2}, {18, 3}, {23, 3}, {24, 4}, {27, 4}, {500, 4}}) {
    EXPECT_EQ(NearestBoundary(b, c.x), c.boundary) << "x = " << c.x;
  }
  EXPECT_EQ(NearestBoundary({}, 10), 0u);
}

TEST(TextCaret, BarStandsAtTheBoundaryAsHighAsTheLine) {
  const std::vector<int> b{0, 8, 16};
  EXPECT_EQ(CaretBar(b, 0, 2, 3, 17), (TRect{2, 3, 1, 17}));
  EXPECT_EQ(CaretBar(b, 1, 2, 3, 17), (TRect{10, 3, 1, 17}));
  EXPECT_EQ(CaretBar(b, 2, 2, 3, 17), (TRect{18, 3, 1, 17}));
  EXPECT_EQ(CaretBar(b, 9, 2, 3, 17), (TRect{18, 3, 1, 17})) << "past the end: at the end";
}

// The end-time field of the instrument, alone on a form.
const char* kFieldForm = R"(form F
  ClientSize = 140 30
  Color = #808080
  Font = "MS Sans Serif" 10 #FFFFFF
end
object T TMaskEdit
  Parent = F
  Bounds = 4 3 130 24
  Color = #008000
  Font = "MS Sans Serif" 10 #FFFFFF
  EditMask = "99:99:99:999999;1;0"
  Text = "12:34:56:789012"
end
)";

class FieldCaret : public testing::Test {
 protected:
  void SetUp() override {
    form_ = new TForm(Application);
    form_->LoadFromText(kFieldForm, {});
    edit_ = &form_->Get<TMaskEdit>("T");
    boundaries_ = CharacterBoundaries(edit_->EditText(), edit_->Font());
  }
  void TearDown() override { form_->Free(); }

  // The x in the control of a point `dx` pixels right of boundary i (the
  // text starts inside the 2-pixel bevel).
  int XOf(size_t i, int dx) const { return 2 + boundaries_[i] + dx; }

  TForm* form_ = nullptr;
  TMaskEdit* edit_ = nullptr;
  std::vector<int> boundaries_;
};

TEST_F(FieldCaret, BoundariesAreTheMeasuredWidthsOfThePrefixes) {
  const std::u16string text = edit_->EditText();
  ASSERT_EQ(boundaries_.size(), text.size() + 1);
  EXPECT_EQ(boundaries_.front(), 0);
  EXPECT_EQ(boundaries_.back(), MeasureText(text, edit_->Font()).width);
  for (size_t i = 1; i < boundaries_.size(); ++i) EXPECT_GT(boundaries_[i], boundaries_[i - 1]) << i;
}

TEST_F(FieldCaret, AClickLandsOnTheNearestBoundaryPastTheSeparators) {
  struct Case {
    const char* what;
    size_t near;  // the boundary clicked next to
    int dx;       // pixels right of it
    size_t cursor;
  };
  for (const Case& c : {Case{"left of the text", 0, -2, 0},
                        Case{"just right of the first digit's left edge", 0, 1, 0},
                        Case{"just left of the second digit", 1, -1, 1},
                        Case{"just before the first ':' skips it", 2, -1, 3},
                        Case{"just after the first ':'", 3, 1, 3},
                        Case{"just before the last ':' skips it", 8, -1, 9},
                        Case{"just before the last digit", 14, -1, 14},
                        Case{"just after the last digit", 15, -1, 15},
                        Case{"far right of the text", 15, 40, 15}}) {
    EXPECT_EQ(edit_->CursorAt(XOf(c.near, c.dx)), c.cursor) << c.what;
  }
  // The click then decides where a digit goes.
  edit_->SetSelStart(edit_->CursorAt(XOf(14, -1)));
  edit_->TypeText(u"7");
  EXPECT_EQ(edit_->EditText(), u"12:34:56:789017");
}

// The pixels where two pictures of the form differ.
std::vector<std::pair<int, int>> Differences(const TBitmap& a, const TBitmap& b) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) out.emplace_back(x, y);
  return out;
}

TEST_F(FieldCaret, TheBarIsDrawnInTheTextColourAtTheCursorOnlyWithTheFocus) {
  const TBitmap unfocused = form_->RenderClient();
  edit_->SetFocused(true);
  const int lineHeight = MeasureText(edit_->EditText(), edit_->Font()).height;
  const int insideTop = edit_->Top() + 2, insideBottom = edit_->Top() + edit_->Height() - 2;
  for (size_t cursor : {size_t{0}, size_t{9}, size_t{15}}) {
    edit_->SetSelStart(cursor);
    const TBitmap focused = form_->RenderClient();
    const TRect bar = CaretBar(boundaries_, cursor, edit_->Left() + 2,
                               edit_->Top() + (edit_->Height() - lineHeight) / 2, lineHeight);
    const auto changed = Differences(unfocused, focused);
    EXPECT_FALSE(changed.empty()) << "no caret drawn at " << cursor;
    for (auto [x, y] : changed) {
      EXPECT_TRUE(x == bar.Left && y >= bar.Top && y < bar.Top + bar.Height)
          << "cursor " << cursor << ": a pixel off the bar changed at " << x << "," << y;
    }
    // Inside the field's bevel the whole bar has the text colour.
    for (int y = std::max(bar.Top, insideTop); y < std::min(bar.Top + bar.Height, insideBottom); ++y)
      EXPECT_EQ(focused.Pixel(bar.Left, y), clWhite) << "cursor " << cursor << ", y = " << y;
  }
  edit_->SetFocused(false);
  EXPECT_TRUE(Differences(unfocused, form_->RenderClient()).empty()) << "the caret stays after the focus left";
}

}  // namespace
}  // namespace widgets
