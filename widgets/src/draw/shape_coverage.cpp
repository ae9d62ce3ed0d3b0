// Scan conversion of the software shapes.
#include "draw/shape_coverage.h"

#include <algorithm>
#include <array>
#include <climits>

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

// A row of coverage being handed over, from its pieces.
class RowOutput {
 public:
  RowOutput(const PixelRect& box, CoverageRows& rows)
      : x0_(box.x0), alpha_(static_cast<size_t>(box.x1 - box.x0)), rows_(rows) {}
  // Room for the alpha of each pixel of the box's row, from its left edge.
  uint8_t* Alpha() { return alpha_.data(); }
  // Hands over the pixels [from, to) of Alpha().
  void Span(int row, size_t from, size_t to) {
    if (to > from) rows_.Span(row, x0_ + static_cast<int>(from), x0_ + static_cast<int>(to), alpha_.data() + from);
  }
  // Hands over the pixels [from, to) of the row at coverage `alpha`.
  void Run(int row, size_t from, size_t to, uint8_t alpha) {
    if (to > from && alpha != 0) rows_.Run(row, x0_ + static_cast<int>(from), x0_ + static_cast<int>(to), alpha);
  }
  // Hands over Alpha() without the pixels of no coverage at either end.
  void Trimmed(int row) {
    size_t from = 0, to = alpha_.size();
    while (from < to && alpha_[from] == 0) ++from;
    while (to > from && alpha_[to - 1] == 0) --to;
    Span(row, from, to);
  }

 private:
  int x0_;
  std::vector<uint8_t> alpha_;
  CoverageRows& rows_;
};

