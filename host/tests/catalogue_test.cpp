/*
 * Checks the message catalogue through the current language, a setting shared by the whole
 * process: a test sets it, then looks texts up by message number. Table-driven cases pin exact
 * texts and the language in force afterwards, a sweep checks which languages hold which messages,
 * and the last test fixes the numbering. No test restores the language, so each must set its own
 * before a lookup.
 */
#include "host/catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LookupCase {
  uint16_t language;
  uint16_t message;
  std::u16string expected;
  // Differs from language only where the fallback applies: 0 and 2 both end as 9.
  uint16_t languageAfter;
};

class LookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTest, GivesTextOfCurrentLanguage) {
  const LookupCase& c = GetParam();
  host::SetCurrentLanguage(c.language);
  EXPECT_EQ(host::Lookup(c.message), c.expected);
  // Read after the lookup, so the case holds whether the fallback happens on setting or on looking
  // up.
  EXPECT_EQ(host::CurrentLanguage(), c.languageAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, LookupTest,
    ::testing::Values(
        // A language never set falls back to English, and stays English.
        LookupCase{0, 164, u"Measure current single", 9},
        LookupCase{2, 1, u"Less than 3 components", 9},
        LookupCase{12, 57, u" à ", 12},
        LookupCase{12, 164, u"Mesure simple de courant", 12},
        // Leading and trailing spaces belong to the texts.
        LookupCase{9, 188, u"Measure layout ", 9},
        LookupCase{9, 158, u" Pos I ", 9},
        // A message the language lacks is empty, not the English text.
        LookupCase{9, 212, u"", 9},
        LookupCase{12, 111, u"", 12},
        LookupCase{22, 228, u"", 22},
        LookupCase{7, 212, u" die Debut", 7},
        LookupCase{7, 111, u"Aktionen", 7},
        LookupCase{7, 226, u"Interner Fehler Gipfel \u00fcberschritten", 7},
        // Numbers outside the catalogue are empty in every language.
        LookupCase{9, 0, u"", 9},
        LookupCase{12, 999, u"", 12},
        LookupCase{57, 65535, u"", 57}));

TEST(Catalogue, HoldsEveryMessageInExactlyTheLanguagesThatHaveIt) {
  const uint16_t languages[] = {1, 4, 7, 9, 10, 12, 13, 16, 17, 22, 25, 33, 57};
  const uint16_t common[] = {1,   2,   3,   4,   5,   56,  57,  101, 102, 103, 104,
                             106, 107, 108, 145, 158, 160, 162, 163, 164, 167, 168,
                             169, 177, 178, 186, 187, 188, 211, 222, 224, 230};
  const uint16_t partial[] = {111, 212, 226, 228};
  for (uint16_t language : languages) {
    host::SetCurrentLanguage(language);
    // These four languages lack all four partial messages; the other nine have all of them.
    const bool hasPartial = language != 9 && language != 12 && language != 22 && language != 33;
    for (uint16_t m : common) {
      EXPECT_FALSE(host::Lookup(m).empty()) << "language " << language << " message " << m;
    }
    for (uint16_t m : partial) {
      // Compares both ways, so a text that appears where none is expected fails too.
      EXPECT_EQ(!host::Lookup(m).empty(), hasPartial) << "language " << language << " message " << m;
    }
  }
}

TEST(Catalogue, IdentifierIsLanguageTimesThousandPlusMessage) {
  EXPECT_EQ(host::CatalogueId(12, 57), 12057);
  EXPECT_EQ(host::CatalogueId(57, 230), 57230);
  // The largest inputs give 65600535, which needs a result wider than 16 bits.
  EXPECT_EQ(host::CatalogueId(65535, 65535), 65535 * 1000 + 65535);
}

}  // namespace
