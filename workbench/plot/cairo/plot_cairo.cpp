// The whole-run plot drawn with Cairo.
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>

#include "workbench/plot/plot_render.h"

namespace wb {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kWidth = 960, kHeight = 540;
constexpr double kLeft = 96, kRight = 28, kTop = 72, kBottom = 64;

struct Axis {
  double lo = 0, hi = 1;
  // Needs hi != lo. The vertical axis passes the bottom edge as `from`, so larger values land
  // higher although y grows downwards.
  double Map(double v, double from, double to) const { return from + (v - lo) / (hi - lo) * (to - from); }
};

// A step of 1, 2 or 5 times a power of ten near span / wanted.
double NiceStep(double span, int wanted) {
  // Takes the smallest candidate not below span / wanted, which needs a positive span. For span
  // 0.0032 and wanted 10, raw is 0.00032 and p is 0.0001; 1 and 2 times p are too small, so the
  // step is 0.0005.
  const double raw = span / wanted;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw) return m * p;
  // Reached when rounding in log10 and pow leaves even 10 * p just under raw.
  return 10 * p;
}

// The engineering prefix for values up to `magnitude`.
std::pair<double, const char*> Prefix(double magnitude) {
  // Ordered from large to small, so the first match is the largest fitting prefix. The factor
  // 0.999999 keeps a magnitude a rounding error below 1 from turning into 999.9995 m. Zero and
  // values below the table take the last entry.
  static const std::pair<double, const char*> kPrefixes[] = {
      {1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1, ""}, {1e-3, "m"}, {1e-6, "\u00b5"}, {1e-9, "n"}, {1e-12, "p"}, {1e-15, "f"}};
  for (const auto& p : kPrefixes)
    if (magnitude >= p.first * 0.999999) return p;
  return kPrefixes[std::size(kPrefixes) - 1];
}

// `magnitude` picks the prefix apart from `v`, so that ticks of one axis share it: 0.0005 with
// magnitude 0.002 reads "0.5 mA".
std::string Engineering(double v, const char* unit, double magnitude, const char* format = "%g") {
  const auto [scale, prefix] = Prefix(magnitude);
  char number[32];
  double scaled = v / scale;
  // Ticks are reached by repeated adding, so the one at zero can carry a tiny residue that would
  // otherwise be printed with an exponent.
  if (std::fabs(scaled) < 1e-9) scaled = 0;  // no "-0"
  std::snprintf(number, sizeof number, format, scaled);
  return std::string(number) + " " + prefix + unit;
}

void Text(cairo_t* cr, double x, double y, const std::string& s, double alignX, double alignY) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  // Cairo places text by its baseline. With alignY 0 the baseline is y; with 1 it moves down by
  // the text's height, so that the text hangs below y.
  cairo_move_to(cr, x - e.x_advance * alignX, y + e.height * alignY);
  cairo_show_text(cr, s.c_str());
}

