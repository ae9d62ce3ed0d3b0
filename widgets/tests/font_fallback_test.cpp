// Text of every language the resources carry finds a face for each of its
// characters, in the window font's plain and bold styles: the fonts the
// backend draws from cover all of their scripts.
#include <gtest/gtest.h>

#include "widgets/text_metrics.h"
#include "widgets/types.h"

#if !defined(_WIN32)
#include <fontconfig/fontconfig.h>

#include <string>

#include "draw/cairo/font_setup.h"
#endif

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

// The lean configuration takes the system's rendering choices and the rules
// about the kept and the generic families, and none of the rest.
TEST(FontFallback, TheLeanConfigurationKeepsTheRulesAboutItsFamilies) {
  const struct {
    const char* file;
    bool kept;
  } cases[] = {
      {"10-hinting-slight.conf", true},          {"10-sub-pixel-rgb.conf", true},
      {"10-scale-bitmap-fonts.conf", false},
      {"11-lcdfilter-default.conf", true},       {"20-unhint-small-dejavu-sans.conf", true},
      {"20-unhint-small-dejavu-sans-mono.conf", true}, {"20-unhint-small-dejavu-lgc-sans.conf", false},
      {"20-unhint-small-vera.conf", false},      {"30-metric-aliases.conf", false},
      {"60-latin.conf", true},                   {"65-nonlatin.conf", false},
      {"70-fonts-noto-cjk.conf", true},          {"90-synthetic.conf", true},
      {"10-hinting-slight.conf.dpkg-old", false}, {"README", false},
  };
  for (const auto& c : cases) EXPECT_EQ(draw::IsKeptRule(c.file), c.kept) << c.file;
}

// The host's own pictures ask for the generic families: they still resolve
// to the DejaVu faces once the lean configuration is current.
TEST(FontFallback, GenericFamiliesResolveToTheKeptFaces) {
  draw::EnsureFontSetup();
  for (const auto& [generic, family] : {std::pair{"sans-serif", "DejaVu Sans"}, {"monospace", "DejaVu Sans Mono"}}) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(generic));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    ASSERT_NE(match, nullptr) << generic;
    FcChar8* name = nullptr;
    ASSERT_EQ(FcPatternGetString(match, FC_FAMILY, 0, &name), FcResultMatch);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name)), family) << generic;
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
}
#endif

}  // namespace
}  // namespace widgets
