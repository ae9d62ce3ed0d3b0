// Scan conversion of the software shapes.
#include "draw/shape_coverage.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "draw/grid_point.h"

namespace widgets::draw {

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// An edge of a shape on the 1/256 pixel grid, its first point the upper.
struct GridLine {
  GridPoint p1, p2;
  int dir;  // +1 drawn downwards, -1 upwards
};

// Takes the coverage of the pixels of one row (alpha 0 … 255 per pixel of
// the box).
using RowPainter = std::function<void(int row, const std::vector<int>& alpha)>;

// A shape of vertical and horizontal edges only: the exact area of each
// pixel inside it, in 1/256 of a pixel.
void FillRectilinear(const std::vector<GridLine>& lines, const PixelRect& box, const RowPainter& paint) {
  const size_t w = static_cast<size_t>(box.x1 - box.x0);
  std::vector<int> alpha(w);
  std::vector<int64_t> area(w);
  std::vector<std::pair<int64_t, int>> xs;
  for (int row = box.y0; row < box.y1; ++row) {
    std::fill(area.begin(), area.end(), 0);
    // Bands of the row between the ends of edges, each with its crossings.
    std::vector<int64_t> cuts{int64_t{row} * 256, int64_t{row + 1} * 256};
    for (const GridLine& l : lines) {
      if (l.p1.y > cuts[0] && l.p1.y < cuts[1]) cuts.push_back(l.p1.y);
      if (l.p2.y > cuts[0] && l.p2.y < cuts[1]) cuts.push_back(l.p2.y);
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      const int64_t y0 = cuts[k], y1 = cuts[k + 1], h = y1 - y0;
      if (h <= 0) continue;
      xs.clear();
      for (const GridLine& l : lines)
        if (l.p1.y <= y0 && l.p2.y >= y1) xs.emplace_back(l.p1.x, l.dir);
      std::sort(xs.begin(), xs.end());
      int winding = 0;
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        winding += xs[i].second;
        if (winding == 0) continue;
        const int64_t a = std::max(xs[i].first, int64_t{box.x0} * 256), b = std::min(xs[i + 1].first, int64_t{box.x1} * 256);
        for (int64_t px = FloorDiv(a, 256); px * 256 < b; ++px) {
          const int64_t from = std::max(a, px * 256), to = std::min(b, (px + 1) * 256);
          if (to > from) area[static_cast<size_t>(px - box.x0)] += (to - from) * h;
        }
      }
    }
    for (size_t i = 0; i < w; ++i) alpha[i] = static_cast<int>(std::min<int64_t>(255, area[i] >> 8));
    paint(row, alpha);
  }
}

// Scan conversion of any shape with 15 sample rows per pixel row, the
// sample at the middle of each, and horizontal positions in 1/256 pixel;
// a pixel row that no edge starts or ends in and in which no edges cross
// takes the exact area of the edges' trapezoids instead. Coverage is
// counted in units of 1/(2 * 256 * 15) pixel.
constexpr int kRows = 15;
constexpr int64_t kFullArea = 2 * 256 * kRows;

struct ScanEdge {
  int64_t ytop;        // first sample row
  int64_t heightLeft;  // sample rows left
  int dir;
  int64_t xq, xr;    // x at the current sample row: quotient in 1/256 pixel, remainder mod dy
  int64_t sq, sr;    // step to the next sample row
  int64_t fq, fr;    // step to the same sample row of the next pixel row
  int64_t dy;        // 0 for a vertical edge
  int64_t cell;      // x rounded to 1/256 pixel
};

void Normalize(ScanEdge& e) {
  if (e.xr < 0) {
    --e.xq;
    e.xr += e.dy;
  } else if (e.xr >= e.dy) {
    ++e.xq;
    e.xr -= e.dy;
  }
  e.cell = e.xq + (e.xr >= e.dy / 2 ? 1 : 0);
}

