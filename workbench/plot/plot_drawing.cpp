#include "workbench/plot/plot_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <tuple>
#include <utility>

namespace wb {
namespace {

constexpr double kLeft = 96, kRight = 28, kTop = 72, kBottom = 64;

const PlotFont kTitleFont{17, true};
const PlotFont kFont{13, false};
const PlotFont kNoteFont{16, false};

// The colours; the shaded window and its outline are their translucent blue
// laid over the white ground.
constexpr PlotColor kWhite = 0xFFFFFF, kTitle = 0x1A1A1A, kLabel = 0x404040, kGrid = 0xE0E0E0, kZero = 0x8C8C8C,
                    kShade = 0xE5EEFD, kShadeEdge = 0x679DF6, kShadeLabel = 0x1A4DBF, kTrace = 0xCC1F1A,
                    kFrame = 0x333333, kExtreme = 0x0D0D0D;

// The height of capitals and digits over the baseline, for text set below
// or centred on a point.
double CapHeight(const PlotFont& f) { return 0.72 * f.pixels; }

struct Axis {
  double lo = 0, hi = 1;
  double Map(double v, double from, double to) const { return from + (v - lo) / (hi - lo) * (to - from); }
};

// A step of 1, 2 or 5 times a power of ten near span / wanted.
double NiceStep(double span, int wanted) {
  const double raw = span / wanted;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw) return m * p;
  return 10 * p;
}

// The engineering prefix for values up to `magnitude`.
std::pair<double, const char*> Prefix(double magnitude) {
  static const std::pair<double, const char*> kPrefixes[] = {
      {1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1, ""}, {1e-3, "m"}, {1e-6, "\u00b5"}, {1e-9, "n"}, {1e-12, "p"}, {1e-15, "f"}};
  for (const auto& p : kPrefixes)
    if (magnitude >= p.first * 0.999999) return p;
  return kPrefixes[std::size(kPrefixes) - 1];
}

std::string Engineering(double v, const char* unit, double magnitude, const char* format = "%g") {
  const auto [scale, prefix] = Prefix(magnitude);
  char number[32];
  double scaled = v / scale;
  if (std::fabs(scaled) < 1e-9) scaled = 0;  // no "-0"
  std::snprintf(number, sizeof number, format, scaled);
  return std::string(number) + " " + prefix + unit;
}

// The outline of a rectangle in dashes of 5 pixels with gaps of 3, the
// pattern running on round the corners.
void DashedRect(PlotCanvas& c, double x0, double y0, double x1, double y1, PlotColor color) {
  constexpr double kOn = 5, kPeriod = 8;
  const PlotPoint corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  double phase = 0;  // along the pattern at the start of the edge
  for (int e = 0; e < 4; ++e) {
    const PlotPoint a = corners[e], b = corners[e + 1];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length <= 0) continue;
    const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    for (double s = -phase; s < length; s += kPeriod) {
      const double from = std::max(s, 0.0), to = std::min(s + kOn, length);
      if (to > from) c.Line(a.x + ux * from, a.y + uy * from, a.x + ux * to, a.y + uy * to, color, 1);
    }
    phase = std::fmod(phase + length, kPeriod);
  }
}

}  // namespace

