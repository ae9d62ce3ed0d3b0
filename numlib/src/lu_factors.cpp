#include "numlib/src/lu_factors.h"

#include <cstddef>
#include <type_traits>

namespace numlib {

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
  lStart_.assign(1, 0);
  uStart_.assign(1, 0);
  lRow_.clear();
  lValue_.clear();
  uRow_.clear();
  uValue_.clear();
  inverseDiagonal_.assign(n, 0.0);
  for (int col = 0; col < n_; ++col) {
    for (LIterator it(mapL, col); it; ++it) {
      const int row = static_cast<int>(it.index());
      const double v = it.value();
      if (row == col) {
        inverseDiagonal_[static_cast<std::size_t>(col)] = 1.0 / v;
      } else if (v != 0.0) {
        (row > col ? lRow_ : uRow_).push_back(row);
        (row > col ? lValue_ : uValue_).push_back(v);
      }
    }
    for (UIterator it(mapU, col); it; ++it) {
      if (it.value() == 0.0) continue;
      uRow_.push_back(static_cast<int>(it.index()));
      uValue_.push_back(it.value());
    }
    lStart_.push_back(static_cast<int>(lRow_.size()));
    uStart_.push_back(static_cast<int>(uRow_.size()));
  }
}

void LuFactors::Solve(const Eigen::VectorXd& b, Eigen::VectorXd& x, Eigen::VectorXd& work) const {
  const std::size_t n = static_cast<std::size_t>(n_);
  work.resize(n_);
  x.resize(n_);
  double* y = work.data();
  for (std::size_t k = 0; k < n; ++k) y[rowPerm_[k]] = b[static_cast<Eigen::Index>(k)];
  for (std::size_t c = 0; c < n; ++c) {
    const double yc = y[c];
    if (yc == 0.0) continue;
    for (int e = lStart_[c]; e < lStart_[c + 1]; ++e) y[lRow_[static_cast<std::size_t>(e)]] -= lValue_[static_cast<std::size_t>(e)] * yc;
  }
  for (std::size_t c = n; c-- > 0;) {
    const double yc = y[c] * inverseDiagonal_[c];
    y[c] = yc;
    if (yc == 0.0) continue;
    for (int e = uStart_[c]; e < uStart_[c + 1]; ++e) y[uRow_[static_cast<std::size_t>(e)]] -= uValue_[static_cast<std::size_t>(e)] * yc;
  }
  for (std::size_t k = 0; k < n; ++k) x[static_cast<Eigen::Index>(k)] = y[colPerm_[k]];
}

}  // namespace numlib