void Advance(ScanEdge& e, int64_t q, int64_t r) {
  if (e.dy == 0) return;
  e.xq += q;
  e.xr += r;
  Normalize(e);
}

// Per-pixel coverage of one row, kept as the coverage carried to the right
// (height) and the part of its own pixel left uncovered (area), as the
// exact-area method needs.
struct RowCells {
  RowCells(int x0, int x1) : x0(x0), x1(x1), height(static_cast<size_t>(x1 - x0)), uncovered(height.size()) {}
  void Add(int64_t x, int64_t dHeight, int64_t dUncovered) {
    if (x >= x1) return;
    if (x < x0) {
      leftHeight += dHeight;
      return;
    }
    height[static_cast<size_t>(x - x0)] += dHeight;
    uncovered[static_cast<size_t>(x - x0)] += dUncovered;
  }
  void Clear() {
    std::fill(height.begin(), height.end(), 0);
    std::fill(uncovered.begin(), uncovered.end(), 0);
    leftHeight = 0;
  }
  void ToAlpha(std::vector<int>& alpha) const {
    int64_t cover = leftHeight * 512;
    for (size_t i = 0; i < height.size(); ++i) {
      cover += height[i] * 512;
      const int64_t area = std::clamp<int64_t>(cover - uncovered[i], 0, kFullArea);
      alpha[i] = static_cast<int>((area + (area << 4) + 256) >> 9);
    }
  }
  int x0, x1;
  std::vector<int64_t> height, uncovered;
  int64_t leftHeight = 0;
};

// A sample row's span [a, b) in 1/256 pixel.
void AddSubspan(RowCells& cells, int64_t a, int64_t b) {
  if (a == b) return;
  const int64_t ia = FloorDiv(a, 256), fa = a - ia * 256, ib = FloorDiv(b, 256), fb = b - ib * 256;
  if (ia != ib) {
    cells.Add(ia, 1, 2 * fa);
    cells.Add(ib, -1, -2 * fb);
  } else {
    cells.Add(ia, 0, 2 * (fa - fb));
  }
}

// The exact area of an edge across a whole pixel row (from its position at
// the row's first sample to the same sample of the next row), with `sign`
// +1 for a left and -1 for a right edge; steps the edge by a row.
void AddRowEdge(RowCells& cells, ScanEdge& e, int sign) {
  const int64_t x1 = e.cell;
  Advance(e, e.fq, e.fr);
  const int64_t x2 = e.cell;
  int64_t i1 = FloorDiv(x1, 256), f1 = x1 - i1 * 256, i2 = FloorDiv(x2, 256), f2 = x2 - i2 * 256;
  if (i1 == i2) {
    cells.Add(i1, sign * kRows, sign * (f1 + f2) * kRows);
    return;
  }
  int64_t dx = x2 - x1, yA = 0, yB = kRows;
  if (dx < 0) {
    std::swap(i1, i2);
    std::swap(f1, f2);
    dx = -dx;
    sign = -sign;
    yA = kRows;
    yB = 0;
  }
  const int64_t dy = yB - yA;
  // Rows of samples covered up to each pixel boundary, as a floored quotient
  // with its remainder.
  int64_t yq = FloorDiv((256 - f1) * dy, dx), yr = (256 - f1) * dy - yq * dx;
  cells.Add(i1, sign * yq, sign * yq * (256 + f1));
  yq += yA;
  if (i1 + 1 < i2) {
    const int64_t fullQ = FloorDiv(256 * dy, dx), fullR = 256 * dy - fullQ * dx;
    for (int64_t i = i1 + 1; i != i2; ++i) {
      int64_t skip = fullQ;
      yr += fullR;
      if (yr >= dx) {
        ++skip;
        yr -= dx;
      }
      yq += skip;
      cells.Add(i, sign * skip, sign * skip * 256);
    }
  }
  cells.Add(i2, sign * (yB - yq), sign * (yB - yq) * f2);
}

