#include "numlib/src/lu_factors.h"

#include <cstddef>
#include <type_traits>

namespace numlib {

namespace {

// Entries given column by column (start, row, value) as lists by row: each
// row's entries in the order of the columns, or in the reverse order.
void ByRows(int n, const std::vector<int>& start, const std::vector<int>& row, const std::vector<double>& value,
            bool falling, std::vector<int>& rowStart, std::vector<int>& column, std::vector<double>& rowValue) {
  const std::size_t size = static_cast<std::size_t>(n);
  rowStart.assign(size + 1, 0);
  for (const int r : row) ++rowStart[static_cast<std::size_t>(r) + 1];
  for (std::size_t r = 0; r < size; ++r) rowStart[r + 1] += rowStart[r];
  std::vector<int> next(rowStart.begin(), rowStart.end() - 1);
  column.resize(row.size());
  rowValue.resize(row.size());
  for (int step = 0; step < n; ++step) {
    const int c = falling ? n - 1 - step : step;
    for (int e = start[static_cast<std::size_t>(c)]; e < start[static_cast<std::size_t>(c) + 1]; ++e) {
      const std::size_t at = static_cast<std::size_t>(next[static_cast<std::size_t>(row[static_cast<std::size_t>(e)])]++);
      column[at] = c;
      rowValue[at] = value[static_cast<std::size_t>(e)];
    }
  }
}

}  // namespace

// L is kept in supernodes: each column's entries run over its supernode's
// rows, the first of them the supernode's own columns, whose dense block
// also holds U's diagonal and its upper part inside the supernode; the rest
// of U is a plain compressed matrix. The row numbers are those of the
// permuted system already.
void LuFactors::From(const SparseLu& lu) {
  const auto lower = lu.matrixL();
  const auto upper = lu.matrixU();
  const auto& mapL = lower.m_mapL;
  const auto& mapU = upper.m_mapU;
  using LIterator = typename std::decay_t<decltype(mapL)>::InnerIterator;
  using UIterator = typename std::decay_t<decltype(mapU)>::InnerIterator;
  n_ = static_cast<int>(lu.rows());
  const std::size_t n = static_cast<std::size_t>(n_);
  rowPerm_.assign(lu.rowsPermutation().indices().data(), lu.rowsPermutation().indices().data() + n);
  colPerm_.assign(lu.colsPermutation().indices().data(), lu.colsPermutation().indices().data() + n);
  std::vector<int> lStart(1, 0), uStart(1, 0), lRow, uRow;
  std::vector<double> lValue, uValue;
  std::vector<double> inverseDiagonal(n, 0.0);
  for (int col = 0; col < n_; ++col) {
    for (LIterator it(mapL, col); it; ++it) {
      const int row = static_cast<int>(it.index());
      const double v = it.value();
      if (row == col) {
        inverseDiagonal[static_cast<std::size_t>(col)] = 1.0 / v;
      } else if (v != 0.0) {
        (row > col ? lRow : uRow).push_back(row);
        (row > col ? lValue : uValue).push_back(v);
      }
    }
    for (UIterator it(mapU, col); it; ++it) {
      if (it.value() == 0.0) continue;
      uRow.push_back(static_cast<int>(it.index()));
      uValue.push_back(it.value());
    }
    lStart.push_back(static_cast<int>(lRow.size()));
    uStart.push_back(static_cast<int>(uRow.size()));
  }
  std::vector<int> rowStart, column;
  std::vector<double> rowValue;
  ByRows(n_, lStart, lRow, lValue, false, rowStart, column, rowValue);
  lower_.From(n_, false, rowStart, column, rowValue, nullptr);
  ByRows(n_, uStart, uRow, uValue, true, rowStart, column, rowValue);
  upper_.From(n_, true, rowStart, column, rowValue, &inverseDiagonal);
}

void LuFactors::Solve(const Eigen::VectorXd& b, Eigen::VectorXd& x, Eigen::VectorXd& work) const {
  work.resize(n_);
  x.resize(n_);
  Solve(b.data(), x.data(), work.data());
}

void LuFactors::Solve(const double* b, double* x, double* y) const {
  const std::size_t n = static_cast<std::size_t>(n_);
  for (std::size_t k = 0; k < n; ++k) y[rowPerm_[k]] = b[k];
  SolvePermuted(y);
  for (std::size_t k = 0; k < n; ++k) x[k] = y[colPerm_[k]];
}

void LuFactors::SolvePermuted(double* y) const {
  lower_.Run(y);
  upper_.Run(y);
}

}  // namespace numlib