// A shape of vertical and horizontal edges only: the exact area of each
// pixel inside it, in 1/256 of a pixel.
void FillRectilinear(const std::vector<GridLine>& lines, const PixelRect& box, RowOutput& out) {
  const size_t w = static_cast<size_t>(box.x1 - box.x0);
  uint8_t* alpha = out.Alpha();
  std::vector<int64_t> area(w);
  std::vector<std::pair<int64_t, int>> xs;
  std::vector<int64_t> cuts;
  for (int row = box.y0; row < box.y1; ++row) {
    std::fill(area.begin(), area.end(), 0);
    // Bands of the row between the ends of edges, each with its crossings.
    cuts.assign({int64_t{row} * 256, int64_t{row + 1} * 256});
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
    for (size_t i = 0; i < w; ++i) alpha[i] = static_cast<uint8_t>(std::min<int64_t>(255, area[i] >> 8));
    out.Trimmed(row);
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
  // The edge's x at the current sample row (in 1/256 pixel) is
  // cell + (rem - (dy - dy / 2)) / dy with 0 <= rem < dy: `cell` is x
  // rounded, up from a fraction of (dy / 2) / dy on (dy / 2 rounded down).
  int64_t cell, rem;
  int64_t sq, sr;  // step to the next sample row, 0 <= sr < dy
  int64_t fq, fr;  // step to the same sample row of the next pixel row
  int64_t dy;      // 1 for a vertical edge (whose steps are 0)
};

// Adds the step q + r / dy (0 <= r < dy) to an edge's position.
inline void Step(int64_t& cell, int64_t& rem, int64_t dy, int64_t q, int64_t r) {
  rem += r;
  if (rem >= dy) {
    ++cell;
    rem -= dy;
  }
  cell += q;
}

inline void Advance(ScanEdge& e, int64_t q, int64_t r) { Step(e.cell, e.rem, e.dy, q, r); }

// a / b (b > 0) as a floored quotient and its non-negative remainder.
inline void FloorDivMod(int64_t a, int64_t b, int64_t& q, int64_t& r) {
  q = a / b;
  r = a % b;
  if (r < 0) {
    --q;
    r += b;
  }
}

// The position Advance(e, q, r) would take the edge to.
inline int64_t CellAfter(const ScanEdge& e, int64_t q, int64_t r) {
  int64_t cell = e.cell, rem = e.rem;
  Step(cell, rem, e.dy, q, r);
  return cell;
}

// Per-pixel coverage of one row, kept as the coverage carried to the right
// (height) and the part of its own pixel left uncovered (area), as the
// exact-area method needs. Slot 0 gathers what lies left of the box (only
// its height counts), slots 1 ... w the pixels, slot w + 1 what lies right
// of the box (nothing counts); the slots touched are listed.
struct RowCells {
  RowCells(int x0, int x1)
      : x0(x0), w(x1 - x0), height(static_cast<size_t>(w) + 2), uncovered(height.size()), marked(height.size()),
        touched(height.size()) {}
  inline void Add(int64_t x, int64_t dHeight, int64_t dUncovered) {
    const auto i = static_cast<size_t>(std::clamp<int64_t>(x - x0 + 1, 0, int64_t{w} + 1));
    height[i] += dHeight;
    uncovered[i] += dUncovered;
    if (!marked[i]) {
      marked[i] = 1;
      touched[count++] = static_cast<uint32_t>(i);
    }
  }
  void Clear() {
    for (size_t k = 0; k < count; ++k) {
      const uint32_t i = touched[k];
      height[i] = 0;
      uncovered[i] = 0;
      marked[i] = 0;
    }
    count = 0;
  }
  static uint8_t Alpha(int64_t cover, int64_t uncoveredPart) {
    const int64_t area = std::clamp<int64_t>(cover - uncoveredPart, 0, kFullArea);
    return static_cast<uint8_t>((area + (area << 4) + 256) >> 9);
  }
  // Hands the row over: the pixels the edges touched one by one, those
  // between them at the coverage carried into them.
  void Emit(int row, RowOutput& out) {
    // Mostly a few, nearly in order.
    if (count > 32) std::sort(touched.begin(), touched.begin() + static_cast<ptrdiff_t>(count));
    for (size_t k = 1; k < count; ++k) {
      const uint32_t slot = touched[k];
      size_t j = k;
      for (; j > 0 && touched[j - 1] > slot; --j) touched[j] = touched[j - 1];
      touched[j] = slot;
    }
    uint8_t* alpha = out.Alpha();
    const auto width = static_cast<size_t>(w);
    int64_t cover = height[0] * 512;  // 0 unless touched
    size_t pos = 0, spanFrom = 0;      // the next pixel to hand over; the start of the pixels set in alpha
    for (size_t k = 0; k < count; ++k) {
      const uint32_t slot = touched[k];
      if (slot == 0 || slot > width) continue;
      const size_t px = slot - 1;
      if (px > pos) {
        out.Span(row, spanFrom, pos);
        out.Run(row, pos, px, Alpha(cover, 0));
        spanFrom = px;
      }
      cover += height[slot] * 512;
      alpha[px] = Alpha(cover, uncovered[slot]);
      pos = px + 1;
    }
    out.Span(row, spanFrom, pos);
    out.Run(row, pos, width, Alpha(cover, 0));
  }
  int x0, w;
  std::vector<int64_t> height, uncovered;
  std::vector<uint8_t> marked;
  std::vector<uint32_t> touched;
  size_t count = 0;
};

// A sample row's span [a, b) in 1/256 pixel.
inline void AddSubspan(RowCells& cells, int64_t a, int64_t b) {
  if (a == b) return;
  const int64_t ia = a >> 8, fa = a & 255, ib = b >> 8, fb = b & 255;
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
  int64_t i1 = x1 >> 8, f1 = x1 & 255, i2 = x2 >> 8, f2 = x2 & 255;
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

bool ByPosition(const ScanEdge& a, const ScanEdge& b) { return a.cell < b.cell; }

// The edges crossing the current sample row, ordered by position, and those
// still to come, ordered by the sample row they start at.
class EdgeList {
 public:
  explicit EdgeList(std::vector<ScanEdge> pending) : pending_(std::move(pending)) {
    // In their order of addition where they start together.
    order_.reserve(pending_.size());
    for (size_t i = 0; i < pending_.size(); ++i) order_.emplace_back(pending_[i].ytop, i);
    std::sort(order_.begin(), order_.end());
  }
  std::vector<ScanEdge>& Active() { return active_; }
  bool Done() const { return next_ == order_.size() && active_.empty(); }
  // Whether an edge starts before sample row `g`.
  bool StartsBefore(int64_t g) const { return next_ < order_.size() && order_[next_].first < g; }
  // The sample row the next edge starts at (INT64_MAX: none).
  int64_t NextStart() const { return next_ < order_.size() ? order_[next_].first : INT64_MAX; }
  // Adds the edges starting at sample row `g` by position: after the edges
  // at the same position already there, in their order of addition.
  void Merge(int64_t g) {
    if (next_ < order_.size() && order_[next_].first == g) Add(g);
  }

 private:
  static constexpr size_t kFewStarts = 4;  // inserted one by one, more merged
  void Add(int64_t g) {
    size_t last = next_;
    while (last < order_.size() && order_[last].first == g) ++last;
    if (last - next_ <= kFewStarts) {
      for (; next_ < last; ++next_) {
        const ScanEdge& e = pending_[order_[next_].second];
        active_.insert(std::upper_bound(active_.begin(), active_.end(), e, ByPosition), e);
      }
      return;
    }
    fresh_.clear();
    for (; next_ < last; ++next_) fresh_.push_back(pending_[order_[next_].second]);
    std::stable_sort(fresh_.begin(), fresh_.end(), ByPosition);
    merged_.clear();
    std::merge(active_.begin(), active_.end(), fresh_.begin(), fresh_.end(), std::back_inserter(merged_), ByPosition);
    active_.swap(merged_);
  }
  std::vector<ScanEdge> pending_, active_, fresh_, merged_;
  std::vector<std::pair<int64_t, size_t>> order_;  // start, index into pending_
  size_t next_ = 0;
};

inline void StepSample(ScanEdge& e) { Step(e.cell, e.rem, e.dy, e.sq, e.sr); }

// Steps the edges of one sample row, adding the spans between them where
// the winding is not zero; drops the edges that end and keeps the others
// ordered by their new positions (in their previous order where equal).
void ScanSampleRow(std::vector<ScanEdge>& active, RowCells& cells) {
  int64_t xstart = INT64_MIN;
  int winding = 0;
  size_t kept = 0;
  const size_t n = active.size();
  for (size_t i = 0; i < n; ++i) {
    ScanEdge& e = active[i];
    const int64_t xend = e.cell;
    const int64_t following = i + 1 < n ? active[i + 1].cell : INT64_MAX;
    winding += e.dir;
    if (--e.heightLeft > 0) {
      StepSample(e);
      // Into place among the edges kept before it (all ahead of position i).
      size_t at = kept;
      if (at > 0 && e.cell < active[at - 1].cell) {
        const ScanEdge moved = e;
        do {
          active[at] = active[at - 1];
          --at;
        } while (at > 0 && moved.cell < active[at - 1].cell);
        active[at] = moved;
      } else if (at != i) {
        active[at] = e;
      }
      ++kept;
    }
    if (winding == 0) {
      if (following != xend) {
        AddSubspan(cells, xstart, xend);
        xstart = INT64_MIN;
      }
    } else if (xstart == INT64_MIN) {
      xstart = xend;
    }
  }
  active.resize(kept);
}

// The samples of one end of the spans (+1 a start, -1 an end, 0 none),
// gathered per pixel before they go into the cells: AddSubspan adds each
// sample row's span [a, b) as the same terms at a and at b.
struct SpanEnd {
  int sign = 0;
  int64_t pixel = INT64_MIN, count = 0, sum = 0;  // the pixel, how many samples in it, their positions summed
  void Flush(RowCells& cells) {
    if (count != 0) cells.Add(pixel, sign * count, sign * 2 * (sum - 256 * pixel * count));
    count = sum = 0;
  }
  void Take(int64_t cell, RowCells& cells) {
    if ((cell >> 8) != pixel) {
      Flush(cells);
      pixel = cell >> 8;
    }
    ++count;
    sum += cell;
  }
};

// An edge's position during a run of sample rows.
struct RunPosition {
  int64_t cell, rem, sq, sr, dy;
  void Next() { Step(cell, rem, dy, sq, sr); }
};

// The common case of a convex shape, two edges: `count` sample rows as
// ScanSampleRow takes them, up to the one an edge ends in and with no edge
// starting among them.
void ScanTwoEdges(std::vector<ScanEdge>& active, RowCells& cells, int64_t count) {
  ScanEdge& first = active[0];
  ScanEdge& second = active[1];
  RunPosition a{first.cell, first.rem, first.sq, first.sr, first.dy};
  RunPosition b{second.cell, second.rem, second.sq, second.sr, second.dy};
  bool swapped = false;
  if (first.dir + second.dir == 0) {
    SpanEnd left{+1}, right{-1};
    for (int64_t k = 0; k < count; ++k) {
      left.Take(a.cell, cells);
      right.Take(b.cell, cells);
      a.Next();
      b.Next();
      if (b.cell < a.cell) {
        std::swap(a, b);
        swapped = !swapped;
      }
    }
    left.Flush(cells);
    right.Flush(cells);
  } else {
    for (int64_t k = 0; k < count; ++k) {
      a.Next();
      b.Next();
      if (b.cell < a.cell) {
        std::swap(a, b);
        swapped = !swapped;
      }
    }
  }
  ScanEdge& ea = swapped ? second : first;
  ScanEdge& eb = swapped ? first : second;
  ea.cell = a.cell, ea.rem = a.rem;
  eb.cell = b.cell, eb.rem = b.rem;
  first.heightLeft -= count;
  second.heightLeft -= count;
  if (swapped) std::swap(first, second);
  // An edge ending in the last sample row leaves; the order of the other
  // does not matter then.
  if (second.heightLeft <= 0) active.pop_back();
  if (first.heightLeft <= 0) active.erase(active.begin());
}

// At most this many edges take a run of sample rows together.
constexpr size_t kRunEdges = 8;

// `count` sample rows as ScanSampleRow takes them one by one, for a few
// edges (3 ... kRunEdges, their windings summing to 0) none of which ends
// before the last of the rows and with no edge starting among them. The
// ends of the spans are known from the order of the edges (where the
// winding becomes or stops being 0), so they only change where the order
// does.
void ScanRun(std::vector<ScanEdge>& active, RowCells& cells, int64_t count) {
  const size_t n = active.size();
  std::array<RunPosition, kRunEdges> at;
  std::array<int, kRunEdges> dir;
  std::array<size_t, kRunEdges> edge;  // the active edge at each place
  std::array<SpanEnd, kRunEdges> ends;
  for (size_t k = 0; k < n; ++k) {
    const ScanEdge& e = active[k];
    at[k] = {e.cell, e.rem, e.sq, e.sr, e.dy};
    dir[k] = e.dir;
    edge[k] = k;
  }
  auto signs = [&] {
    int winding = 0;
    for (size_t k = 0; k < n; ++k) {
      const bool before = winding != 0;
      winding += dir[k];
      ends[k].sign = static_cast<int>(winding != 0) - static_cast<int>(before);
    }
  };
  signs();
  for (int64_t row = 0; row < count; ++row) {
    for (size_t k = 0; k < n; ++k)
      if (ends[k].sign != 0) ends[k].Take(at[k].cell, cells);
    bool ordered = true;
    at[0].Next();
    for (size_t k = 1; k < n; ++k) {
      at[k].Next();
      if (at[k].cell < at[k - 1].cell) ordered = false;
    }
    if (!ordered) {
      // Into their new order, keeping the old one where equal.
      for (size_t k = 0; k < n; ++k) ends[k].Flush(cells);
      for (size_t k = 1; k < n; ++k) {
        for (size_t j = k; j > 0 && at[j].cell < at[j - 1].cell; --j) {
          std::swap(at[j], at[j - 1]);
          std::swap(dir[j], dir[j - 1]);
          std::swap(edge[j], edge[j - 1]);
        }
      }
      signs();
    }
  }
  for (size_t k = 0; k < n; ++k) ends[k].Flush(cells);
  // Back in their new order, without those that ended in the last row.
  std::array<ScanEdge, kRunEdges> moved;
  size_t kept = 0;
  for (size_t k = 0; k < n; ++k) {
    ScanEdge e = active[edge[k]];
    e.cell = at[k].cell;
    e.rem = at[k].rem;
    e.heightLeft -= count;
    if (e.heightLeft > 0) moved[kept++] = e;
  }
  std::copy(moved.begin(), moved.begin() + static_cast<ptrdiff_t>(kept), active.begin());
  active.resize(kept);
}

// Whether the edges may take a run of sample rows together.
bool RunFits(const std::vector<ScanEdge>& active) {
  if (active.size() == 2) return true;
  if (active.size() < 2 || active.size() > kRunEdges) return false;
  int winding = 0;
  for (const ScanEdge& e : active) winding += e.dir;
  return winding == 0;
}

// Whether the edges may take their exact area across the pixel row: none
// ends within it and their order stays.
bool WholeRow(const std::vector<ScanEdge>& active) {
  int64_t prev = INT64_MIN;
  for (const ScanEdge& e : active) {
    if (e.heightLeft < kRows) return false;
    const int64_t cell = CellAfter(e, e.fq, e.fr);
    if (cell < prev) return false;
    prev = cell;
  }
  return true;
}

// The exact area between the edges across the pixel row.
void AddWholeRow(std::vector<ScanEdge>& active, RowCells& cells) {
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
}

void ScanConvert(const std::vector<GridLine>& lines, const PixelRect& box, RowOutput& out) {
  const int64_t ymin = int64_t{box.y0} * kRows, ymax = int64_t{box.y1} * kRows;
  std::vector<ScanEdge> pending;
  pending.reserve(lines.size());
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
      e.dy = 1;
    } else {
      const int64_t ex = (l.p2.x - l.p1.x) * 256, ey = (l.p2.y - l.p1.y) * kRows * 512;
      FloorDivMod(ex * 512, ey, e.sq, e.sr);
      int64_t t = (2 * ytop + 1) << 8;
      t -= l.p1.y * kRows * 2;
      t *= ex;
      int64_t xq, xr;  // x = xq + xr / ey, 0 <= xr < ey
      FloorDivMod(t, ey, xq, xr);
      e.cell = xq + l.p1.x;
      e.rem = xr + (ey - ey / 2);
      e.dy = ey;
      Step(e.cell, e.rem, ey, 0, 0);
      if (e.heightLeft >= kRows) FloorDivMod(ex * (2 * kRows << 8), ey, e.fq, e.fr);
    }
    pending.push_back(e);
  }
  EdgeList edges(std::move(pending));
  std::vector<ScanEdge>& active = edges.Active();
  RowCells cells(box.x0, box.x1);
  for (int row = box.y0; row < box.y1 && !edges.Done(); ++row) {
    const int64_t g0 = int64_t{row} * kRows;
    const bool starts = edges.StartsBefore(g0 + kRows);
    if (!starts && active.empty()) continue;
    cells.Clear();
    if (!starts && WholeRow(active)) {
      AddWholeRow(active, cells);
    } else {
      for (int64_t sub = 0; sub < kRows;) {
        edges.Merge(g0 + sub);
        // A few edges: all the sample rows up to the one an edge ends in or
        // another edge starts at.
        int64_t steps = 0;
        if (RunFits(active)) {
          int64_t end = std::min(int64_t{kRows}, edges.NextStart() - g0);
          for (const ScanEdge& e : active) end = std::min(end, sub + e.heightLeft);
          steps = end - sub;
        }
        if (steps > 0 && active.size() == 2) {
          ScanTwoEdges(active, cells, steps);
          sub += steps;
        } else if (steps > 0) {
          ScanRun(active, cells, steps);
          sub += steps;
        } else {
          ScanSampleRow(active, cells);
          ++sub;
        }
      }
    }
    cells.Emit(row, out);
  }
}

