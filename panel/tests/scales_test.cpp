// Dial tables: time base, current ranges, position offset.
#include <gtest/gtest.h>

#include "panel/current_range.h"
#include "panel/position_dial.h"
#include "panel/time_base.h"

namespace panel {
namespace {

// Steps get shorter as the position rises. The texts are compared unit by unit, so the micro sign
// here must be the same code point as in the table.
TEST(TimeBase, EveryPositionHasItsStepAndText) {
  struct Row {
    int position;
    double seconds;
    std::u16string_view text;
  };
  const Row rows[] = {
      {1, 5, u"5S"},          {2, 2, u"2S"},          {3, 1, u"1S"},
      {4, 0.5, u"500mS"},     {5, 0.2, u"200mS"},     {6, 0.1, u"100mS"},
      {7, 0.05, u"50mS"},     {8, 0.02, u"20mS"},     {9, 0.01, u"10mS"},
      {10, 0.005, u"5mS"},    {11, 0.002, u"2mS"},    {12, 0.001, u"1mS"},
      {13, 0.0005, u"500µS"}, {14, 0.0002, u"200µS"}, {15, 0.0001, u"100µS"},
      {16, 0.00005, u"50µS"}, {17, 0.00002, u"20µS"}, {18, 0.00001, u"10µS"},
      {19, 0.000005, u"5µS"}, {20, 0.000002, u"2µS"}, {21, 0.000001, u"1µS"},
      {22, 5e-7, u"500nS"},   {23, 2e-7, u"200nS"},   {24, 1e-7, u"100nS"},
      {25, 5e-8, u"50nS"},    {26, 2e-8, u"20nS"},
  };
  for (const Row& r : rows) {
    const auto step = TimeBaseAt(r.position);
    // Stops the test on a missing step, since the lines below dereference the optional.
    ASSERT_TRUE(step) << r.position;
    // Exact equality: the table must give the very double that the literal gives, not one a
    // rounding error away.
    EXPECT_EQ(step->seconds_per_division, r.seconds) << r.position;  // nearest doubles
    EXPECT_EQ(step->text, r.text) << r.position;
  }
}

TEST(TimeBase, OffAndOutsidePositionsHaveNoStep) {
  // 0 is the dial's off position and 27 lies just past the last step, 26.
  for (int p : {0, -1, 27, 1000}) EXPECT_FALSE(TimeBaseAt(p)) << p;
}

// Both texts of a position are checked against one current, because the divided range is the plain
// one over 1e9: position 4 reads 50mA plain and 50pA divided. Blanks count too: "5 A" has one,
// "5nA" has none.
TEST(CurrentRange, PlainAndDividedTable) {
  struct Row {
    int position;
    double amperes;
    std::u16string_view plain, divided;
  };
  const Row rows[] = {
      {0, 5, u"5 A", u"5nA"},        {1, 1, u"1 A", u"1nA"},
      {2, 0.5, u".5 A", u".5nA"},    {3, 0.1, u".1 A", u".1nA"},
      {4, 0.05, u"50mA", u"50pA"},   {5, 0.01, u"10mA", u"10pA"},
      {6, 0.005, u"5mA", u"5pA"},    {7, 0.001, u"1mA", u"1pA"},
      {8, 5e-4, u".5mA", u".5pA"},   {9, 1e-4, u".1mA", u".1pA"},
      {10, 5e-5, u"50µA", u"50fA"},  {11, 1e-5, u"10µA", u"10fA"},
      {12, 5e-6, u"5µA", u"5fA"},    {13, 1e-6, u"1µA", u"1fA"},
      {14, 5e-7, u".5µA", u".5fA"},  {15, 1e-7, u".1µA", u".1fA"},
      {16, 5e-8, u"50nA", u".05f"},  {17, 1e-8, u"10nA", u".01f"},
  };
  for (const Row& r : rows) {
    const auto plain = CurrentRangeAt(r.position, false);
    const auto divided = CurrentRangeAt(r.position, true);
    // Both optionals must hold a value before either is dereferenced.
    ASSERT_TRUE(plain && divided) << r.position;
    EXPECT_EQ(plain->amperes_per_division, r.amperes) << r.position;
    EXPECT_EQ(plain->text, r.plain) << r.position;
    // Divided as a double division, not a separately rounded constant.
    EXPECT_EQ(divided->amperes_per_division, r.amperes / 1e9) << r.position;
    EXPECT_EQ(divided->text, r.divided) << r.position;
  }
  EXPECT_EQ(CurrentRangeAt(4, true)->amperes_per_division, 0.05 / 1e9);
}

TEST(CurrentRange, OutsidePositionsHaveNoRange) {
  // -1 and 18 are the nearest positions outside the dial's 0 to 17, and both the plain and the
  // divided lookup must refuse them.
  for (int p : {-1, 18, 99}) {
    EXPECT_FALSE(CurrentRangeAt(p, false)) << p;
    EXPECT_FALSE(CurrentRangeAt(p, true)) << p;
  }
}

TEST(PositionDial, ZeroLineOffsetAndLamp) {
  EXPECT_EQ(ZeroLineHeight(0), 0);
  EXPECT_EQ(ZeroLineHeight(5), 80);
  EXPECT_EQ(ZeroLineHeight(10), 160);
  // Position 7 puts the line at 112, which is 32 pixels or two divisions above the centre at 80,
  // hence 2 A at 1 A per division.
  EXPECT_EQ(OffsetCurrent(1.0, ZeroLineHeight(7)), 2.0);
  // Position 0 lies five divisions below the centre, so the offset is negative: 0.05 * -80 / 16 =
  // -0.25.
  EXPECT_EQ(OffsetCurrent(0.05, ZeroLineHeight(0)), -0.25);
  EXPECT_EQ(OffsetCurrent(5.0, 80), 0.0);
  // The lamp function takes a height in pixels, not a dial position: 80 is the centre, 112 is
  // position 7, and 0 is the lowest position, which also counts as off centre.
  EXPECT_FALSE(OffsetLampLit(80));
  EXPECT_TRUE(OffsetLampLit(112));
  EXPECT_TRUE(OffsetLampLit(0));
}

}  // namespace
}  // namespace panel
