// Draws the trace one sample at a time: a sweep from left to right, then a
// strip chart that scrolls the stored rows one column to the left per
// sample. The rows of the drawn points are kept per column so that the trace
// can be redrawn after a scroll.
#pragma once

#include <cstdint>
#include <span>

namespace panel {

// The drawing surface the plotter needs: the trace image's canvas.
class TraceCanvas {
 public:
  virtual ~TraceCanvas() = default;
  // Restores the background picture, erasing the trace.
  virtual void ReloadBackground() = 0;
  // Sets the trace pen (solid, 1 pixel, white) before a drawing operation.
  virtual void SelectTracePen() = 0;
  virtual void MoveTo(int x, int y) = 0;
  // Draws from the pen position to (x, y), the end point excluded.
  virtual void LineTo(int x, int y) = 0;
};

// Row at which every sweep starts, at column 0.
inline constexpr std::int32_t kSweepStartRow = 80;

// Plots one sample at `column` (already computed, not yet limited) and `row`
// (not yet clamped). `rows` holds 160 entries, one per column. A column of
// 160 or more scrolls the trace and plots at column 159. Returns false, and
// draws nothing, when the column is below 0 after that step.
bool PlotSample(std::span<std::int32_t, 160> rows, std::int32_t column, std::int32_t row,
                TraceCanvas& canvas);

}  // namespace panel
