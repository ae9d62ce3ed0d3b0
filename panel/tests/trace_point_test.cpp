// Trace geometry: logarithmic scale, rows, columns and their fallbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "panel/trace_point.h"

namespace panel {
namespace {

// Row of a current as the display computes it, log scale optional.
std::int32_t DrawnRow(float current, double dy, int zero_line, bool log) {
  if (log) current = LogCompressed(current, dy);
  return ClampRow(TraceRow(current, dy, zero_line));
}

TEST(TraceRow, RowsWithClampingAndFallbacks) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    float current;
    double dy;
    int zero_line;
    std::int32_t raw, drawn;
  } rows[] = {
      {0.0f, 1.0, 80, 80, 80},       // centred zero line
      {0.0f, 1.0, 160, 0, 0},        // position 10: zero on the top row
      {0.0f, 1.0, 0, 160, 160},      // position 0: zero on row 160
      {6.0f, 1.0, 80, -16, 0},       // above the screen, clamped
      {-6.0f, 1.0, 80, 176, 160},    // below the screen, clamped
      {1e30f, 1.0, 80, -160, 0},     // overflow of 32 bits: -160 * sign
      {-1e30f, 1.0, 80, 160, 160},
      {inf, 1.0, 80, -160, 0},
      {nan, 1.0, 80, 0, 0},          // not a number: sign 0
      {1.0f, 0.0, 80, -160, 0},      // division by zero
      {0.0f, 0.0, 80, 0, 0},         // 0 / 0
      {0.5f / 16, 1.0, 80, 80, 80},  // 79.5 rounds to even
      {1.5f / 16, 1.0, 80, 78, 78},  // 78.5 rounds to even
      {0.05f, 0.01, 80, 0, 0},       // 10mA range, +5 divisions = top edge
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TraceRow(r.current, r.dy, r.zero_line), r.raw) << r.current << " " << r.dy;
    EXPECT_EQ(DrawnRow(r.current, r.dy, r.zero_line, false), r.drawn) << r.current;
  }
}

TEST(TraceRow, LogarithmicScaleKeepsOneDivisionAndCompressesTheRest) {
  struct Row {
    float current;
    std::int32_t row;
  } rows[] = {
      {10.0f, 48},    // two divisions up
      {0.5f, 72},     // below one division: unchanged
      {-100.0f, 128}, // three divisions down
      {1.0f, 64},     // one division stays one
      {-1.0f, 96},
      {0.0f, 80},
  };
  for (const Row& r : rows) EXPECT_EQ(DrawnRow(r.current, 1.0, 80, true), r.row) << r.current;
  EXPECT_FLOAT_EQ(LogCompressed(0.1f, 0.01), 0.02f);  // 10 divisions of 10mA -> 2
  EXPECT_EQ(LogCompressed(-0.005f, 0.01), -0.005f);
}

TEST(TraceColumn, ColumnsAndFallback) {
  const double dt = 0.001;
  EXPECT_EQ(TraceColumn(dt / 16, dt), 1);
  EXPECT_EQ(TraceColumn(159 * dt / 16, dt), 159);
  EXPECT_EQ(TraceColumn(160 * dt / 16, dt), 160);
  EXPECT_EQ(TraceColumn(0.0, dt), 0);
  EXPECT_EQ(TraceColumn(2.5 / 16, 1.0), 2);  // half to even
  EXPECT_EQ(TraceColumn(3.5 / 16, 1.0), 4);
  EXPECT_EQ(TraceColumn(1.0, 0.0), kColumnFallback);       // time base 0
  EXPECT_EQ(TraceColumn(0.0, 0.0), kColumnFallback);       // 0 / 0
  EXPECT_EQ(TraceColumn(1e10, 1e-8), kColumnFallback);     // beyond 32 bits
  EXPECT_EQ(TraceColumn(std::nan(""), 1.0), kColumnFallback);
}

}  // namespace
}  // namespace panel
