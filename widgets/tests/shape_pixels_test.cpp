// The shapes of the drawing interface from this system's backend against
// the software shapes: the same pixels, antialiased edges included, also
// where the backend has drawn text before.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "draw/raster_surface.h"
#include "widgets/draw/surface.h"
#include "widgets/widgets.h"

namespace widgets {
namespace {

using draw::PointF;
using draw::Surface;

// Equality is judged by the pixel count alone; the largest difference only helps to explain a
// failure.
struct Difference {
  int pixels = 0;   // how many differ
  int largest = 0;  // largest difference of one channel
};

// Walks by the length of a, so b must be at least as long. Pixels 0x800000 and 0x7E0000 count as
// one differing pixel with a largest difference of 2.
Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Difference d;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    ++d.pixels;
    // Shifts 0, 8 and 16 visit the three low bytes. The top byte counts towards inequality above
    // but not towards the largest difference.
    for (int s = 0; s <= 16; s += 8)
      d.largest = std::max(d.largest, std::abs(int((a[i] >> s) & 0xFF) - int((b[i] >> s) & 0xFF)));
  }
  return d;
}

struct Case {
  const char* name;
  std::function<void(Surface&)> draw;
  int rows = 48;  // compared from the top (text below them)
};

TEST(ShapePixels, BackendShapesMatchTheSoftwareShapes) {
  const Case cases[] = {
      {"rectangles and a clip",
       [](Surface& s) {
         s.FillRect(0, 0, 64, 48, 0x808080);
         s.FillRect(3, 4, 20, 9, 0xC0C0C0);
         s.SetClip(10, 10, 20, 20);
         // Asks for the whole surface, so only the clip keeps the earlier rectangles visible.
         s.FillRect(0, 0, 64, 48, 0x00FF00);
       }},
      {"caption gradient", [](Surface& s) { s.FillHorizontalGradient(0, 0, 64, 20, 0x000080, 0x1084D0); }},
      {"picture",
       [](Surface& s) {
         TBitmap b(9, 7, clBlack);
         b.SetPixel(2, 3, 0x123456);
         s.SetClip(5, 5, 30, 30);
         // Starts left of and above the clip, so the picture's first columns and rows are cut off.
         s.Blit(1, 2, b, 9, 7);
       }},
      {"lamp",
       [](Surface& s) {
         s.FillRect(0, 0, 64, 48, 0xC0C0C0);
         // Dividing by 2.0 keeps the half pixel: the centre offset is 8.5, not 8.
         const double c = 17 / 2.0;
         s.FillEllipse(10 + c, 5 + c, c - 0.5, c - 0.5, 0x404040);
         s.FillEllipse(10 + c, 5 + c, c - 2, c - 2, 0x00FF00);
         s.FillEllipse(10 + c - 3, 5 + c - 3, 1.5, 1.5, 0xFFFFFF);
       }},
      {"dial",
       [](Surface& s) {
         s.FillRect(0, 0, 64, 48, 0xC0C0C0);
         const double cx = 26.5, cy = 24;
         // Two equal discs shifted in opposite directions leave a light rim at the upper left and
         // a dark one at the lower right once the smaller discs cover the middle, so the order
         // matters.
         s.FillEllipse(cx - 0.7, cy - 0.7, 20, 20, 0xFF6060);
         s.FillEllipse(cx + 0.7, cy + 0.7, 20, 20, 0x330000);
         s.FillEllipse(cx, cy, 17.5, 17.5, 0x660000);
         s.FillEllipse(cx, cy, 15, 15, 0x800000);
         s.StrokeEllipse(cx, cy, 20, 20, 0x404040, 1);
         const double a = 1.1;
         // The angle runs clockwise from straight up. The tip lies 14 from the centre; the base
         // corners lie 7 out along the same direction and 3 to either side.
         const PointF tri[] = {{cx + std::sin(a) * 14, cy - std::cos(a) * 14},
                               {cx + std::sin(a) * 7 + std::cos(a) * 3, cy - std::cos(a) * 7 + std::sin(a) * 3},
                               {cx + std::sin(a) * 7 - std::cos(a) * 3, cy - std::cos(a) * 7 - std::sin(a) * 3}};
         s.FillPolygon(tri, 0x00FF00);
       }},
      {"tick and lines",
       [](Surface& s) {
         s.FillRect(0, 0, 64, 48, 0xFFFFFF);
         const PointF tick[] = {{3, 6}, {5, 8}, {10, 3}, {10, 5}, {5, 10}, {3, 8}};
         s.FillPolygon(tick, 0x000000);
         s.Line(20, 40, 40, 20, 0x808080, 1);
         s.Line(30 - 3.5, 10 - 3.5, 30 + 3.5, 10 + 3.5, 0x000000, 1.6);
         s.Line(50, 5, 50, 30, 0x000000, 1);
       }},
      {"shapes before and after text",
       [](Surface& s) {
         s.FillRect(0, 0, 64, 48, 0xC0C0C0);
         s.FillEllipse(20, 12, 10, 9, 0x00FF00);
         // Text starts at y = 30, below the 28 rows compared, because only the shapes have to
         // match.
         s.Text(2, 30, u"Text", TFont{}, 0x000000);
         s.FillEllipse(40, 14, 10, 9, 0x0000FF);
         // The last ellipse reaches down to y = 40, so the clip cuts it at the edge of the
         // compared rows.
         s.SetClip(0, 0, 64, 28);
         s.FillEllipse(20, 28, 12, 12, 0xFF0000);
       },
       28},
  };
  for (const Case& c : cases) {
    // New surfaces for each case, so no clip or pixels carry over from the one before.
    auto backend = draw::CreateSurface(64, 48);
    auto software = draw::CreateShapeSurface(64, 48);
    c.draw(*backend);
    c.draw(*software);
    std::vector<uint32_t> mine = backend->TakePixels(), theirs = software->TakePixels();
    // Rows are stored one after another, so shortening the vector drops the lowest ones: 28 rows
    // keep 64 * 28 = 1792 pixels. Both sides need the same length for Compare.
    mine.resize(64 * static_cast<size_t>(c.rows));
    theirs.resize(mine.size());
    const Difference d = Compare(mine, theirs);
    EXPECT_EQ(d.pixels, 0) << c.name << ": largest channel difference " << d.largest;
  }
}

}  // namespace
}  // namespace widgets