void ScanConvert(const std::vector<GridLine>& lines, const PixelRect& box, const RowPainter& paint) {
  const int64_t ymin = int64_t{box.y0} * kRows, ymax = int64_t{box.y1} * kRows;
  std::vector<ScanEdge> pending;
  for (const GridLine& l : lines) {
    int64_t ytop = (kRows * l.p1.y + 128) >> 8, ybot = (kRows * l.p2.y + 128) >> 8;
    ytop = std::max(ytop, ymin);
    ybot = std::min(ybot, ymax);
    if (ybot <= ytop) continue;
    ScanEdge e{};
    e.ytop = ytop;
    e.heightLeft = ybot - ytop;
    e.dir = l.dir;
    if (l.p1.x == l.p2.x) {
      e.cell = l.p1.x;
      e.dy = 0;
    } else {
      const int64_t ex = (l.p2.x - l.p1.x) * 256, ey = (l.p2.y - l.p1.y) * kRows * 512;
      e.sq = ex * 512 / ey;
      e.sr = ex * 512 % ey;
      int64_t t = (2 * ytop + 1) << 8;
      t -= l.p1.y * kRows * 2;
      t *= ex;
      e.xq = t / ey + l.p1.x;
      e.xr = t % ey;
      e.dy = ey;
      if (e.heightLeft >= kRows) {
        e.fq = ex * (2 * kRows << 8) / ey;
        e.fr = ex * (2 * kRows << 8) % ey;
      }
      Normalize(e);
    }
    pending.push_back(e);
  }
  // Edges by the sample row they start at, in their order of addition.
  std::stable_sort(pending.begin(), pending.end(), [](const ScanEdge& a, const ScanEdge& b) { return a.ytop < b.ytop; });
  size_t next = 0;
  std::vector<ScanEdge> active, fresh;
  RowCells cells(box.x0, box.x1);
  std::vector<int> alpha(static_cast<size_t>(box.x1 - box.x0));
  // Adds edges starting at sample row `g`: sorted by position, after the
  // active edges at the same position.
  auto merge = [&](int64_t g) {
    fresh.clear();
    while (next < pending.size() && pending[next].ytop == g) fresh.push_back(pending[next++]);
    if (fresh.empty()) return;
    std::stable_sort(fresh.begin(), fresh.end(), [](const ScanEdge& a, const ScanEdge& b) { return a.cell < b.cell; });
    std::vector<ScanEdge> merged;
    merged.reserve(active.size() + fresh.size());
    std::merge(active.begin(), active.end(), fresh.begin(), fresh.end(), std::back_inserter(merged),
               [](const ScanEdge& a, const ScanEdge& b) { return a.cell < b.cell; });
    active.swap(merged);
  };
  for (int row = box.y0; row < box.y1; ++row) {
    const int64_t g0 = int64_t{row} * kRows;
    const bool starts = next < pending.size() && pending[next].ytop < g0 + kRows;
    if (!starts && active.empty()) continue;
    cells.Clear();
    bool fullRow = !starts;
    if (fullRow) {
      // No edge ends within the row and their order stays.
      int64_t prev = INT64_MIN;
      for (const ScanEdge& e : active) {
        if (e.heightLeft < kRows) {
          fullRow = false;
          break;
        }
        ScanEdge probe = e;
        Advance(probe, probe.fq, probe.fr);
        if (probe.cell < prev) {
          fullRow = false;
          break;
        }
        prev = probe.cell;
      }
    }
    if (fullRow) {
      size_t leftIndex = 0;
      while (leftIndex < active.size()) {
        ScanEdge& l = active[leftIndex];
        l.heightLeft -= kRows;
        int winding = l.dir;
        size_t r = leftIndex + 1;
        while (r < active.size()) {
          ScanEdge& e = active[r];
          e.heightLeft -= kRows;
          winding += e.dir;
          const int64_t following = r + 1 < active.size() ? active[r + 1].cell : INT64_MAX;
          if (winding == 0 && following != e.cell) break;
          Advance(e, e.fq, e.fr);
          ++r;
        }
        if (r >= active.size()) break;  // an open shape: nothing to the right
        AddRowEdge(cells, l, +1);
        AddRowEdge(cells, active[r], -1);
        leftIndex = r + 1;
      }
      active.erase(std::remove_if(active.begin(), active.end(), [](const ScanEdge& e) { return e.heightLeft <= 0; }),
                   active.end());
    } else {
      for (int sub = 0; sub < kRows; ++sub) {
        merge(g0 + sub);
        int64_t xstart = INT64_MIN, prev = INT64_MIN;
        int winding = 0;
        std::vector<ScanEdge> kept;
        kept.reserve(active.size());
        for (size_t i = 0; i < active.size(); ++i) {
          ScanEdge e = active[i];
          const int64_t xend = e.cell;
          const int64_t following = i + 1 < active.size() ? active[i + 1].cell : INT64_MAX;
          if (--e.heightLeft > 0) {
            Advance(e, e.sq, e.sr);
            // Keep the list ordered by position for the next sample row.
            auto at = kept.end();
            if (e.cell < prev) {
              while (at != kept.begin() && e.cell < (at - 1)->cell) --at;
            } else {
              prev = e.cell;
            }
            kept.insert(at, e);
          }
          winding += e.dir;
          if (winding == 0) {
            if (following != xend) {
              AddSubspan(cells, xstart, xend);
              xstart = INT64_MIN;
            }
          } else if (xstart == INT64_MIN) {
            xstart = xend;
          }
        }
        active.swap(kept);
      }
    }
    cells.ToAlpha(alpha);
    paint(row, alpha);
  }
}
}  // namespace

