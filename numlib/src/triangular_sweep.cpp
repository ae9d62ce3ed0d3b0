#include "numlib/src/triangular_sweep.h"

#include <algorithm>
#include <cstddef>

namespace numlib {
namespace {

// Rows in plain order: a term skipped where its unknown is zero as a column
// sweep skips a zero column. The term of the unknown found just before, when
// it is the row's last, is taken from the register that holds it.
template <bool kFalling>
void PlainSweep(int n, const int* start, const int* column, const double* value, const double* scale, double* y) {
  double last = 0.0;
  for (int step = 0; step < n; ++step) {
    const int r = kFalling ? n - 1 - step : step;
    const int previous = kFalling ? r + 1 : r - 1;
    double sum = y[r];
    int end = start[r + 1];
    const bool adjacent = end > start[r] && column[end - 1] == previous;
    if (adjacent) --end;
    for (int e = start[r]; e < end; ++e) {
      const double x = y[column[e]];
      if (x != 0.0) sum -= value[e] * x;
    }
    if (adjacent && last != 0.0) sum -= value[end] * last;
    if (scale != nullptr) sum *= scale[r];
    y[r] = sum;
    last = sum;
  }
}

// Rows in the order of the schedule, the same terms in the same order.
void ScheduledSweep(int n, const int* row, const int* start, const int* column, const double* value,
                    const double* scale, double* y) {
  for (int place = 0; place < n; ++place) {
    const int r = row[place];
    double sum = y[r];
    for (int e = start[place]; e < start[place + 1]; ++e) {
      const double x = y[column[e]];
      if (x != 0.0) sum -= value[e] * x;
    }
    if (scale != nullptr) sum *= scale[place];
    y[r] = sum;
  }
}

}  // namespace

void TriangularSweep::From(int n, bool falling, const std::vector<int>& start, const std::vector<int>& column,
                           const std::vector<double>& value, const std::vector<double>* scale) {
  n_ = n;
  falling_ = falling;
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
  // than they lose by reading the row before from memory.
  plain_ = 2 * n < 3 * levels_;
  if (plain_) {
    row_.clear();
    start_ = start;
    column_ = column;
    value_ = value;
    scale_ = scale != nullptr ? *scale : std::vector<double>{};
    return;
  }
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
  const double* scale = scale_.empty() ? nullptr : scale_.data();
  if (!plain_) {
    ScheduledSweep(n_, row_.data(), start_.data(), column_.data(), value_.data(), scale, y);
  } else if (falling_) {
    PlainSweep<true>(n_, start_.data(), column_.data(), value_.data(), scale, y);
  } else {
    PlainSweep<false>(n_, start_.data(), column_.data(), value_.data(), scale, y);
  }
}

}  // namespace numlib
