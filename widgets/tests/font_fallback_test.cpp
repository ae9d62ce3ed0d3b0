// Text of every language the resources carry finds a face for each of its
// characters, in the window font's plain and bold styles: the fonts the
// backend draws from cover all of their scripts.
#include <gtest/gtest.h>

#include "widgets/text_metrics.h"
#include "widgets/types.h"

namespace widgets {
namespace {

#if !defined(_WIN32)
TEST(FontFallback, EveryScriptOfTheResourcesHasItsGlyphsInPlainAndBold) {
  struct Case {
    const char* script;
    std::u16string text;
  };
  const Case cases[] = {
      {"Latin", u"Knotenfehler réglée ñ ç ß 0,5 µA Ω ±"},
      {"Cyrillic", u"Ошибка вершины"},
      {"Arabic", u"خطأ في العقدة"},
      {"Hebrew", u"שגיאת צומת"},
      {"Devanagari", u"शीर्ष त्रुटि"},
      {"Japanese", u"頂点エラー"},
      {"Simplified Chinese", u"顶点错误"},
  };
  for (const bool bold : {false, true}) {
    TFont font;
    font.Name = "MS Sans Serif";
    if (bold) font.Style = fsBold;
    for (const Case& c : cases) {
      EXPECT_EQ(MissingGlyphCount(c.text, font), 0) << c.script << (bold ? " bold" : "");
      EXPECT_GT(MeasureText(c.text, font).width, 0) << c.script;
    }
  }
}
#endif

}  // namespace
}  // namespace widgets