void Draw(cairo_t* cr, const PlotData& d) {
  const PlotTrace& tr = *d.trace;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 17);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  Text(cr, kLeft, 28, d.title.empty() ? "(no title)" : d.title, 0, 0);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);
  Text(cr, kLeft, 50, d.instrument + ": current through the instrument over the whole run (" +
                          std::to_string(tr.Count()) + " display steps)", 0, 0);

  const double x0 = kLeft, x1 = kWidth - kRight, y0 = kHeight - kBottom, y1 = kTop;
  // The axis reaches the later of the run's end and the last bucket's end, so the trace is not cut
  // off at the right.
  Axis t{0, std::max(d.endTime, tr.Buckets().empty() ? 0.0 : tr.Buckets().back().t1)};
  // Map and NiceStep need a span above zero; the negated test also catches NaN.
  if (!(t.hi > 0)) t.hi = 1;
  Axis i{tr.Min().current, tr.Max().current};
  if (tr.Count() == 0) i = {-1e-3, 1e-3};
  const double span = i.hi - i.lo;
  // A flat trace has no span to take 8 % of, so it gets a tenth of its value: a steady 2 A is
  // shown from 1.8 to 2.2 A. The floor of 1e-12 keeps the span above zero for a steady 0 A.
  const double pad = span > 0 ? span * 0.08 : std::max(std::fabs(i.hi) * 0.1, 1e-12);
  i.lo -= pad, i.hi += pad;

  // Grid and tick labels.
  cairo_set_line_width(cr, 1);
  const double tStep = NiceStep(t.hi - t.lo, 10), iStep = NiceStep(i.hi - i.lo, 8);
  const double tMag = std::max(std::fabs(t.hi), tStep), iMag = std::max({std::fabs(i.lo), std::fabs(i.hi), iStep});
  // Starts at the first multiple of the step inside the axis. The small tolerance keeps a last
  // tick that accumulated rounding has pushed just past the end.
  for (double v = std::ceil(t.lo / tStep) * tStep; v <= t.hi + tStep * 1e-9; v += tStep) {
    // Half a pixel puts a line of width 1 on one pixel column instead of spreading it over two.
    const double x = std::round(t.Map(v, x0, x1)) + 0.5;
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    cairo_move_to(cr, x, y0), cairo_line_to(cr, x, y1), cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    Text(cr, x, y0 + 8, Engineering(v, "s", tMag), 0.5, 1);
  }
  // With i.lo -0.7 and a step of 0.5, ceil(-1.4) is -1, so the first line is at -0.5 and a later
  // one falls on zero.
  for (double v = std::ceil(i.lo / iStep) * iStep; v <= i.hi + iStep * 1e-9; v += iStep) {
    const double y = std::round(i.Map(v, y0, y1)) + 0.5;
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    cairo_move_to(cr, x0, y), cairo_line_to(cr, x1, y), cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    Text(cr, x0 - 8, y, Engineering(v, "A", iMag), 1, 0.5);
  }
  if (i.lo < 0 && i.hi > 0) {  // the zero line
    const double y = std::round(i.Map(0, y0, y1)) + 0.5;
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
    cairo_move_to(cr, x0, y), cairo_line_to(cr, x1, y), cairo_stroke(cr);
  }
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
  Text(cr, (x0 + x1) / 2, kHeight - 18, "time", 0.5, 0);
  cairo_save(cr);
  // The origin moves before the turn, so the label is centred on this point; the negative angle
  // makes it read upwards.
  cairo_translate(cr, 20, (y0 + y1) / 2);
  cairo_rotate(cr, -kPi / 2);
  Text(cr, 0, 0, "current", 0.5, 0);
  cairo_restore(cr);

  // Window and trace are clipped to the plot area; the matching restore lifts the clip before the
  // frame and the marks, whose labels may reach outside.
  cairo_save(cr);
  cairo_rectangle(cr, x0, y1, x1 - x0, y0 - y1);
  cairo_clip(cr);
  // The span the instrument's trace showed at the end of the run.
  if (d.haveWindow) {
    const double wx0 = t.Map(d.window.t0, x0, x1), wx1 = t.Map(d.window.t1, x0, x1);
    const double wy0 = i.Map(d.window.i0, y0, y1), wy1 = i.Map(d.window.i1, y0, y1);
    cairo_set_source_rgba(cr, 0.15, 0.45, 0.95, 0.12);
    // wy1 belongs to the upper current i1 and so is the top edge, which makes wy0 - wy1 the
    // height.
    cairo_rectangle(cr, wx0, wy1, wx1 - wx0, wy0 - wy1);
    // Keeps the path, so the dashed outline below strokes the same rectangle.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.15, 0.45, 0.95, 0.7);
    const double dash[] = {5, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // Back to solid lines, or the trace and the frame would be dashed as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.75);
    // min and max hold the label inside the plot area when the window extends past it, where the
    // clip would cut it.
    Text(cr, std::min(wx1, x1) - 4, std::max(wy1, y1) + 6, "instrument window at the end", 1, 1);
  }
  // The trace: per bucket its first, extreme and last currents.
  cairo_set_source_rgb(cr, 0.80, 0.12, 0.10);
  cairo_set_line_width(cr, 1.5);
  // Stays set across buckets, so that they form one connected line.
  bool started = false;
  for (const PlotBucket& b : tr.Buckets()) {
    const double xa = t.Map(b.t0, x0, x1), xb = t.Map(b.t1, x0, x1);
    // The order of the extremes follows the bucket's direction. With first 3, last 1, hi 4 and lo
    // 0 it draws 3, 4, 0, 1; with first 1 and last 3 it draws 1, 0, 4, 3. Both extremes sit at the
    // bucket's middle, not at their real times.
    const bool falling = b.last < b.first;
    const double pts[][2] = {{xa, b.first}, {(xa + xb) / 2, falling ? b.hi : b.lo},
                             {(xa + xb) / 2, falling ? b.lo : b.hi}, {xb, b.last}};
    for (const auto& p : pts) {
      const double y = i.Map(p[1], y0, y1);
      if (!started) cairo_move_to(cr, p[0], y), started = true;
      else cairo_line_to(cr, p[0], y);
    }
  }
  cairo_stroke(cr);
  cairo_restore(cr);

  // The frame, and the extremes marked.
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, x0 + 0.5, y1 + 0.5, x1 - x0, y0 - y1);
  cairo_stroke(cr);
  if (tr.Count() > 0) {
    for (const auto& [e, name, below] : {std::tuple{tr.Max(), "max", false}, std::tuple{tr.Min(), "min", true}}) {
      const double x = t.Map(e.time, x0, x1), y = i.Map(e.current, y0, y1);
      cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
      cairo_arc(cr, x, y, 4, 0, 2 * kPi);
      cairo_fill(cr);
      // Each value picks its own prefix here, unlike the tick labels.
      const std::string label = std::string(name) + " " +
                                Engineering(e.current, "A", std::fabs(e.current), "%.4g") + " at " +
                                Engineering(e.time, "s", std::max(std::fabs(e.time), 1e-15), "%.4g");
      // A mark in the right half gets its label on the left and the other way round, which keeps
      // the text towards the middle of the picture.
      const double align = x > (x0 + x1) / 2 ? 1.0 : 0.0;
      Text(cr, x + (align > 0 ? -8 : 8), y + (below ? 10 : -18), label, align, 1);
    }
  } else {
    cairo_set_font_size(cr, 16);
    Text(cr, (x0 + x1) / 2, (y0 + y1) / 2, "no samples: the instrument measured nothing", 0.5, 0.5);
  }
}

}  // namespace

