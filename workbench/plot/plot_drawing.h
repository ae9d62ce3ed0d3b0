// The whole-run plot drawn on a canvas: the same drawing for every file
// type (see plot_render.h for what it shows).
#pragma once

#include "workbench/plot/plot_canvas.h"
#include "workbench/plot/plot_render.h"

namespace wb {

// The plot's size in pixels.
inline constexpr int kPlotWidth = 960;
inline constexpr int kPlotHeight = 540;

// Draws the plot of `data` (its trace set) on the whole canvas.
void DrawPlot(PlotCanvas& canvas, const PlotData& data);

}  // namespace wb
