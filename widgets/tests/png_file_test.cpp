// A picture written to a PNG file reads back pixel for pixel, whatever its
// size (on Linux the rows are deflated in bands of 64 joined into one
// stream: one row, exactly a band, a band and a row, many bands).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "widgets/draw/png_file.h"
#include "widgets/bitmap.h"

namespace widgets {
namespace {

TEST(PngFile, PicturesReadBackPixelForPixel) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1, 1}, {3, 64}, {5, 65}, {376, 272}, {17, 300}};
  const std::filesystem::path file = "widgets_png_file_test.png";  // in the test programs' folder
  for (const Size& s : sizes) {
    std::vector<uint32_t> pixels(static_cast<size_t>(s.w) * static_cast<size_t>(s.h));
    uint32_t seed = 12345;
    for (size_t i = 0; i < pixels.size(); ++i) {
      // Flat runs (as controls draw) broken by noise (as text and edges).
      seed = seed * 1103515245u + 12345u;
      pixels[i] = (i / 7) % 3 == 0 ? 0xFF000000u | (seed >> 8) : 0xFFC0C0C0u;
    }
    TBitmap picture;
    picture.Assign(s.w, s.h, pixels);
    draw::WritePng(file.string(), picture);
    const TBitmap back = draw::ReadPng(file.string());
    ASSERT_EQ(back.Width(), s.w);
    ASSERT_EQ(back.Height(), s.h);
    int differing = 0;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) differing += (back.Pixel(x, y) & 0xFFFFFF) != (picture.Pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << s.w << " x " << s.h;
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace widgets
