// UTF-8 / UTF-16 conversion of captions.
#include <gtest/gtest.h>

#include "widgets/text.h"

namespace widgets {
namespace {

TEST(Text, RoundTripsEveryPlaneAndReplacesBrokenSequences) {
  const std::u16string texts[] = {u"Measure layout Ins3", u"قياس التيار", u"धारा मापन", u"電流の測定",
                                  u"µS \U0001F50C"};
  for (const auto& t : texts) EXPECT_EQ(FromUtf8(ToUtf8(t)), t);
  EXPECT_EQ(ToUtf8(u"µ"), "\xC2\xB5");
  // Broken input: a stray continuation byte, a truncated sequence, an
  // overlong form, an encoded surrogate, a lone UTF-16 surrogate.
  EXPECT_EQ(FromUtf8("a\x80" "b"), u"a\uFFFDb");
  EXPECT_EQ(FromUtf8("a\xE2\x82"), u"a\uFFFD");
  EXPECT_EQ(FromUtf8("\xC0\xAF" "x"), u"\uFFFDx");
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD");
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800)) + u"z"), "\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace widgets
