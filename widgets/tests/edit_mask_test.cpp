// Input rules of masked fields, on the end-time mask of the instrument.
#include <gtest/gtest.h>

#include "widgets/edit_mask.h"
#include "widgets/mask_edit.h"

namespace widgets {
namespace {

// Fifteen positions: twelve digits, with colons at 2, 5 and 8. The 1 keeps the colons in Text(),
// and the final 0 is the character shown in empty positions.
const std::u16string kMask = u"99:99:99:999999;1;0";

// Both cursor values are indexes into the shown text, separators included, so they run from 0 to
// 15.
struct TypingCase {
  const char* what;
  std::u16string initial;  // SetText before typing
  size_t cursor;
  std::u16string keys;
  std::u16string shown;    // Text() afterwards
  size_t cursorAfter;
};

class MaskTyping : public testing::TestWithParam<TypingCase> {};

TEST_P(MaskTyping, FollowsTheMask) {
  const TypingCase& c = GetParam();
  TMaskEdit e;
  // The mask comes first so that the initial text is fitted into it, and the cursor is placed
  // after the text and before the keys.
  e.SetEditMask(kMask);
  e.SetText(c.initial);
  e.SetSelStart(c.cursor);
  e.TypeText(c.keys);
  EXPECT_EQ(e.Text(), c.shown) << c.what;
  EXPECT_EQ(e.SelStart(), c.cursorAfter) << c.what;
}

// The cursor results follow from the colons at 2, 5 and 8. Typing "1a-2 .x3" puts 1 and 2 at
// positions 0 and 1, passes the colon and puts 3 at position 3, ending at 4. Backspace from 3
// passes the colon at 2 and empties position 1. Two deletes from 2 empty positions 3 and 4 and end
// at 6, beyond the next colon. The sixteen deletes exceed the twelve digits, so the surplus ones
// also check that nothing happens at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskTyping,
    testing::Values(
        TypingCase{"design text shows zeros", u"  :  :  :      ", 0, u"", u"00:00:00:000000", 0},
        TypingCase{"digits fill the fields across separators", u"", 0, u"000130500000", u"00:01:30:500000", 15},
        TypingCase{"letters and signs are refused", u"", 0, u"1a-2 .x3", u"12:30:00:000000", 4},
        TypingCase{"a separator typed at a separator steps over it", u"", 2, u":7", u"00:70:00:000000", 4},
        TypingCase{"overtyping in the middle keeps the rest", u"11:22:33:444444", 3, u"9", u"11:92:33:444444", 4},
        TypingCase{"typing past the end is dropped", u"11:22:33:444444", 15, u"5", u"11:22:33:444444", 15},
        TypingCase{"the last digit leaves the cursor at the end", u"", 14, u"7", u"00:00:00:000007", 15},
        TypingCase{"backspace empties the position before, over separators", u"12:34:56:789012", 3, u"\b",
                   u"10:34:56:789012", 1},
        TypingCase{"backspace at the start does nothing", u"12:34:56:789012", 0, u"\b", u"12:34:56:789012", 0},
        TypingCase{"delete empties the position at the cursor, over separators, and steps past it",
                   u"12:34:56:789012", 2, u"\x7f\x7f", u"12:00:56:789012", 6},
        TypingCase{"delete held down empties the field to its end", u"12:34:56:789012", 0,
                   std::u16string(16, u'\x7f'), u"00:00:00:000000", 15},
        TypingCase{"delete at the end does nothing", u"12:34:56:789012", 15, u"\x7f", u"12:34:56:789012", 15},
        TypingCase{"program text with wrong separators keeps the mask's", u"12-34-56-789012", 0, u"",
                   u"12:34:56:789012", 0},
        TypingCase{"program text with letters leaves those positions empty", u"1x:3y:56:7890zz", 0, u"",
                   u"10:30:56:789000", 0}));

TEST(EditMask, ParsesFieldsAndRejectsBadMasks) {
  const EditMask m = EditMask::Parse(kMask);
  EXPECT_EQ(m.Length(), 15u);
  EXPECT_TRUE(m.IsLiteral(2));
  EXPECT_FALSE(m.IsLiteral(0));
  EXPECT_EQ(m.Blank(), u'0');
  EXPECT_TRUE(m.KeepLiterals());
  // The rejected masks have, in turn, a backslash with nothing after it, a middle part other than
  // 0 or 1, and a blank of two characters.
  EXPECT_THROW(EditMask::Parse(u"99\\"), std::invalid_argument);
  EXPECT_THROW(EditMask::Parse(u"99;2;0"), std::invalid_argument);
  EXPECT_THROW(EditMask::Parse(u"99;1;00"), std::invalid_argument);
}

TEST(EditMask, WithoutKeptLiteralsTheTextHasOnlyTheDigits) {
  TMaskEdit e;
  e.SetEditMask(u"99:99;0;_");
  e.TypeText(u"123");
  // EditText is what the field shows, while Text drops the colon but still holds the blank for the
  // unfilled fourth position.
  EXPECT_EQ(e.EditText(), u"12:3_");
  EXPECT_EQ(e.Text(), u"123_");
}

TEST(MaskEdit, OnChangeFiresOncePerAcceptedKey) {
  TMaskEdit e;
  e.SetEditMask(kMask);
  int changes = 0;
  e.OnChange = [&](TObject*) { ++changes; };
  // The x is refused and fires nothing, so three keys give two changes.
  e.TypeText(u"1x2");
  EXPECT_EQ(changes, 2);
  e.SetText(u"12:00:00:000000");  // the same shown text
  EXPECT_EQ(changes, 2);
}

TEST(MaskEdit, DisabledFieldTakesNoInput) {
  TMaskEdit e;
  e.SetEditMask(kMask);
  e.SetEnabled(false);
  e.TypeText(u"12");
  // The zeros are the mask's blanks, shown although no text was ever set.
  EXPECT_EQ(e.Text(), u"00:00:00:000000");
}

TEST(MaskEdit, PlainFieldHonoursMaxLength) {
  TMaskEdit e;
  e.SetMaxLength(3);
  // The d is dropped at the limit of three, the backspace removes the c, and the z fits into the
  // freed place.
  e.TypeText(u"abcd\bz");
  EXPECT_EQ(e.Text(), u"abz");
}

TEST(MaskEdit, PlainFieldDeleteRemovesTheCharacterAfterTheCursor) {
  TMaskEdit e;
  e.SetText(u"abc");
  e.SetSelStart(1);
  // Without a mask the deleted character leaves no blank: the rest closes up and the cursor stays
  // at 1, whereas in a masked field it steps on.
  e.TypeText(u"\x7f");
  EXPECT_EQ(e.Text(), u"ac");
  EXPECT_EQ(e.SelStart(), 1u);
  e.SetSelStart(2);
  e.TypeText(u"\x7f");  // at the end: nothing
  EXPECT_EQ(e.Text(), u"ac");
}

}  // namespace
}  // namespace widgets