CoverageMask ShapeCoverage(const std::vector<std::vector<PointF>>& contours, const PixelRect& clip) {
  // The edges on the 1/256 pixel grid, top to bottom.
  std::vector<GridLine> lines;
  int64_t top = INT64_MAX, bottom = INT64_MIN, left = INT64_MAX, right = INT64_MIN;
  bool rectilinear = true;
  for (const auto& pts : contours) {
    for (size_t i = 0; i < pts.size(); ++i) {
      const GridPoint a = ToGrid(pts[i].x, pts[i].y);
      const GridPoint b = ToGrid(pts[(i + 1) % pts.size()].x, pts[(i + 1) % pts.size()].y);
      left = std::min(left, a.x);
      right = std::max(right, a.x);
      top = std::min(top, a.y);
      bottom = std::max(bottom, a.y);
      if (a.y == b.y) continue;
      if (a.x != b.x) rectilinear = false;
      if (a.y < b.y) lines.push_back({a, b, 1});
      else lines.push_back({b, a, -1});
    }
  }
  CoverageMask mask;
  if (lines.empty()) return mask;
  // The pixels the shape may touch, inside the clip.
  auto clamped = [](int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, hi)); };
  const PixelRect box{clamped(FloorDiv(left, 256), clip.x0, clip.x1), clamped(FloorDiv(top, 256), clip.y0, clip.y1),
                      clamped(FloorDiv(right + 255, 256), clip.x0, clip.x1),
                      clamped(FloorDiv(bottom + 255, 256), clip.y0, clip.y1)};
  if (box.x0 >= box.x1 || box.y0 >= box.y1) return mask;
  mask.box = box;
  const size_t w = static_cast<size_t>(box.x1 - box.x0);
  mask.alpha.assign(w * static_cast<size_t>(box.y1 - box.y0), 0);
  auto take = [&](int row, const std::vector<int>& alpha) {
    uint8_t* out = mask.alpha.data() + static_cast<size_t>(row - box.y0) * w;
    for (size_t i = 0; i < w; ++i) out[i] = static_cast<uint8_t>(alpha[i]);
  };
  if (rectilinear) {
    FillRectilinear(lines, box, take);
  } else {
    ScanConvert(lines, box, take);
  }
  return mask;
}

}  // namespace widgets::draw
