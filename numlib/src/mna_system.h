// Modified nodal analysis of a circuit given as branches between vertices
// (vertex 0 is the ground): unknowns are the voltages of vertices 1 .. n-1
// and the currents of the branches that need one (Thevenin branches and the
// branches whose current controls another). The sparse LU factorisations of
// the last few distinct matrices are kept and reused whenever the assembled
// matrix equals one of them (an integration that takes steps of a few
// lengths meets the same few matrices again and again).
#pragma once

#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "numlib/src/branch_equation.h"
#include "numlib/src/loop_matrix.h"
#include "numlib/src/lu_factors.h"

namespace numlib {

// What a failed solution leaves undetermined: the vertices whose voltage
// and the branches whose current no equation fixes (a loop of voltage
// sources, a vertex fed only by current sources).
struct Undetermined {
  std::vector<int> vertices;
  std::vector<int> branches;
  bool Empty() const { return vertices.empty() && branches.empty(); }
};

class MnaSystem {
 public:
  MnaSystem();
  ~MnaSystem();
  MnaSystem(const MnaSystem&) = delete;
  MnaSystem& operator=(const MnaSystem&) = delete;

  // Solves the circuit of `ends` (vertices 0 .. vertexCount - 1) with one
  // equation per branch; fills the branch voltages and currents. `ends`
  // holds the ends of the previous call unless ForgetPattern() was called in
  // between (they are read only when a pattern is built). False when
  // the equations are inconsistent with the branches (a bad controlling
  // branch), the matrix is singular or the solution is not finite.
  // `voltages` and `currents` hold one entry per branch.
  bool Solve(const std::vector<BranchEnds>& ends, int vertexCount,
             const std::vector<BranchEquation>& equations, std::span<double> voltages,
             std::span<double> currents);

  // For the next Solve alone: its equations differ from those of the last
  // Solve at most in these branches (which must stay valid until then).
  void SameAsLastExcept(std::span<const int> branches);

  // For the next Solve alone: the source of every other branch than these
  // (in rising order, valid until then) is zero, so that the right-hand side
  // is gathered from these alone. A list named by the same non-zero `list`
  // as before holds the same branches, so that what was prepared for it
  // serves again.
  void SourcesOnlyIn(std::span<const int> branches, uint64_t list = 0);

  // New branch ends: the next solution builds its pattern anew.
  void ForgetPattern();

  // After Solve failed on a singular matrix or on a vertex that only the
  // conductance to ground holds (fed by current sources alone): what the
  // equations leave undetermined (empty when not known, e.g. for a system
  // too large to analyse).
  const Undetermined& LastUndetermined() const { return undetermined_; }

  // Number of numerical factorisations and of solutions done so far (for
  // tests and benchmarks of the re-use).
  int64_t Factorisations() const { return factorisations_; }
  int64_t Solutions() const { return solutions_; }
  void ResetCounts() { factorisations_ = solutions_ = 0; }

  // Most factorisations kept at once.
  static constexpr std::size_t kKeptFactorisations = 16;

  // Where a branch's source enters the permuted right-hand side.
  struct RhsPlaces {
    int minus, plus;
  };
  // One term of the right-hand side: a branch's source times sign (1 or
  // -1) added at a place.
  struct SourceTerm {
    int branch, place;
    double sign;
  };

 private:
  struct Pattern;
  bool BuildPattern(const std::vector<BranchEnds>& ends, int vertexCount,
                    const std::vector<BranchEquation>& equations);
  // How the equations compare with the kept pattern and with the inputs
  // (each branch's value and coupling, bit by bit) of the last solution's
  // matrix: the matrix depends on those alone once the pattern (ends, forms,
  // controlling branches) is the same.
  enum class Match { kNone, kSamePattern, kSameMatrix };
  Match Compare(const std::vector<BranchEnds>& ends, int vertexCount,
                const std::vector<BranchEquation>& equations) const;

  // Where a branch finds its values in the permuted solution of a kept
  // factorisation: the voltages of its ends (the ground's at the zero kept
  // past the unknowns), its own current and its controlling branch's (-1:
  // none).
  struct Place {
    int from, to, current, control;
  };
  // The same by kind of branch: one whose current is formed from its
  // equation alone, one with a current of its own, one whose current also
  // takes a controlling branch's.
  struct FormedPlace {
    int from, to;
  };
  // Branches first .. first + count - 1, whose current is formed from their
  // equations alone, at formed[start] on.
  struct FormedRun {
    int first, count, start;
  };
  struct OwnPlace {
    int branch, from, to, current;
  };
  struct ControlledPlace {
    int branch, from, to, control;
  };
  struct Kept {
    std::vector<double> values;  // matrix values of the factorisation
    LuFactors factors;           // its factors, as the solutions use them
    std::vector<FormedPlace> formed;  // each branch in one of the three, rising
    std::vector<FormedRun> formedRuns;
    std::vector<OwnPlace> own;
    std::vector<ControlledPlace> controlled;
    std::vector<RhsPlaces> rhsPlaces;  // per branch
    // The terms of the branches of the source list named sourceList (0:
    // none), branch by branch: those at places of the unknowns, and for a
    // branch with none one at a spare place (its source still bounds its
    // current).
    std::vector<SourceTerm> sourceTerms;
    uint64_t sourceList = 0;
    // Per place of the permuted solution, the largest magnitude of a usual
    // answer there (kFloatingVoltage for a voltage, the largest finite
    // number for a current).
    std::vector<double> bounds;
  };
  void FindPlaces(Kept& k) const;
  // The source terms of the named source list for factorisation k.
  void PrepareSourceTerms(Kept& k, std::size_t unknowns) const;
  // The factorisation of the matrix with values_: a kept one, or a new one
  // that replaces the least recently used. Null when the matrix is singular.
  Kept* Factorisation();

  void FindUndetermined();

  Undetermined undetermined_;
  std::unique_ptr<Pattern> pattern_;
  Eigen::SparseMatrix<double> matrix_;
  std::vector<std::unique_ptr<Kept>> kept_;  // most recently used first
  // The one factoriser of the pattern: its ordering depends on the pattern
  // alone, so it is analysed once and serves every kept factorisation, whose
  // factors are copied out of it; its work space (sized for heavy fill) is
  // then held once, not once for each kept factorisation.
  SparseLu lu_;
  bool analysed_ = false;
  // The factorisation of the last solution (one of kept_, null when none is
  // known) and the branch values and couplings its matrix was built from.
  Kept* last_ = nullptr;
  std::vector<double> lastInputs_;
  double largestValue_ = 0.0;  // the largest magnitude of a branch value among those inputs
  // Whether the last Solve's equations match the pattern and lastInputs_
  // (it reached its answer), and the hint for the next one.
  bool lastMatches_ = false;
  bool hintValid_ = false;
  std::span<const int> hint_;
  bool sourcesHinted_ = false;
  std::span<const int> sourceBranches_;
  uint64_t sourceList_ = 0;
  std::vector<double> values_;               // working: the matrix values being assembled
  // working: the right-hand side gathered into the permuted system, solved
  // there in place, then the ground's 0
  std::vector<double> permuted_;
  int64_t factorisations_ = 0;
  int64_t solutions_ = 0;
};

}  // namespace numlib
