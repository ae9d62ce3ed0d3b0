#include "numlib/src/triangular_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace numlib {
namespace {

// Rows in plain order, on finite factors: every term is subtracted, a zero
// unknown's too (its product is a zero, which leaves any sum but a -0 as it
// is; a result that is not finite leaves one that is not finite). The term
// of the row found just before, always a row's last, is taken from the
// register that holds it; a row without one subtracts 0 · last. Runs of
// rows of one shape (no other term, one, more) each take a loop of their own.
template <bool kFalling, bool kScaled>
void PlainSweep(int n, const PlainSweepRun* runs, std::size_t runCount, const PlainSweepRow* row, const int* column,
                const double* value, double* y) {
  double last = 0.0;
  int r = kFalling ? n - 1 : 0;  // the row being found
  for (std::size_t u = 0; u < runCount; ++u) {
    const PlainSweepRun run = runs[u];
    if (run.shape == PlainSweepRun::kNoOther) {
      for (int k = 0; k < run.rows; ++k, ++row) {
        const double own = kScaled ? y[r] * row->scale : y[r];
        const double sum = own - row->before * last;
        y[r] = sum;
        last = sum;
        r += kFalling ? -1 : 1;
      }
    } else if (run.shape == PlainSweepRun::kOneOther) {
      for (int k = 0; k < run.rows; ++k, ++row) {
        const double own = kScaled ? y[r] * row->scale : y[r];
        const double sum = (own - row->first * y[row->firstColumn]) - row->before * last;
        y[r] = sum;
        last = sum;
        r += kFalling ? -1 : 1;
      }
    } else {
      for (int k = 0; k < run.rows; ++k, ++row) {
        double sum = (kScaled ? y[r] * row->scale : y[r]) - row->first * y[row->firstColumn];
        for (int e = 0; e < row->more; ++e) sum -= value[e] * y[column[e]];
        column += row->more;
        value += row->more;
        sum -= row->before * last;
        y[r] = sum;
        last = sum;
        r += kFalling ? -1 : 1;
      }
    }
  }
}

// Rows in the order of the schedule, the same terms in the same order; a
// term skipped where its unknown is zero, as a column sweep skips a zero
// column.
void ScheduledSweep(int n, const int* row, const int* start, const int* column, const double* value,
                    const double* scale, double* y) {
  for (int place = 0; place < n; ++place) {
    const int r = row[place];
    double sum = scale != nullptr ? y[r] * scale[place] : y[r];
    for (int e = start[place]; e < start[place + 1]; ++e) {
      const double x = y[column[e]];
      if (x != 0.0) sum -= value[e] * x;
    }
    y[r] = sum;
  }
}

}  // namespace

