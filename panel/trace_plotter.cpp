#include "panel/trace_plotter.h"

#include <algorithm>
#include <array>

#include "panel/trace_point.h"

namespace panel {
namespace {

constexpr std::int32_t kLastColumn = kTraceWidth - 1;

}  // namespace

// Redraws the full trace over a reloaded background.
void TracePlotter::Redraw(std::span<std::int32_t, 160> rows, TraceCanvas& canvas) {
  canvas.ReloadBackground();
  for (std::int32_t c = 0; c < kLastColumn; ++c) rows[c] = rows[c + 1];
  canvas.SelectTracePen();
  canvas.MoveTo(0, rows[0]);
  for (std::int32_t c = 1; c < kLastColumn; ++c) {
    canvas.SelectTracePen();
    canvas.LineTo(c, rows[c]);
  }
}

// The picture holds the background and the segments between the stored rows
// of neighbouring columns, nothing else. A segment from column c - 1 to c
// sets pixels in those two columns only, on rows between its two ends, and
// the same segment one column to the left sets the same pixels one column to
// the left. So a column whose segments to both sides move along with it
// (flat stretches of the trace) stays as it is, and any other column is
// erased by restoring the rows between the lowest and the highest of its
// own and its neighbours' rows; then the segments that touch an erased
// column are drawn again.
bool TracePlotter::ScrollInPlace(std::span<std::int32_t, 160> rows, TraceCanvas& canvas) {
  std::array<bool, kTraceWidth> redo{};
  for (std::int32_t c = 0; c < kTraceWidth; ++c) {
    // Columns 158 and 159 take the new sample's segment.
    redo[c] = c >= kLastColumn - 1 || (c > 0 && rows[c - 1] != rows[c]) || rows[c] != rows[c + 1] ||
              rows[c + 1] != rows[c + 2];
  }
  bool first = true;
  for (std::int32_t c = 0; c < kTraceWidth; ++c) {
    if (!redo[c]) continue;
    std::int32_t lo = rows[c], hi = rows[c];
    for (std::int32_t n : {c - 1, c + 1}) {
      if (n < 0 || n > kLastColumn) continue;
      lo = std::min(lo, rows[n]);
      hi = std::max(hi, rows[n]);
    }
    if (!canvas.RestoreBackground(c, lo, hi)) {
      if (first) return false;  // nothing changed yet
      Redraw(rows, canvas);
      return true;
    }
    first = false;
  }
  for (std::int32_t c = 0; c < kLastColumn; ++c) rows[c] = rows[c + 1];
  canvas.SelectTracePen();
  for (std::int32_t c = 1; c < kLastColumn; ++c) {
    if (!redo[c - 1] && !redo[c]) continue;
    canvas.MoveTo(c - 1, rows[c - 1]);
    canvas.LineTo(c, rows[c]);
  }
  canvas.MoveTo(kLastColumn - 1, rows[kLastColumn - 1]);
  return true;
}

// Moves the stored trace one column to the left and shows it; leaves the
// pen at column 158.
void TracePlotter::Scroll(std::span<std::int32_t, 160> rows, TraceCanvas& canvas) {
  if (shiftable_ && ScrollInPlace(rows, canvas)) return;
  Redraw(rows, canvas);
}

// The picture after Redraw and the new sample's segment: every segment of
// the stored rows over the background, the pen at column 159.
void TracePlotter::DrawOwed(TraceCanvas& canvas) {
  canvas.ReloadBackground();
  canvas.SelectTracePen();
  canvas.MoveTo(0, owed_[0]);
  for (std::int32_t c = 1; c < kTraceWidth; ++c) {
    canvas.SelectTracePen();
    canvas.LineTo(c, owed_[c]);
  }
}

bool TracePlotter::Plot(std::span<std::int32_t, 160> rows, std::int32_t column, std::int32_t row,
                        TraceCanvas& canvas) {
  const bool scrolls = column >= kTraceWidth;
  if (scrolls && shiftable_) {
    // The picture is the stored rows over the background: it can owe the
    // moved trace instead of showing it now. (owed_ counts only once a
    // canvas has taken the plotter's word.)
    std::copy(rows.begin() + 1, rows.end(), owed_.begin());
    owed_[kLastColumn] = ClampRow(row);
    if (canvas.DrawLater(*this)) {
      std::copy(owed_.begin(), owed_.end(), rows.begin());
      return true;
    }
  }
  shiftable_ = shiftable_ && scrolls;
  if (scrolls) {
    Scroll(rows, canvas);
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
  // After a scroll the new segment ends the stored trace at column 159.
  shiftable_ = scrolls;
  return true;
}

bool PlotSample(std::span<std::int32_t, 160> rows, std::int32_t column, std::int32_t row,
                TraceCanvas& canvas) {
  TracePlotter plotter;
  return plotter.Plot(rows, column, row, canvas);
}

}  // namespace panel
