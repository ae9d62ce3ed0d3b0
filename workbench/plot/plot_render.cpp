// Writing the whole-run plot: one drawing (plot_drawing.h), as SVG text or
// as a picture drawn and saved as PNG by the system's drawing backend.
#include "workbench/plot/plot_render.h"

#include <cctype>
#include <exception>

#include "widgets/draw/png_file.h"
#include "workbench/outputs/output_file.h"
#include "workbench/plot/picture_canvas.h"
#include "workbench/plot/plot_drawing.h"
#include "workbench/plot/svg_canvas.h"

namespace wb {

bool RenderPlot(const PlotData& d, const std::string& path, std::string& error) {
  if (d.trace == nullptr || !IsPlotFileName(path)) {
    error = path + ": a plot is written as .svg or .png";
    return false;
  }
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".svg") {
    SvgCanvas svg(kPlotWidth, kPlotHeight);
    DrawPlot(svg, d);
    std::string why;
    if (!WriteWholeFile(path, svg.Document(), why)) {
      error = path + ": the plot could not be written (" + why + ")";
      return false;
    }
    return true;
  }
  try {
    PictureCanvas picture(kPlotWidth, kPlotHeight);
    DrawPlot(picture, d);
    widgets::draw::WritePng(path, picture.TakePicture());
  } catch (const std::exception& e) {
    error = path + ": the plot could not be written (" + e.what() + ")";
    return false;
  }
  return true;
}

}  // namespace wb
