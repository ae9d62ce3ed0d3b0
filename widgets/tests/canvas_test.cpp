// Pixel-exact lines and pixels of the image canvas.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "widgets/canvas.h"
#include "widgets/image.h"

namespace widgets {
namespace {

std::set<std::pair<int, int>> SetPixels(const TBitmap& b, TColor c) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) == c) out.insert({x, y});
  return out;
}

TEST(Canvas, LineToExcludesTheEndPointAndMovesThePen) {
  TBitmap bmp(10, 10, clBlack);
  TCanvas c(&bmp);
  c.Pen().Color = clWhite;
  c.MoveTo(1, 1);
  c.LineTo(5, 1);
  EXPECT_EQ(SetPixels(bmp, clWhite), (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(c.PenPos(), (TPoint{5, 1}));
  c.LineTo(5, 4);  // the joint (5, 1) is drawn by the next segment
  EXPECT_EQ(bmp.Pixel(5, 1), clWhite);
  EXPECT_EQ(bmp.Pixel(5, 3), clWhite);
  EXPECT_EQ(bmp.Pixel(5, 4), clBlack);
  c.LineTo(5, 4);  // zero length: nothing
  EXPECT_EQ(bmp.Pixel(5, 4), clBlack);
}

TEST(Canvas, LinePointsFollowTheMajorAxisOnePixelPerStep) {
  // Shallow and steep lines in all directions: one pixel per major step,
  // starting at the start point, never the end point, each step moving the
  // minor coordinate by at most one.
  const int ends[][2] = {{7, 2}, {-7, 3}, {2, -7}, {-3, -7}, {5, 5}, {0, 6}, {-6, 0}};
  for (const auto& e : ends) {
    const auto pts = LinePoints(0, 0, e[0], e[1]);
    const int n = std::max(std::abs(e[0]), std::abs(e[1]));
    ASSERT_EQ(static_cast<int>(pts.size()), n);
    EXPECT_EQ(pts.front(), (TPoint{0, 0}));
    for (size_t i = 1; i < pts.size(); ++i) {
      EXPECT_LE(std::abs(pts[i].X - pts[i - 1].X), 1);
      EXPECT_LE(std::abs(pts[i].Y - pts[i - 1].Y), 1);
      EXPECT_NE(pts[i], (TPoint{e[0], e[1]}));
    }
  }
  // A line from (0, 80) to (4, 82): rows change at the rounded midpoints.
  EXPECT_EQ(LinePoints(0, 80, 4, 82), (std::vector<TPoint>{{0, 80}, {1, 81}, {2, 81}, {3, 82}}));
}

TEST(Canvas, DrawingIsClippedAndFarCoordinatesAreCheap) {
  TBitmap bmp(160, 161, clBlack);
  TCanvas c(&bmp);
  c.Pen().Color = clWhite;
  c.MoveTo(-2000000000, 80);
  c.LineTo(2000000000, 80);  // crosses the bitmap; only the visible steps run
  for (int x = 0; x < 160; ++x) EXPECT_EQ(bmp.Pixel(x, 80), clWhite);
  c.SetPixel(-1, 5, clRed);
  c.SetPixel(160, 5, clRed);
  EXPECT_TRUE(SetPixels(bmp, clRed).empty());
  EXPECT_THROW(c.Pixel(160, 0), std::out_of_range);
}

TEST(Canvas, LineToSetsExactlyTheLinePointsInsideTheBitmap) {
  // Lines inside, across and outside the edges, in every direction.
  const int lines[][4] = {{3, 80, 159, 12},  {159, 0, 0, 159},   {-40, -7, 200, 90}, {80, 80, 81, 300},
                          {10, -5, 10, 170}, {170, 50, -20, 51}, {5, 5, 6, 7},       {-3, 20, 9, 18}};
  for (const auto& l : lines) {
    TBitmap drawn(160, 160, clBlack), expected(160, 160, clBlack);
    TCanvas c(&drawn);
    c.Pen().Color = clWhite;
    c.MoveTo(l[0], l[1]);
    c.LineTo(l[2], l[3]);
    for (const TPoint& p : LinePoints(l[0], l[1], l[2], l[3])) expected.SetPixel(p.X, p.Y, clWhite);
    EXPECT_EQ(drawn, expected) << l[0] << "," << l[1] << " to " << l[2] << "," << l[3];
  }
}

TEST(Image, ReassigningThePictureRestoresItsPixelsExactly) {
  TImage img;
  std::vector<uint32_t> pic(16 * 16);
  for (size_t i = 0; i < pic.size(); ++i) pic[i] = static_cast<uint32_t>(i * 0x010203u) & 0xFFFFFFu;
  img.Picture().Assign(16, 16, pic);
  const TBitmap original = img.Picture();
  img.Canvas()->Pen().Color = clWhite;
  img.Canvas()->MoveTo(0, 0);
  img.Canvas()->LineTo(15, 15);
  img.Canvas()->SetPixel(3, 9, 0x123456);
  EXPECT_EQ(img.Canvas()->Pixel(3, 9), 0x123456u);
  EXPECT_NE(img.Picture(), original);
  img.Picture().Assign(16, 16, pic);
  EXPECT_EQ(img.Picture(), original);
}

}  // namespace
}  // namespace widgets
