// Modified nodal analysis of a circuit given as branches between vertices
// (vertex 0 is the ground): unknowns are the voltages of vertices 1 .. n-1
// and the currents of the branches that need one (Thevenin branches and the
// branches whose current controls another). The sparse LU factorisation is
// kept and reused for as long as the assembled matrix stays the same.
#pragma once

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <cstdint>
#include <memory>
#include <vector>

#include "numlib/src/branch_equation.h"
#include "numlib/src/loop_matrix.h"

namespace numlib {

class MnaSystem {
 public:
  MnaSystem();
  ~MnaSystem();
  MnaSystem(const MnaSystem&) = delete;
  MnaSystem& operator=(const MnaSystem&) = delete;

  // Solves the circuit of `ends` (vertices 0 .. vertexCount - 1) with one
  // equation per branch; fills the branch voltages and currents. False when
  // the equations are inconsistent with the branches (a bad controlling
  // branch), the matrix is singular or the solution is not finite.
  bool Solve(const std::vector<BranchEnds>& ends, int vertexCount,
             const std::vector<BranchEquation>& equations, std::vector<double>& voltages,
             std::vector<double>& currents);

  // Number of numerical factorisations done so far (for tests of the re-use).
  int64_t Factorisations() const { return factorisations_; }

 private:
  struct Pattern;
  bool BuildPattern(const std::vector<BranchEnds>& ends, int vertexCount,
                    const std::vector<BranchEquation>& equations);
  bool PatternMatches(const std::vector<BranchEnds>& ends, int vertexCount,
                      const std::vector<BranchEquation>& equations) const;

  std::unique_ptr<Pattern> pattern_;
  Eigen::SparseMatrix<double> matrix_;
  Eigen::SparseLU<Eigen::SparseMatrix<double>> lu_;
  std::vector<double> factorisedValues_;  // matrix values of the kept factorisation
  std::vector<double> values_;            // working: the matrix values being assembled
  Eigen::VectorXd rhs_, x_;               // working: right-hand side and solution
  bool factorised_ = false;
  int64_t factorisations_ = 0;
};

}  // namespace numlib
