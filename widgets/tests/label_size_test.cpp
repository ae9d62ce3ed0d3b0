// An auto-sized label follows its latest text, measured when looked at; the
// order of explicit sizes and captions keeps its meaning.
#include <gtest/gtest.h>

#include "text_extent_cache.h"
#include "widgets/widgets.h"

namespace widgets {
namespace {

TEST(LabelSize, FollowsTheLatestCaptionAndAnExplicitSizeSetLaterWins) {
  TLabel label;
  label.SetCaption(u"x");
  label.SetCaption(u"-002.500mA");
  const TextSize s = MeasureText(u"-002.500mA", label.Font());
  EXPECT_EQ(label.Width(), s.width);
  EXPECT_EQ(label.Height(), s.height);

  // A width set after the caption stays; the height is still the text's.
  label.SetCaption(u"00:00:01:250000");
  label.SetWidth(7);
  EXPECT_EQ(label.Width(), 7);
  EXPECT_EQ(label.Height(), MeasureText(u"00:00:01:250000", label.Font()).height);

  // An empty caption keeps one line's height.
  label.SetCaption(u"");
  EXPECT_EQ(label.Width(), 0);
  EXPECT_EQ(label.Height(), MeasureText(u" ", label.Font()).height);

  // A new text colour leaves the size; AutoSize turned on fits the text when
  // the size is next read, in the font of that moment.
  label.SetCaption(u"Power");
  label.SetFontColor(clRed);
  label.SetAutoSize(true);
  EXPECT_EQ(label.Width(), MeasureText(u"Power", label.Font()).width);

  // AutoSize turned off keeps the size fitted to the text before it.
  label.SetCaption(u"wide wide wide");
  label.SetAutoSize(false);
  label.SetCaption(u"i");
  EXPECT_EQ(label.Width(), MeasureText(u"wide wide wide", label.Font()).width);
}

TEST(TextExtentCache, KeysOnFontAndTextButNotColourAndEmptiesWhenFull) {
  TextExtentCache cache(2);
  TFont a;
  TFont red = a;
  red.Color = clRed;
  TFont bold = a;
  bold.Style = fsBold;
  cache.Add(u"1 A", a, {20, 13});
  ASSERT_TRUE(cache.Find(u"1 A", red).has_value());
  EXPECT_EQ(cache.Find(u"1 A", red)->width, 20);
  EXPECT_FALSE(cache.Find(u"1 A", bold).has_value());
  EXPECT_FALSE(cache.Find(u"1 B", a).has_value());
  cache.Add(u"1 A", bold, {22, 13});
  EXPECT_EQ(cache.Size(), 2u);
  cache.Add(u"2 A", a, {20, 13});  // full: starts over
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_TRUE(cache.Find(u"2 A", a).has_value());
}

}  // namespace
}  // namespace widgets
