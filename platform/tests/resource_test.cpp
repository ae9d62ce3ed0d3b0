// Resources embedded by ls_embed_resources into this program and the probe module.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plat/bitmap.h"
#include "plat/module.h"
#include "plat/resource.h"

namespace {

TEST(Resources, StringsKeepSpacesEscapesAndText) {
  const plat::ModuleHandle self = PLAT_THIS_MODULE();
  struct Case {
    int32_t id;
    std::u16string text;
  };
  // Id 4 holds an empty string and must still be found: has_value() is what tells it from an
  // absent id. The emoji under id 100 takes two char16_t units, a surrogate pair.
  const Case cases[] = {
      {1, u"plain"},
      {2, u"  leading and trailing  "},
      {3, u"quote \" backslash \\ newline \n tab \t end"},
      {4, u""},
      {5, u"tab before and after the identifier"},
      {100, u"Größe – 電流 – 😀"},
      {7, u"from the second file"},
      {2147483647, u"largest identifier"},
  };
  for (const Case& c : cases) {
    std::optional<std::u16string> s = plat::LoadString(self, c.id);
    // The assertion ends the test at the first absent id, because the next line dereferences the
    // optional.
    ASSERT_TRUE(s.has_value()) << c.id;
    EXPECT_EQ(*s, c.text) << c.id;
  }
  // Id 6 is a gap between the used ids 5 and 7. The last lookup uses id 1, which this program does
  // have, so only the zero handle can make it fail.
  EXPECT_EQ(plat::LoadString(self, 6), std::nullopt);
  EXPECT_EQ(plat::LoadString(self, -1), std::nullopt);
  EXPECT_EQ(plat::LoadString(0, 1), std::nullopt);
}

// Both modules define id 1 with different texts, while id 2 exists only in the program. A lookup
// that fell back to another module's table would therefore find id 2 through the probe's handle.
TEST(Resources, EachModuleSeesItsOwnTable) {
  plat::ModuleHandle probe = plat::LoadModule("plat_probe.dll");
  ASSERT_NE(probe, 0u);
  EXPECT_EQ(plat::LoadString(probe, 1), u"probe module text");
  EXPECT_EQ(plat::LoadString(probe, 2), std::nullopt);
  EXPECT_EQ(plat::LoadString(PLAT_THIS_MODULE(), 1), u"plain");
  // ProbeString runs inside the probe and returns a length, or -1 when absent. Had it searched the
  // program's table, id 1 would give 5, for "plain", instead of 17, and id 3 would be found.
  auto probeString = reinterpret_cast<int (*)(int32_t)>(plat::GetProcAddress(probe, "ProbeString"));
  ASSERT_NE(probeString, nullptr);
  EXPECT_EQ(probeString(1), 17);  // "probe module text", found through the module's own handle
  EXPECT_EQ(probeString(3), -1);
}

TEST(Resources, NamedResourcesByKindIgnoringCase) {
  const plat::ModuleHandle self = PLAT_THIS_MODULE();
  auto form = plat::FindResource(self, plat::ResourceKind::Form, "test");
  EXPECT_EQ(std::string(form.begin(), form.end()), "form TEST\n  width = 10\nend\n");
  // The kind is part of the key, so a form's name finds no bitmap. The next two names, one letter
  // short and one too long, show that the whole name must match.
  EXPECT_TRUE(plat::FindResource(self, plat::ResourceKind::Bitmap, "TEST").empty());
  EXPECT_TRUE(plat::FindResource(self, plat::ResourceKind::Form, "TES").empty());
  EXPECT_TRUE(plat::FindResource(self, plat::ResourceKind::Form, "TESTX").empty());
  EXPECT_FALSE(plat::FindResource(self, plat::ResourceKind::Bitmap, "tiny4").empty());
}

// Five pixels of four bits make 20 bits, so each row ends in the middle of a byte. Unequal width
// and height would expose swapped coordinates.
TEST(Resources, FourBitBitmapDecodesWithItsPalette) {
  std::optional<plat::Bitmap> bmp = plat::LoadBitmap(PLAT_THIS_MODULE(), "Tiny4");
  ASSERT_TRUE(bmp.has_value());
  EXPECT_EQ(bmp->width, 5);
  EXPECT_EQ(bmp->height, 3);
  EXPECT_EQ(bmp->bitsPerPixel, 4);
  // Rows top first; standard 16-colour palette.
  const uint32_t expected[3][5] = {
      {0x000000, 0x800000, 0x008000, 0x808000, 0x000080},
      {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFFFFFF},
      {0xC0C0C0, 0x808080, 0xFF00FF, 0x00FFFF, 0x800080},
  };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(bmp->At(x, y), expected[y][x]) << x << "," << y;
  EXPECT_FALSE(plat::LoadBitmap(PLAT_THIS_MODULE(), "Missing").has_value());
}

}  // namespace
