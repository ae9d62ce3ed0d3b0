// Plots in a build without Cairo (the Windows cross build): none.
#include "workbench/plot/plot_render.h"

namespace wb {

bool PlotsAvailable() { return false; }

bool RenderPlot(const PlotData&, const std::string& path, std::string& error) {
  error = path + ": this workbench was built without Cairo, which draws the plots";
  return false;
}

}  // namespace wb