bool PlotsAvailable() { return true; }

bool RenderPlot(const PlotData& d, const std::string& path, std::string& error) {
  if (d.trace == nullptr || !IsPlotFileName(path)) {
    error = path + ": a plot is written as .svg or .png";
    return false;
  }
  // The name check above is what allows taking the last four characters as the extension.
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool svg = ext == ".svg";
  // The SVG surface is tied to its file from the start, while the PNG is drawn in memory and
  // written after the drawing succeeded. A failed creation needs no null test: Cairo returns a
  // surface in an error state, which the context takes over.
  cairo_surface_t* surface = svg ? cairo_svg_surface_create(path.c_str(), kWidth, kHeight)
                                 : cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth),
                                                              static_cast<int>(kHeight));
  cairo_t* cr = cairo_create(surface);
  Draw(cr, d);
  // A Cairo context keeps its first error, so one query after Draw covers its calls; it must come
  // before the context is destroyed.
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status == CAIRO_STATUS_SUCCESS && !svg) status = cairo_surface_write_to_png(surface, path.c_str());
  // Finishing writes out what the SVG still holds, so the surface's status is read after it and
  // before the surface is destroyed.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = path + ": the plot could not be written (" + cairo_status_to_string(status) + ")";
    return false;
  }
  return true;
}

}  // namespace wb
