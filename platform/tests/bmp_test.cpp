// BMP decoding: depths, row order, and rejection of malformed files.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "plat/bitmap.h"

namespace {

// Builds small BMP files in memory and feeds them to the decoder, to check the pixels of good
// files and the refusal of damaged ones. Put16 and Put32 write little-endian fields into the
// headers that MakeBmp lays out, and the rejection test uses them again to spoil one field in a
// copy of a file known to decode. They overwrite bytes and don't grow the vector, so the offset
// must already lie inside it.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}

// A BMP file with a 40-byte info header; `rows` are the pixel rows exactly as
// stored (padding included), `palette` as 0x00RRGGBB.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, int bpp, const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& rows) {
  // 14 bytes of file header, 40 of info header and 4 for each palette entry: with three colours
  // the pixels start at 14 + 40 + 12 = 66.
  const size_t offset = 14 + 40 + 4 * palette.size();
  std::vector<uint8_t> b(offset);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(offset + rows.size()));
  Put32(b, 10, uint32_t(offset));
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(width));
  // The cast keeps the bits of a negative height: -2 is stored as 0xFFFFFFFE and reads back as -2,
  // the mark of top-down rows.
  Put32(b, 22, uint32_t(height));
  Put16(b, 26, 1);
  Put16(b, 28, uint32_t(bpp));
  Put32(b, 46, uint32_t(palette.size()));
  // Lowest byte first, 0x00RRGGBB lands as B, G, R, 0, the order of a BMP palette entry.
  for (size_t i = 0; i < palette.size(); ++i) Put32(b, 54 + 4 * i, palette[i]);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

TEST(Bmp, DepthsAndRowOrder) {
  // 8 bpp, 3 x 2, top-down (negative height): rows padded to 4 bytes.
  auto top = plat::DecodeBmp(MakeBmp(3, -2, 8, {0x112233, 0x445566, 0x778899}, {0, 1, 2, 0, 2, 2, 1, 0}));
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->pixels, (std::vector<uint32_t>{0x112233, 0x445566, 0x778899, 0x778899, 0x778899, 0x445566}));

  // 24 bpp, 2 x 2, bottom-up: stored B, G, R; rows padded to 8 bytes.
  auto rgb = plat::DecodeBmp(MakeBmp(2, 2, 24, {}, {0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0, 0,  //
                                                    0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0}));
  ASSERT_TRUE(rgb.has_value());
  // The row stored last is the top one, so 0x102030 comes out first.
  EXPECT_EQ(rgb->pixels, (std::vector<uint32_t>{0x102030, 0x405060, 0x010203, 0x040506}));

  // 1 bpp, 10 x 1: the high bit is the leftmost pixel.
  auto mono = plat::DecodeBmp(MakeBmp(10, 1, 1, {0x000000, 0xFFFFFF}, {0b10100000, 0b01000000, 0, 0}));
  ASSERT_TRUE(mono.has_value());
  // 0b10100000 sets pixels 0 and 2, and 0b01000000 in the second byte sets pixel 9.
  EXPECT_EQ(mono->pixels, (std::vector<uint32_t>{0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0xFFFFFF}));
}

TEST(Bmp, MalformedFilesAreRejected) {
  const std::vector<uint8_t> good = MakeBmp(3, 2, 8, {0x112233, 0x445566, 0x778899}, {0, 1, 2, 0, 2, 2, 1, 0});
  // The unspoiled file has to decode, or the rejections below would prove nothing about the single
  // change each makes.
  ASSERT_TRUE(plat::DecodeBmp(good).has_value());

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto edit = [&](const char* what, auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    cases.push_back({what, std::move(b)});
  };
  cases.push_back({"empty", {}});
  // The good file has 66 + 8 = 74 bytes. Length 53 is one short of the full headers, 60 ends
  // within the palette, and 73 lacks just the last padding byte.
  for (size_t n : {size_t{2}, size_t{20}, size_t{53}, size_t{60}, good.size() - 1})
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(n))});
  edit("bad magic", [](auto& b) { b[0] = 'X'; });
  edit("compressed", [](auto& b) { Put32(b, 30, 1); });
  edit("zero width", [](auto& b) { Put32(b, 18, 0); });
  edit("negative width", [](auto& b) { Put32(b, 18, uint32_t(-3)); });
  edit("huge height", [](auto& b) { Put32(b, 22, 0x7FFFFFFF); });
  // As int32_t this is -2147483648, whose negation does not fit the type, so it can't be turned
  // into a row count like -2.
  edit("most negative height", [](auto& b) { Put32(b, 22, 0x80000000u); });
  edit("16 bpp", [](auto& b) { Put16(b, 28, 16); });
  edit("two planes", [](auto& b) { Put16(b, 26, 2); });
  edit("palette larger than the depth", [](auto& b) { Put32(b, 46, 257); });
  edit("pixels beyond the end", [](auto& b) { Put32(b, 10, uint32_t(b.size())); });
  // The three palette entries fill bytes 54 to 65, so pixels can't start at 60.
  edit("pixels inside the palette", [](auto& b) { Put32(b, 10, 60); });
  edit("info header too small", [](auto& b) { Put32(b, 14, 20); });
  edit("info header beyond the end", [](auto& b) { Put32(b, 14, 0xFFFFFFF0u); });
  // The last byte is padding; the one before it is the third pixel of its row, and index 7 is past
  // the three colours.
  edit("index beyond the palette", [](auto& b) { b[b.size() - 2] = 7; });
  for (const Case& c : cases) EXPECT_FALSE(plat::DecodeBmp(c.bytes).has_value()) << c.what;
}

}  // namespace