void DrawPlot(PlotCanvas& c, const PlotData& d) {
  const PlotTrace& tr = *d.trace;
  c.FillRect(0, 0, kPlotWidth, kPlotHeight, kWhite);
  c.Text(kLeft, 28, d.title.empty() ? "(no title)" : d.title, kTitleFont, kTitle, 0);
  c.Text(kLeft, 50,
         d.instrument + ": current through the instrument over the whole run (" + std::to_string(tr.Count()) +
             " display steps)",
         kFont, kTitle, 0);

  const double x0 = kLeft, x1 = kPlotWidth - kRight, y0 = kPlotHeight - kBottom, y1 = kTop;
  Axis t{0, std::max(d.endTime, tr.Buckets().empty() ? 0.0 : tr.Buckets().back().t1)};
  if (!(t.hi > 0)) t.hi = 1;
  Axis i{tr.Min().current, tr.Max().current};
  if (tr.Count() == 0) i = {-1e-3, 1e-3};
  const double span = i.hi - i.lo;
  const double pad = span > 0 ? span * 0.08 : std::max(std::fabs(i.hi) * 0.1, 1e-12);
  i.lo -= pad, i.hi += pad;

  // The span the instrument's trace showed at the end of the run, under the
  // grid; limited to a little beyond the plot area (the logarithmic scale
  // spans every current), which the clip then cuts.
  c.Clip(x0, y1, x1 - x0, y0 - y1);
  double wx0 = 0, wx1 = 0, wy0 = 0, wy1 = 0;
  if (d.haveWindow) {
    auto within = [](double v, double lo, double hi) { return std::clamp(v, lo - 8, hi + 8); };
    wx0 = within(t.Map(d.window.t0, x0, x1), x0, x1), wx1 = within(t.Map(d.window.t1, x0, x1), x0, x1);
    wy0 = within(i.Map(d.window.i0, y0, y1), y1, y0), wy1 = within(i.Map(d.window.i1, y0, y1), y1, y0);
    c.FillRect(wx0, wy1, wx1 - wx0, wy0 - wy1, kShade);
  }
  c.Unclip();

  // Grid and tick labels.
  const double tStep = NiceStep(t.hi - t.lo, 10), iStep = NiceStep(i.hi - i.lo, 8);
  const double tMag = std::max(std::fabs(t.hi), tStep), iMag = std::max({std::fabs(i.lo), std::fabs(i.hi), iStep});
  for (double v = std::ceil(t.lo / tStep) * tStep; v <= t.hi + tStep * 1e-9; v += tStep) {
    const double x = std::round(t.Map(v, x0, x1)) + 0.5;
    c.Line(x, y0, x, y1, kGrid, 1);
    c.Text(x, y0 + 8 + CapHeight(kFont), Engineering(v, "s", tMag), kFont, kLabel, 0.5);
  }
  for (double v = std::ceil(i.lo / iStep) * iStep; v <= i.hi + iStep * 1e-9; v += iStep) {
    const double y = std::round(i.Map(v, y0, y1)) + 0.5;
    c.Line(x0, y, x1, y, kGrid, 1);
    c.Text(x0 - 8, y + CapHeight(kFont) / 2, Engineering(v, "A", iMag), kFont, kLabel, 1);
  }
  if (i.lo < 0 && i.hi > 0) {  // the zero line
    const double y = std::round(i.Map(0, y0, y1)) + 0.5;
    c.Line(x0, y, x1, y, kZero, 1);
  }
  c.Text((x0 + x1) / 2, kPlotHeight - 18, "time", kFont, kLabel, 0.5);
  c.UpwardText(20, (y0 + y1) / 2, "current", kFont, kLabel);

  c.Clip(x0, y1, x1 - x0, y0 - y1);
  if (d.haveWindow) {
    DashedRect(c, wx0, wy1, wx1, wy0, kShadeEdge);
    c.Text(std::min(wx1, x1) - 4, std::max(wy1, y1) + 6 + CapHeight(kFont), "instrument window at the end", kFont,
           kShadeLabel, 1);
  }
  // The trace: per bucket its first, extreme and last currents.
  std::vector<PlotPoint> points;
  points.reserve(tr.Buckets().size() * 4);
  for (const PlotBucket& b : tr.Buckets()) {
    const double xa = t.Map(b.t0, x0, x1), xb = t.Map(b.t1, x0, x1);
    const bool falling = b.last < b.first;
    const double pts[][2] = {{xa, b.first}, {(xa + xb) / 2, falling ? b.hi : b.lo},
                             {(xa + xb) / 2, falling ? b.lo : b.hi}, {xb, b.last}};
    for (const auto& p : pts) points.push_back({p[0], i.Map(p[1], y0, y1)});
  }
  c.Polyline(points, kTrace, 1.5);
  c.Unclip();

  // The frame, and the extremes marked.
  const double fx0 = x0 + 0.5, fy0 = y1 + 0.5, fx1 = x1 + 0.5, fy1 = y0 + 0.5;
  c.Polyline({{fx0, fy0}, {fx1, fy0}, {fx1, fy1}, {fx0, fy1}, {fx0, fy0}}, kFrame, 1);
  if (tr.Count() > 0) {
    for (const auto& [e, name, below] : {std::tuple{tr.Max(), "max", false}, std::tuple{tr.Min(), "min", true}}) {
      const double x = t.Map(e.time, x0, x1), y = i.Map(e.current, y0, y1);
      c.FillCircle(x, y, 4, kExtreme);
      const std::string label = std::string(name) + " " +
                                Engineering(e.current, "A", std::fabs(e.current), "%.4g") + " at " +
                                Engineering(e.time, "s", std::max(std::fabs(e.time), 1e-15), "%.4g");
      const double align = x > (x0 + x1) / 2 ? 1.0 : 0.0;
      c.Text(x + (align > 0 ? -8 : 8), y + (below ? 10 : -18) + CapHeight(kFont), label, kFont, kExtreme, align);
    }
  } else {
    c.Text((x0 + x1) / 2, (y0 + y1) / 2 + CapHeight(kNoteFont) / 2, "no samples: the instrument measured nothing",
           kNoteFont, kExtreme, 0.5);
  }
}

}  // namespace wb
