#include "workbench/outputs/printable_text.h"

#include <gtest/gtest.h>

namespace wb {
namespace {

TEST(PrintableText, EscapesWhatCouldDriveTheTerminal) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"R1 a b 1k\n\tok", "R1 a b 1k\n\tok"},
      {"caf\xc3\xa9 \xe2\x84\xa6 \xf0\x9f\x94\x8c", "caf\xc3\xa9 \xe2\x84\xa6 \xf0\x9f\x94\x8c"},  // UTF-8 stays
      {"\x1b]0;title\x07\x1b[2J", "\\x1B]0;title\\x07\\x1B[2J"},                           // escape sequences
      {std::string("a\0b\r\x7f", 5), "a\\x00b\\x0D\\x7F"},
      {"\xc2\x9b" "31m", "\\xC2\\x9B31m"},                                                    // C1 introducer
      {"\xff\xfe \xc3", "\\xFF\\xFE \\xC3"},                                                  // not UTF-8, cut short
      {"\xed\xa0\x80 \xc0\xaf", "\\xED\\xA0\\x80 \\xC0\\xAF"},                                // surrogate, overlong
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.out;
}

// A long text is cut where a character begins and says how much is left.
TEST(PrintableText, CutsLongTextAtACharacter) {
  EXPECT_EQ(Printable("ab\xc3\xa9" "cd", 3), "ab ... (4 more bytes)");
  EXPECT_EQ(Printable("ab\xc3\xa9" "cd", 4), "ab\xc3\xa9 ... (2 more bytes)");
  EXPECT_EQ(Printable("abc", 3), "abc");
}

}  // namespace
}  // namespace wb
