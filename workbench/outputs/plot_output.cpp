#include <algorithm>
#include <ostream>

#include "workbench/cli/dial_scales.h"
#include "workbench/outputs/output_file.h"
#include "workbench/outputs/printable_text.h"
#include "workbench/plot/plot_render.h"
#include "workbench/run/run_passes.h"

namespace wb {
namespace {

// Columns of the instrument's trace: one per display step.
constexpr int kTraceColumns = 160;

// The span the window's trace showed at the end: its last 160 display steps
// (since the last change of time base, which clears the trace), between the currents of its bottom and top edges (range and position
// dials; with the logarithmic scale the whole height).
bool WindowAtTheEnd(const Probe& probe, PlotWindow& w) {
  const InstrumentPanel& p = probe.panel;
  if (probe.samples.Count() == 0 || p.Form() == 0) return false;
  const double step = probe.clock.SecondsPerDivision() / 16.0;
  w.t1 = probe.samples.Last().time;
  w.t0 = std::max({probe.plot.Buckets().front().t0, probe.clock.SinceTime(), w.t1 - (kTraceColumns - 1) * step});
  const int range = std::clamp(p.State("CurRotaV1").value_or(0), 0, kRangePositions - 1);
  const bool divided = p.State("DivW").value_or(0) == 1;
  const int position = p.State("V50A1").value_or(5);
  if (p.State("log1").value_or(0) == 1) {
    w.i0 = -1e30, w.i1 = 1e30;
    return true;
  }
  const double perDivision = RangeAt(range).amperesPerDivision / (divided ? 1e9 : 1.0);
  w.i0 = -position * perDivision;
  w.i1 = (10 - position) * perDivision;
  return true;
}

}  // namespace

int WritePlot(RunContext& ctx, Probe& probe) {
  PlotData d;
  d.title = ctx.netlist.title;
  d.instrument = probe.name;
  d.trace = &probe.plot;
  d.endTime = ctx.endSeconds;
  d.haveWindow = WindowAtTheEnd(probe, d.window);
  std::string error;
  // The plot is drawn into a new file beside the old one; what is said of
  // it names the file asked for.
  auto render = [&d, &probe](const std::string& at, std::string& why) {
    if (RenderPlot(d, at, why)) return true;
    for (size_t i = 0; (i = why.find(at, i)) != std::string::npos; i += probe.plotPath.size())
      why.replace(i, at.size(), probe.plotPath);
    return false;
  };
  if (!WriteFileThrough(probe.plotPath, render, error)) {
    if (error.find(probe.plotPath) == std::string::npos)
      error = probe.plotPath + ": the plot could not be written" + (error.empty() ? "" : ": " + error);
    *ctx.err << "workbench: " << Printable(error) << "\n";
    return kExitHostFault;
  }
  *ctx.out << "plot: " << probe.plotPath << "\n";
  return kContinue;
}

}  // namespace wb
