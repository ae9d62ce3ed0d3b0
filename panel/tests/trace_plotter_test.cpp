// Sweep and scroll of the trace over the per-column rows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "panel/trace_background.h"
#include "panel/trace_plotter.h"
#include "widgets/bitmap.h"
#include "widgets/canvas.h"

namespace panel {
namespace {

// Records the drawing operations; the pen position follows them.
class RecordingCanvas : public TraceCanvas {
 public:
  void ReloadBackground() override { ops.push_back("reload"); }
  void SelectTracePen() override { ++pens; }
  void MoveTo(int x, int y) override { ops.push_back("move " + Pt(x, y)); }
  void LineTo(int x, int y) override { ops.push_back("line " + Pt(x, y)); }
  static std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
  std::vector<std::string> ops;
  int pens = 0;
};

using Rows = std::array<std::int32_t, 160>;

TEST(TracePlotter, FirstColumnStartsFromTheMiddleRow) {
  Rows rows{};
  RecordingCanvas canvas;
  ASSERT_TRUE(PlotSample(rows, 1, 30, canvas));
  EXPECT_EQ(canvas.ops, (std::vector<std::string>{"move 0,80", "line 1,30"}));
  EXPECT_EQ(rows[0], 80);
  EXPECT_EQ(rows[1], 30);
  EXPECT_GE(canvas.pens, 1);
}

TEST(TracePlotter, LaterColumnsJoinFromThePenAndRowsAreClamped) {
  Rows rows{};
  RecordingCanvas canvas;
  PlotSample(rows, 2, -16, canvas);
  PlotSample(rows, 3, 500, canvas);
  EXPECT_EQ(canvas.ops, (std::vector<std::string>{"line 2,0", "line 3,160"}));
  EXPECT_EQ(rows[2], 0);
  EXPECT_EQ(rows[3], 160);
}

TEST(TracePlotter, ColumnPastTheEdgeScrollsOneColumnLeft) {
  Rows rows{};
  for (int c = 0; c < 160; ++c) rows[c] = c;  // a diagonal to see the shift
  RecordingCanvas canvas;
  ASSERT_TRUE(PlotSample(rows, 160, 7, canvas));
  ASSERT_EQ(canvas.ops.size(), 1u + 1u + 158u + 1u);
  EXPECT_EQ(canvas.ops[0], "reload");
  EXPECT_EQ(canvas.ops[1], "move 0,1");       // old column 1
  EXPECT_EQ(canvas.ops[2], "line 1,2");
  EXPECT_EQ(canvas.ops[159], "line 158,159");  // old column 159
  EXPECT_EQ(canvas.ops[160], "line 159,7");    // the new sample
  for (int c = 0; c < 159; ++c) EXPECT_EQ(rows[c], c + 1) << c;
  EXPECT_EQ(rows[159], 7);
}

TEST(TracePlotter, FallbackColumnScrollsAtEverySample) {
  Rows rows{};
  RecordingCanvas canvas;
  PlotSample(rows, 160, 10, canvas);
  PlotSample(rows, 160, 20, canvas);
  EXPECT_EQ(rows[158], 10);
  EXPECT_EQ(rows[159], 20);
  EXPECT_EQ(canvas.ops.back(), "line 159,20");
}

TEST(TracePlotter, NegativeColumnIsRefusedAndDrawsNothing) {
  Rows rows{};
  rows.fill(42);
  RecordingCanvas canvas;
  EXPECT_FALSE(PlotSample(rows, -1, 10, canvas));
  EXPECT_TRUE(canvas.ops.empty());
  for (int v : rows) EXPECT_EQ(v, 42);
}

// Draws on a real picture over a background that is not the same from one
// column to the next, so that a wrong shift shows.
class PixelCanvas : public TraceCanvas {
 public:
  PixelCanvas() : background(160, 160), picture(background), canvas(&picture) {
    for (int i = 0; i < 160; ++i) {
      background.SetPixel(79, i, 0x008000);
      background.SetPixel(i, 79, 0x008000);
      if (i % 16 == 15) {
        for (int k = 0; k < 160; ++k) background.SetPixel(k, i, 0x808080);
        for (int k = 77; k <= 81; ++k) background.SetPixel(i, k, 0x008000);
      }
    }
    picture = background;
  }
  void ReloadBackground() override { picture = background; }
  void SelectTracePen() override { canvas.Pen().Color = widgets::clWhite; }
  void MoveTo(int x, int y) override { canvas.MoveTo(x, y); }
  void LineTo(int x, int y) override { canvas.LineTo(x, y); }
  bool RestoreBackground(int x, int yFirst, int yLast) override {
    if (!erases) return false;
    panel::RestoreBackground(picture, background, x, yFirst, yLast);
    restored += x == 0 ? 1 : 0;
    return true;
  }

  widgets::TBitmap background;
  widgets::TBitmap picture;
  widgets::TCanvas canvas;
  bool erases = true;
  int restored = 0;  // scrolls done by erasing the trace where it lies
};

// A scroll that erases the trace where it lies leaves the same picture as
// one that reloads the background: over steep and flat stretches, clipped rows, a
// background reloaded in the middle of a strip chart (a time-base change)
// and columns that jump.
TEST(TracePlotter, ErasingScrollsLeaveThePictureAReloadWould) {
  Rows shiftedRows{}, redrawnRows{};
  PixelCanvas shifted, redrawn;
  redrawn.erases = false;
  TracePlotter plotter;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  int column = 1;
  for (int step = 0; step < 900; ++step) {
    int32_t row = static_cast<int32_t>(next() >> 24) - 48;  // -48 … 207: clamped at both edges
    if ((step / 25) % 3 == 0) row = 90;                       // flat stretches too,
    if (step % 9 < 2) row = 60;                               // and short ones
    if (step == 400 || step == 650) {                        // the background reloaded
      shifted.ReloadBackground();
      plotter.PictureReplaced();
      redrawn.ReloadBackground();
    }
    if (step == 500) column = 40;  // a new sweep after a time-base change
    ASSERT_TRUE(plotter.Plot(shiftedRows, column, row, shifted));
    ASSERT_TRUE(PlotSample(redrawnRows, column, row, redrawn));
    ASSERT_EQ(shiftedRows, redrawnRows) << "step " << step;
    ASSERT_TRUE(shifted.picture == redrawn.picture) << "step " << step;
    ASSERT_EQ(shifted.canvas.PenPos(), redrawn.canvas.PenPos()) << "step " << step;
    ++column;
  }
  EXPECT_GT(shifted.restored, 500);
}

TEST(TraceBackground, RestoreIsClippedToThePicture) {
  widgets::TBitmap background(4, 3, widgets::clGreen);
  widgets::TBitmap picture(4, 3, widgets::clWhite);
  RestoreBackground(picture, background, 1, -5, 1);
  RestoreBackground(picture, background, 2, 2, 500);
  RestoreBackground(picture, background, 4, 0, 2);   // outside: nothing
  RestoreBackground(picture, background, -1, 0, 2);  // outside: nothing
  const char* expected[] = {".g..", ".g..", "..g."};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(picture.Pixel(x, y), expected[y][x] == 'g' ? widgets::clGreen : widgets::clWhite) << x << "," << y;
}

}  // namespace
}  // namespace panel
