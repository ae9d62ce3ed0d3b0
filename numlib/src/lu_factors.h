// The factors of a sparse LU factorisation copied into plain compressed
// columns: a solution is then two short triangular sweeps and two
// permutations, with no work space to allocate and no per-supernode set-up
// (what a circuit of thousands of nodes with a few entries a column spends
// most of a solution on).
#pragma once

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <Eigen/OrderingMethods>
#include <vector>

#include "numlib/src/triangular_sweep.h"

namespace numlib {

// Columns ordered by approximate minimum degree on the symmetric pattern: on
// a chain of sections it eliminates from several places at once, which leaves
// the sweeps several short chains of dependent rows instead of one long one.
using SparseLu = Eigen::SparseLU<Eigen::SparseMatrix<double>, Eigen::AMDOrdering<int>>;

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
  // of U by rows, with the reciprocals of U's diagonal as the rows' scales
  // (the backward sweep is a chain of dependent steps, and a multiplication
  // is a third of a division's latency): L's rows in rising, U's in falling
  // column order, the order in which a column-by-column sweep would
  // subtract their terms.
  TriangularSweep lower_, upper_;
};

}  // namespace numlib
