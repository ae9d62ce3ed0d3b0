// Sweep and scroll of the trace over the per-column rows.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "panel/trace_plotter.h"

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

}  // namespace
}  // namespace panel
