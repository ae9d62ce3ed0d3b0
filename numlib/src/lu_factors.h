// The factors of a sparse LU factorisation copied into plain compressed
// columns: a solution is then two short triangular sweeps and two
// permutations, with no work space to allocate and no per-supernode set-up
// (what a circuit of thousands of nodes with a few entries a column spends
// most of a solution on).
#pragma once

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <vector>

namespace numlib {

using SparseLu = Eigen::SparseLU<Eigen::SparseMatrix<double>>;

class LuFactors {
 public:
  // Copies the factors of a successful factorisation.
  void From(const SparseLu& lu);
  // x := A⁻¹·b for the matrix A that was factorised; `work` is resized as
  // needed. b and x must be distinct.
  void Solve(const Eigen::VectorXd& b, Eigen::VectorXd& x, Eigen::VectorXd& work) const;
  // The same on arrays of Size() entries each; b and x must be distinct.
  void Solve(const double* b, double* x, double* work) const;
  // The two sweeps alone, on the permuted system in place: y holds b[k] at
  // RowPermutation()[k] and receives x[k] at ColumnPermutation()[k] (a
  // caller that gathers b and scatters x itself saves two passes).
  void SolvePermuted(double* y) const;
  const std::vector<int>& RowPermutation() const { return rowPerm_; }
  const std::vector<int>& ColumnPermutation() const { return colPerm_; }
  int Size() const { return n_; }

 private:
  int n_ = 0;
  std::vector<int> rowPerm_;   // b[k] goes to row rowPerm_[k] of the permuted system
  std::vector<int> colPerm_;   // x[k] is the permuted unknown colPerm_[k]
  // The strictly lower part of L (unit diagonal) and the strictly upper part
  // of U by rows: L's rows in rising, U's in falling column order, the order
  // in which a column-by-column sweep would subtract their terms, so that the
  // sums round as theirs. A row's last entry is often the unknown just found,
  // which the sweeps then take from a register instead of memory.
  std::vector<int> lStart_;
  std::vector<int> lColumn_;
  std::vector<double> lValue_;
  std::vector<int> uStart_;
  std::vector<int> uColumn_;
  std::vector<double> uValue_;
  // The reciprocals of U's diagonal: the backward sweep is a chain of
  // dependent steps, and a multiplication is a third of a division's latency.
  std::vector<double> inverseDiagonal_;
};

}  // namespace numlib
