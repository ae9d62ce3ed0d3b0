// The whole-run plot of an instrument's current: current against time with
// axes in engineering units, a grid, the netlist's title, the instrument's
// name, the run's minimum and maximum marked, and the span the instrument's
// trace showed at the end shaded. One drawing (plot_drawing.h) written as
// SVG text or as a PNG picture drawn by the system's drawing backend.
#pragma once

#include <string>

#include "workbench/plot/plot_trace.h"

namespace wb {

struct PlotWindow {
  double t0 = 0, t1 = 0;  // time span of the trace at the end of the run
  double i0 = 0, i1 = 0;  // current span of the trace (range and position dials)
};

struct PlotData {
  std::string title;       // the netlist's title line
  std::string instrument;  // "Ins1"
  const PlotTrace* trace = nullptr;
  double endTime = 0;      // the run's end time, seconds (the time axis spans 0 .. at least this)
  bool haveWindow = false;
  PlotWindow window;
};

// Whether `path` names a file type a plot is written as (.svg or .png, any case).
bool IsPlotFileName(const std::string& path);

// Draws the plot into `path` (.svg or .png); false with `error`.
bool RenderPlot(const PlotData& data, const std::string& path, std::string& error);

}  // namespace wb
