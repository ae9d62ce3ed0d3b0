// Draws the trace one sample at a time: a sweep from left to right, then a
// strip chart that scrolls the stored rows one column to the left per
// sample. The rows of the drawn points are kept per column so that the trace
// can be redrawn after a scroll.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace panel {

class TracePlotter;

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
  // Restores the background on column x from row yFirst to row yLast
  // (both included, clipped to the picture), erasing the trace there.
  // Returns false, changing nothing, when the canvas cannot.
  virtual bool RestoreBackground(int /*x*/, int /*yFirst*/, int /*yLast*/) { return false; }
  // Takes the plotter's word that it will draw the trace later: before the
  // picture is next looked at, `plotter.DrawOwed` is called with a canvas on
  // the same picture. Returns false, changing nothing, when the canvas
  // cannot wait.
  virtual bool DrawLater(TracePlotter& /*plotter*/) { return false; }
};

// Row at which every sweep starts, at column 0.
inline constexpr std::int32_t kSweepStartRow = 80;

// Plots samples on one trace image. Once scrolling, the picture is exactly
// the stored rows drawn over the background, so the next scroll erases the
// old trace where it lies (a few pixels per column, none where the trace is
// flat) and draws the moved one there, instead of reloading the whole
// background and redrawing every segment; the picture is the same either
// way. A canvas that can wait (DrawLater) is not drawn on at all while the
// trace scrolls: the plotter keeps the rows the picture owes and draws them
// once, when the picture is looked at.
class TracePlotter {
 public:
  // [ui thread] Plots one sample at `column` (already computed, not yet
  // limited) and `row` (not yet clamped). `rows` holds 160 entries, one per
  // column. A column of 160 or more scrolls the trace and plots at column
  // 159. Returns false, and draws nothing, when the column is below 0 after
  // that step.
  bool Plot(std::span<std::int32_t, 160> rows, std::int32_t column, std::int32_t row, TraceCanvas& canvas);

  // [ui thread] The picture was changed by others (the background
  // reloaded): the next scroll redraws the trace.
  void PictureReplaced() { shiftable_ = false; }

  // [ui thread] Draws the trace the picture owes since DrawLater (the stored
  // rows over the background, as a scroll would have left it).
  void DrawOwed(TraceCanvas& canvas);

 private:
  void Scroll(std::span<std::int32_t, 160> rows, TraceCanvas& canvas);
  static bool ScrollInPlace(std::span<std::int32_t, 160> rows, TraceCanvas& canvas);
  static void Redraw(std::span<std::int32_t, 160> rows, TraceCanvas& canvas);

  bool shiftable_ = false;  // the picture is (or owes) the stored rows over the background
  std::array<std::int32_t, 160> owed_{};  // the rows the picture owes, after DrawLater
};

// One sample plotted without a plotter's memory: a scroll always reloads the
// background and redraws the stored trace.
bool PlotSample(std::span<std::int32_t, 160> rows, std::int32_t column, std::int32_t row,
                TraceCanvas& canvas);

}  // namespace panel
