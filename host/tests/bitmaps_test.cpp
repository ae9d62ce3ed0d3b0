// The library's bitmap resources, decoded as the window and the host see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "plat/bitmap.h"
#include "plat/module.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kGrey = 0x808080, kGreen = 0x008000;
constexpr std::array<int, 8> kGrid = {15, 31, 47, 63, 95, 111, 127, 143};

bool OnGrid(int v) { return std::find(kGrid.begin(), kGrid.end(), v) != kGrid.end(); }

// What the trace background shows at (x, y): green axes through row and
// column 79 with five-pixel ticks at every division, grey grid rows, black.
uint32_t ExpectedOscillo(int x, int y) {
  if (x == 79 || y == 79) return kGreen;
  if (OnGrid(x) && y >= 77 && y <= 81) return kGreen;
  if (OnGrid(y) && x >= 77 && x <= 81) return kGreen;
  if (OnGrid(y)) return kGrey;
  return kBlack;
}

TEST(Bitmaps, TraceBackgroundHasItsGridAxesAndTicks) {
  const std::optional<plat::Bitmap> b = plat::LoadBitmap(PLAT_THIS_MODULE(), "OSCILLO");
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->width, 160);
  EXPECT_EQ(b->height, 160);
  EXPECT_EQ(b->bitsPerPixel, 4);
  int wrong = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 160; ++x)
      if (b->At(x, y) != ExpectedOscillo(x, y) && ++wrong < 10)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << b->At(x, y);
  EXPECT_EQ(wrong, 0);
}

TEST(Bitmaps, CatalogueBitmapIsSixteenPixelsSquareInFourBits) {
  const std::optional<plat::Bitmap> b = plat::LoadBitmap(PLAT_THIS_MODULE(), "Image0");
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->width, 16);
  EXPECT_EQ(b->height, 16);
  EXPECT_EQ(b->bitsPerPixel, 4);
  EXPECT_EQ(b->At(8, 15), kBlack);       // lead reaches the bottom pin
  EXPECT_EQ(b->At(3, 3), 0xFF00FFu);     // magenta ground inside the ring
  EXPECT_EQ(b->At(15, 8), 0x0000FFu);    // blue ground outside
}

}  // namespace