// The edges of the contours on the 1/256 pixel grid, top to bottom, and
// the pixels inside `clip` they may touch.
struct ShapeEdges {
  std::vector<GridLine> lines;
  PixelRect box;
  bool rectilinear = true;
};

ShapeEdges Edges(const std::vector<std::vector<PointF>>& contours, const PixelRect& clip) {
  ShapeEdges s;
  size_t count = 0;
  for (const auto& pts : contours) count += pts.size();
  s.lines.reserve(count);
  int64_t top = INT64_MAX, bottom = INT64_MIN, left = INT64_MAX, right = INT64_MIN;
  for (const auto& pts : contours) {
    if (pts.empty()) continue;
    GridPoint b = ToGrid(pts[0].x, pts[0].y);
    for (size_t i = 0; i < pts.size(); ++i) {
      const GridPoint a = b;
      const size_t j = i + 1 == pts.size() ? 0 : i + 1;
      b = ToGrid(pts[j].x, pts[j].y);
      left = std::min(left, a.x);
      right = std::max(right, a.x);
      top = std::min(top, a.y);
      bottom = std::max(bottom, a.y);
      if (a.y == b.y) continue;
      if (a.x != b.x) s.rectilinear = false;
      if (a.y < b.y) s.lines.push_back({a, b, 1});
      else s.lines.push_back({b, a, -1});
    }
  }
  if (s.lines.empty()) return s;
  auto clamped = [](int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, hi)); };
  s.box = {clamped(FloorDiv(left, 256), clip.x0, clip.x1), clamped(FloorDiv(top, 256), clip.y0, clip.y1),
           clamped(FloorDiv(right + 255, 256), clip.x0, clip.x1), clamped(FloorDiv(bottom + 255, 256), clip.y0, clip.y1)};
  return s;
}

