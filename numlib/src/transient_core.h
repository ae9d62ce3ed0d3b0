// The solution of one point of the transient, Newton iteration by iteration,
// on the arrays that carry it: the iterate (vj, ij) and the junction
// voltages of the latest linearisation (jv). The devices form their
// equations from the start point they are handed (DeviceSet) and the
// integration coefficients of the request. Holds no value that a later
// point needs beyond those arrays, except caches (junction data, which
// branches store energy, factorisations).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "numlib/src/device_set.h"
#include "numlib/src/loop_matrix.h"
#include "numlib/src/mna_system.h"

namespace numlib {

struct IterateArrays {
  std::span<double> vj;  // branch voltages of the latest solution
  std::span<double> ij;  // branch currents of the latest solution
  std::span<double> jv;  // junction voltage of the latest linearisation (junction branches)
};

enum class Outcome { kConverged, kNotConverged, kFailed, kStopped };

// Absolute tolerances of the convergence test.
inline constexpr double kVoltageTolerance = 1e-6;  // volts
inline constexpr double kCurrentTolerance = 1e-12; // amperes
// Most iterations of the time-zero solution.
inline constexpr int kMaxInnerIterations = 100;

// Relative tolerance from the block's VPci: taken when in (0, 0.1], else 1e-3.
double RelativeTolerance(double vpci);

// True when a step ending at timeEnd of length h begins at time 0.
bool StartsAtTimeZero(double timeEnd, double h);

// How a branch stores energy, found by asking its equation at two values of
// c0: a storage branch's conductance (Norton) or resistance (Thevenin) grows
// with c0 by `slope` (its capacitance or inductance).
struct Storage {
  double slope = 0.0;  // 0: the branch stores nothing
  double inverseSlope = 0.0;  // 1 / slope (0 when it stores nothing)
  BranchForm form = BranchForm::kNorton;
  bool Stores() const { return slope > 0.0; }
};

// A branch that stores energy, as the error estimate reads it.
struct StoredBranch {
  int branch = 0;
  // Where its derivative (a capacitor's current, an inductor's voltage) is
  // in a point of branch voltages followed by branch currents.
  int derivative = 0;
  bool norton = true;  // a capacitor's form (else an inductor's)
  double slope = 0.0;
  double inverseSlope = 0.0;
};

class TransientCore {
 public:
  void SetTopology(std::vector<BranchEnds> ends, int vertexCount);
  const std::vector<BranchEnds>& Ends() const { return ends_; }
  int VertexCount() const { return vertexCount_; }
  int BranchCount() const { return static_cast<int>(ends_.size()); }

  // Asks every device for its junction data, and every equation at two
  // values of c0 for what it stores.
  bool Describe(DeviceSet& devices);
  bool Described() const { return described_; }
  // Whether branch k's device wants the accept operation (true unless a
  // description said otherwise).
  bool NeedsAccept(int k) const {
    return !described_ || k < 0 || static_cast<std::size_t>(k) >= needsAccept_.size() ||
           needsAccept_[static_cast<std::size_t>(k)];
  }
  // The branches whose device wants the accept operation, in branch order
  // (every branch while no description is known).
  const std::vector<int>& AcceptBranches() const { return described_ ? acceptBranches_ : allBranches_; }
  // The branches that store energy with what they store, in branch order.
  const std::vector<StoredBranch>& StoredBranches() const { return storedBranches_; }
  void ForgetDescription() {
    described_ = false;
    visitsKnown_ = false;
    formedSolved_ = false;
  }

  // The iterate := the point (v, i), junction voltages from it.
  void StartIterate(IterateArrays& a, std::span<const double> v, std::span<const double> i) const;
  // The junction voltages alone, for an iterate that holds the point already.
  void StartJunctions(IterateArrays& a, std::span<const double> v, std::span<const double> i) const;

  // One Newton iteration: limited junction voltages, the devices' equations,
  // one solution, the convergence test against the previous iterate.
  Outcome Iterate(DeviceSet& devices, IterateArrays& a, const EquationRequest& request, double reltol);

  // Iterates until convergence, at most maxIterations times, testing the stop
  // request before each iteration.
  Outcome IterateToConvergence(DeviceSet& devices, IterateArrays& a, const EquationRequest& request,
                               double reltol, const volatile uint8_t* stop, int maxIterations);

  // The point the time-zero equations (`request`) give without a solution:
  // each branch fixed by its own equation alone (a capacitor at its initial
  // voltage, a voltage source at its value, an inductor or a current source
  // at its current) takes that value, every other quantity 0. For a run
  // whose time-zero equations have no solution (capacitors in parallel
  // charged to different voltages); false on a device error.
  bool InitialConditions(DeviceSet& devices, const EquationRequest& request, std::span<double> v,
                         std::span<double> i);

  // What the last failed solution left undetermined.
  const Undetermined& LastUndetermined() const { return mna_.LastUndetermined(); }
  int64_t Factorisations() const { return mna_.Factorisations(); }
  int64_t Solutions() const { return mna_.Solutions(); }
  void ResetCounts() { mna_.ResetCounts(); }

 private:
  bool FindStorage(DeviceSet& devices);
  // Branch k's equation into q (equations_[k]): formed here when its
  // description allows, else asked of its device; false on a device error
  // or an answer that is not finite.
  bool Equation(DeviceSet& devices, std::size_t k, const EquationRequest& request, BranchEquation& q);
  void FindVisits();

  std::vector<BranchEnds> ends_;
  int vertexCount_ = 0;
  std::vector<JunctionData> junctions_;
  std::vector<int> junctionBranches_;  // the branches with a junction, in branch order
  std::vector<bool> needsAccept_;
  std::vector<int> acceptBranches_, allBranches_;
  std::vector<StoredBranch> storedBranches_;
  std::vector<FixedEquation> fixed_;       // per branch, from its description
  std::vector<BranchEquation> constants_;  // the kept answers of the constant branches
  std::vector<uint8_t> constantKnown_;     // whether constants_[k] holds one
  std::vector<uint8_t> constantInPlace_;   // whether equations_[k] holds constants_[k]
  bool described_ = false;
  // Set by a pass over every branch past time zero, cleared by any other
  // pass: the branches whose equation is formed from the start point, and
  // the others except the constant ones whose kept answer is in place (all
  // an iteration then needs to visit).
  bool visitsKnown_ = false;
  // The formed branches: capacitors and inductors with their values.
  struct Formed {
    int branch;
    double value;
  };
  std::vector<Formed> formedCapacitors_, formedInductors_;
  double largestCapacitance_ = 0.0, largestInductance_ = 0.0;  // of those (0: none)
  std::vector<int> visitedBranches_;
  // With those: the branches whose source may not be zero (all but the
  // constant ones in place whose kept source is zero), in branch order.
  std::vector<int> sourceBranches_;
  uint64_t sourceList_ = 0;  // names the list for the solver; a new one with every list
  // The last solution's equations came from such a visit (every other branch
  // as then), its capacitors and inductors formed at formedC0_.
  bool formedSolved_ = false;
  double formedC0_ = 0.0;
  std::vector<BranchEquation> equations_;
  std::vector<double> voltages_, currents_;
  MnaSystem mna_;
};

}  // namespace numlib