void TriangularSweep::From(int n, bool falling, const std::vector<int>& start, const std::vector<int>& column,
                           const std::vector<double>& unscaled, const std::vector<double>* scale) {
  // Each term's factor times its row's scale: a row is then its own entry
  // times the scale less the terms, so that the row before's value takes
  // one multiplication and one subtraction to the next row's.
  std::vector<double> value(unscaled);
  if (scale != nullptr)
    for (std::size_t r = 0; r < static_cast<std::size_t>(n); ++r)
      for (int e = start[r]; e < start[r + 1]; ++e) value[static_cast<std::size_t>(e)] *= (*scale)[r];
  n_ = n;
  falling_ = falling;
  scaled_ = scale != nullptr;
  const std::size_t size = static_cast<std::size_t>(n);
  std::vector<int> level(size, 0);
  levels_ = 0;
  for (int step = 0; step < n; ++step) {
    const std::size_t r = static_cast<std::size_t>(falling ? n - 1 - step : step);
    int l = 0;
    for (int e = start[r]; e < start[r + 1]; ++e) l = std::max(l, level[static_cast<std::size_t>(column[static_cast<std::size_t>(e)])] + 1);
    level[r] = l;
    levels_ = std::max(levels_, l + 1);
  }
  // Fewer than about one and a half rows a level gain less from overlapping
  // than they lose by reading the row before from memory. Factors that are
  // not all finite are swept by the schedule, which skips the terms of zero
  // unknowns (an infinite factor times a zero would make a NaN).
  bool finite = std::all_of(value.begin(), value.end(), [](double v) { return std::isfinite(v); });
  if (scale != nullptr)
    finite = finite && std::all_of(scale->begin(), scale->end(), [](double v) { return std::isfinite(v); });
  plain_ = 2 * n < 3 * levels_ && finite;
  if (plain_) {
    row_.clear();
    start_.clear();
    column_.clear();
    value_.clear();
    scale_.clear();
    plainRows_.assign(size, PlainSweepRow{});
    plainRuns_.clear();
    for (int step = 0; step < n; ++step) {
      const int r = falling ? n - 1 - step : step;
      const int previous = falling ? r + 1 : r - 1;
      const std::size_t at = static_cast<std::size_t>(r);
      int end = start[at + 1];
      PlainSweepRow& row = plainRows_[static_cast<std::size_t>(step)];
      if (end > start[at] && column[static_cast<std::size_t>(end) - 1] == previous) {
        --end;
        row.before = value[static_cast<std::size_t>(end)];
      }
      row.firstColumn = r;
      if (end > start[at]) {
        row.first = value[static_cast<std::size_t>(start[at])];
        row.firstColumn = column[static_cast<std::size_t>(start[at])];
      }
      for (int e = start[at] + 1; e < end; ++e) {
        column_.push_back(column[static_cast<std::size_t>(e)]);
        value_.push_back(value[static_cast<std::size_t>(e)]);
      }
      row.more = std::max(end - start[at] - 1, 0);
      if (scale != nullptr) row.scale = (*scale)[at];
      const PlainSweepRun::Shape shape = end == start[at]       ? PlainSweepRun::kNoOther
                                         : end == start[at] + 1 ? PlainSweepRun::kOneOther
                                                                : PlainSweepRun::kMore;
      if (plainRuns_.empty() || plainRuns_.back().shape != shape) plainRuns_.push_back(PlainSweepRun{shape, 0});
      ++plainRuns_.back().rows;
    }
    return;
  }
  plainRows_.clear();
  plainRuns_.clear();
  // Places by level, each level's rows in the sweep's order.
  std::vector<int> first(static_cast<std::size_t>(levels_) + 1, 0);
  for (const int l : level) ++first[static_cast<std::size_t>(l) + 1];
  for (std::size_t l = 0; l < static_cast<std::size_t>(levels_); ++l) first[l + 1] += first[l];
  row_.resize(size);
  for (int step = 0; step < n; ++step) {
    const int r = falling ? n - 1 - step : step;
    row_[static_cast<std::size_t>(first[static_cast<std::size_t>(level[static_cast<std::size_t>(r)])]++)] = r;
  }
  start_.assign(size + 1, 0);
  column_.clear();
  value_.clear();
  scale_.clear();
  for (std::size_t place = 0; place < size; ++place) {
    const std::size_t r = static_cast<std::size_t>(row_[place]);
    for (int e = start[r]; e < start[r + 1]; ++e) {
      column_.push_back(column[static_cast<std::size_t>(e)]);
      value_.push_back(value[static_cast<std::size_t>(e)]);
    }
    start_[place + 1] = static_cast<int>(column_.size());
    if (scale != nullptr) scale_.push_back((*scale)[r]);
  }
}

void TriangularSweep::Run(double* y) const {
  const PlainSweepRow* rows = plainRows_.data();
  const PlainSweepRun* runs = plainRuns_.data();
  const std::size_t count = plainRuns_.size();
  if (!plain_) {
    ScheduledSweep(n_, row_.data(), start_.data(), column_.data(), value_.data(), scale_.empty() ? nullptr : scale_.data(), y);
  } else if (falling_) {
    if (scaled_)
      PlainSweep<true, true>(n_, runs, count, rows, column_.data(), value_.data(), y);
    else
      PlainSweep<true, false>(n_, runs, count, rows, column_.data(), value_.data(), y);
  } else if (scaled_) {
    PlainSweep<false, true>(n_, runs, count, rows, column_.data(), value_.data(), y);
  } else {
    PlainSweep<false, false>(n_, runs, count, rows, column_.data(), value_.data(), y);
  }
}

}  // namespace numlib