bool Empty(const PixelRect& r) { return r.x0 >= r.x1 || r.y0 >= r.y1; }

void Scan(const ShapeEdges& s, CoverageRows& rows) {
  RowOutput out(s.box, rows);
  if (s.rectilinear) {
    FillRectilinear(s.lines, s.box, out);
  } else {
    ScanConvert(s.lines, s.box, out);
  }
}

// Writes the rows into a mask of the shape's box.
class MaskRows final : public CoverageRows {
 public:
  explicit MaskRows(CoverageMask& mask) : mask_(mask) {}
  void Span(int y, int x0, int x1, const uint8_t* alpha) override { std::copy(alpha, alpha + (x1 - x0), At(y, x0)); }
  void Run(int y, int x0, int x1, uint8_t alpha) override { std::fill(At(y, x0), At(y, x1), alpha); }

 private:
  uint8_t* At(int y, int x) {
    const size_t w = static_cast<size_t>(mask_.box.x1 - mask_.box.x0);
    return mask_.alpha.data() + static_cast<size_t>(y - mask_.box.y0) * w + static_cast<size_t>(x - mask_.box.x0);
  }
  CoverageMask& mask_;
};
}  // namespace

CoverageMask ShapeCoverage(const std::vector<std::vector<PointF>>& contours, const PixelRect& clip) {
  const ShapeEdges s = Edges(contours, clip);
  CoverageMask mask;
  if (s.lines.empty() || Empty(s.box)) return mask;
  mask.box = s.box;
  mask.alpha.assign(static_cast<size_t>(s.box.x1 - s.box.x0) * static_cast<size_t>(s.box.y1 - s.box.y0), 0);
  MaskRows rows(mask);
  Scan(s, rows);
  return mask;
}

void ScanShape(const std::vector<std::vector<PointF>>& contours, const PixelRect& clip, CoverageRows& rows) {
  const ShapeEdges s = Edges(contours, clip);
  if (s.lines.empty() || Empty(s.box)) return;
  Scan(s, rows);
}

}  // namespace widgets::draw
