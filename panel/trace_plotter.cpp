#include "panel/trace_plotter.h"

#include "panel/trace_point.h"

namespace panel {
namespace {

constexpr std::int32_t kLastColumn = kTraceWidth - 1;

// Moves the stored trace one column to the left and redraws it on a fresh
// background; leaves the pen at column 158.
void ScrollLeft(std::span<std::int32_t, 160> rows, TraceCanvas& canvas) {
  canvas.ReloadBackground();
  for (std::int32_t c = 0; c < kLastColumn; ++c) rows[c] = rows[c + 1];
  canvas.SelectTracePen();
  canvas.MoveTo(0, rows[0]);
  for (std::int32_t c = 1; c < kLastColumn; ++c) {
    canvas.SelectTracePen();
    canvas.LineTo(c, rows[c]);
  }
}

}  // namespace

bool PlotSample(std::span<std::int32_t, 160> rows, std::int32_t column, std::int32_t row,
                TraceCanvas& canvas) {
  if (column >= kTraceWidth) {
    ScrollLeft(rows, canvas);
    column = kLastColumn;
  }
  if (column < 0) return false;
  row = ClampRow(row);
  rows[column] = row;
  canvas.SelectTracePen();
  if (column == 1) {
    // Every sweep starts from the middle row.
    rows[0] = kSweepStartRow;
    canvas.MoveTo(0, kSweepStartRow);
  }
  canvas.LineTo(column, row);
  return true;
}

}  // namespace panel
