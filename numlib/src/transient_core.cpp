#include "numlib/src/transient_core.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "plat/thread.h"

namespace numlib {
namespace {

bool WithinTolerance(double now, double before, double reltol, double abstol) {
  return std::fabs(now - before) <= reltol * std::max(std::fabs(now), std::fabs(before)) + abstol;
}

// Relative distance from time zero below which a step counts as the first.
constexpr double kTimeZeroSlack = 1e-9;
// Largest relative tolerance taken from the block.
constexpr double kMaxRelativeTolerance = 0.1;
constexpr double kDefaultRelativeTolerance = 1e-3;
// Relative agreement of the two answers of a storage branch with c0's ratio.
constexpr double kStorageSlack = 1e-6;

}  // namespace

double RelativeTolerance(double vpci) {
  return vpci > 0.0 && vpci <= kMaxRelativeTolerance ? vpci : kDefaultRelativeTolerance;
}

bool StartsAtTimeZero(double timeEnd, double h) {
  return std::fabs(timeEnd - h) <= kTimeZeroSlack * std::fabs(h);
}

void TransientCore::SetTopology(std::vector<BranchEnds> ends, int vertexCount) {
  const bool sameEnds = ends.size() == ends_.size() &&
                        std::equal(ends.begin(), ends.end(), ends_.begin(), [](const BranchEnds& a, const BranchEnds& b) {
                          return a.from == b.from && a.to == b.to;
                        });
  // The same circuit again keeps its pattern and factorisations.
  if (!sameEnds) mna_.ForgetPattern();
  ends_ = std::move(ends);
  vertexCount_ = vertexCount;
  junctions_.assign(ends_.size(), JunctionData{});
  junctionBranches_.clear();
  needsAccept_.assign(ends_.size(), true);
  allBranches_.resize(ends_.size());
  for (std::size_t k = 0; k < ends_.size(); ++k) allBranches_[k] = static_cast<int>(k);
  storedBranches_.clear();
  fixed_.assign(ends_.size(), FixedEquation{});
  constants_.assign(ends_.size(), BranchEquation{});
  constantKnown_.assign(ends_.size(), 0);
  constantInPlace_.assign(ends_.size(), 0);
  equations_.assign(ends_.size(), BranchEquation{});
  described_ = false;
  visitsKnown_ = false;
  formedSolved_ = false;
}

bool TransientCore::Describe(DeviceSet& devices) {
  described_ = false;
  visitsKnown_ = false;
  formedSolved_ = false;
  for (std::size_t k = 0; k < ends_.size(); ++k) {
    DeviceDescription d;
    if (!devices.Describe(static_cast<int>(k), d)) return false;
    const JunctionData& j = d.junction;
    needsAccept_[k] = d.needsAccept;
    if (!std::isfinite(j.nVt) || !std::isfinite(j.is) || !std::isfinite(j.rs) || !std::isfinite(j.bv)) return false;
    junctions_[k] = j;
    // A junction's equation depends on its limited voltage: always asked.
    fixed_[k] = j.IsJunction() ? FixedEquation{} : d.fixed;
    constantKnown_[k] = 0;
    constantInPlace_[k] = 0;
  }
  junctionBranches_.clear();
  for (std::size_t k = 0; k < ends_.size(); ++k)
    if (junctions_[k].IsJunction()) junctionBranches_.push_back(static_cast<int>(k));
  if (!FindStorage(devices)) return false;
  acceptBranches_.clear();
  for (std::size_t k = 0; k < ends_.size(); ++k)
    if (needsAccept_[k]) acceptBranches_.push_back(static_cast<int>(k));
  described_ = true;
  return true;
}

// A capacitor answers G = c0·C, an inductor R = c0·L, a resistor the same
// value whatever c0 is. The slope of the answer in c0 is what the branch
// stores; the error estimate of a step needs it to turn the change of the
// branch's derivative into an error of its state. The two answers also
// check what a device said of its equation: one that answers otherwise is
// asked at every load after all.
bool TransientCore::FindStorage(DeviceSet& devices) {
  storedBranches_.clear();
  for (std::size_t k = 0; k < ends_.size(); ++k) {
    BranchEquation one, two;
    EquationRequest r;
    r.time = 0.0;
    r.coefficients = {1.0, -1.0, 0.0, 1.0};
    if (!devices.Equation(static_cast<int>(k), r, one)) return false;
    r.coefficients = {2.0, -2.0, 0.0, 0.5};
    if (!devices.Equation(static_cast<int>(k), r, two)) return false;
    Storage s;
    const double slope = two.value - one.value;
    if (one.form == two.form && std::isfinite(slope) && slope > 0.0 && !one.nonlinear &&
        std::fabs(two.value - 2.0 * one.value) <= kStorageSlack * std::fabs(two.value)) {
      s.slope = slope;
      s.inverseSlope = 1.0 / slope;
      s.form = one.form;
    }
    if (s.Stores())
      storedBranches_.push_back(
          StoredBranch{static_cast<int>(k), static_cast<int>(s.form == BranchForm::kNorton ? k + ends_.size() : k),
                       s.form == BranchForm::kNorton, s.slope, s.inverseSlope});
    FixedEquation& f = fixed_[k];
    if (f.FromStartPoint()) {
      const BranchForm form = f.kind == FixedKind::kCapacitor ? BranchForm::kNorton : BranchForm::kThevenin;
      if (!s.Stores() || s.form != form || std::fabs(s.slope - f.value) > kStorageSlack * f.value) f = FixedEquation{};
    } else if (f.kind == FixedKind::kConstant) {
      const bool same = one.form == two.form && one.value == two.value && one.source == two.source &&
                        one.coupling == two.coupling && one.controlBranch == two.controlBranch &&
                        !one.nonlinear && !two.nonlinear;
      if (!same) f = FixedEquation{};
    }
  }
  return true;
}

// Kept answers are finite and linear (checked when asked); a kept answer
// already in the equation array is left there.
bool TransientCore::Equation(DeviceSet& devices, std::size_t k, const EquationRequest& r, BranchEquation& q) {
  const FixedEquation& f = fixed_[k];
  if (!r.timeZero) {
    if (f.FromStartPoint() && r.startV.size() == ends_.size() && r.startI.size() == ends_.size()) {
      StorageEquation(f, r.coefficients, r.startV[k], r.startI[k], q);
      return std::isfinite(q.value) && std::isfinite(q.source);
    }
    if (constantKnown_[k] != 0) {
      if (constantInPlace_[k] == 0) q = constants_[k];
      constantInPlace_[k] = 1;
      return true;
    }
  }
  constantInPlace_[k] = 0;
  q = BranchEquation{};
  if (!devices.Equation(static_cast<int>(k), r, q)) return false;
  if (!std::isfinite(q.value) || !std::isfinite(q.source) || !std::isfinite(q.coupling)) return false;
  if (!r.timeZero && f.kind == FixedKind::kConstant && !q.nonlinear) {
    constants_[k] = q;
    constantKnown_[k] = 1;
    constantInPlace_[k] = 1;
  }
  return true;
}

void TransientCore::StartIterate(IterateArrays& a, std::span<const double> v, std::span<const double> i) const {
  const std::size_t nb = ends_.size();
  std::copy(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(nb), a.vj.begin());
  std::copy(i.begin(), i.begin() + static_cast<std::ptrdiff_t>(nb), a.ij.begin());
  StartJunctions(a, v, i);
}

void TransientCore::StartJunctions(IterateArrays& a, std::span<const double> v, std::span<const double> i) const {
  for (const int branch : junctionBranches_) {
    const std::size_t k = static_cast<std::size_t>(branch);
    a.jv[k] = v[k] - junctions_[k].rs * i[k];
  }
}

Outcome TransientCore::Iterate(DeviceSet& devices, IterateArrays& a, const EquationRequest& base, double reltol) {
  const std::size_t nb = ends_.size();
  EquationRequest request = base;
  if (request.timeZero) request.time = 0.0;
  bool anyLimited = false;
  bool allLinear = true;
  auto load = [&](std::size_t k) {
    const JunctionData& j = junctions_[k];
    request.limited = false;
    request.junctionVoltage = 0.0;
    if (j.IsJunction()) {
      const LimitedVoltage lim = LimitJunctionVoltage(a.vj[k] - j.rs * a.ij[k], a.jv[k], j);
      a.jv[k] = lim.value;
      request.junctionVoltage = lim.value;
      request.limited = lim.limited;
      anyLimited = anyLimited || lim.limited;
    }
    BranchEquation& q = equations_[k];
    if (!Equation(devices, k, request, q)) return false;
    allLinear = allLinear && !q.nonlinear;
    return true;
  };
  // Past time zero, with the start point at hand, the capacitors and
  // inductors the library forms itself are formed in one pass, and of the
  // rest only the branches that may still need asking are visited: the kept
  // answers of the constant ones stay in place from one iteration to the next.
  const bool fromStart = described_ && !request.timeZero && request.startV.size() == nb && request.startI.size() == nb;
  if (fromStart && visitsKnown_) {
    // The pass over every branch wrote the formed branches' whole
    // equations; of those only the value and the source change. The values
    // of a kind are all finite when its largest is (c0 times the largest
    // capacitance or inductance: the products grow with the factor); a
    // source that is not finite marks the pass as bad (the tests are
    // independent of each other, so no chain runs through the loop).
    const IntegrationCoefficients& c = request.coefficients;
    bool bad = (!formedCapacitors_.empty() && !std::isfinite(c.c0 * largestCapacitance_)) ||
               (!formedInductors_.empty() && !std::isfinite(c.c0 * largestInductance_));
    const double* v = request.startV.data();
    const double* i = request.startI.data();
    BranchEquation* equations = equations_.data();
    // The sources are summed on the way: a sum that is finite has finite
    // terms, and only one that is not (a term that is not, or an overflow of
    // the sum) needs them tested one by one.
    // After a solution from such a pass at the same c0 the values in place
    // are those of this c0: only the sources are formed.
    const bool valuesInPlace =
        formedSolved_ && std::bit_cast<uint64_t>(formedC0_) == std::bit_cast<uint64_t>(c.c0);
    double sum = 0.0;
    // A capacitor's state is its voltage and its derivative its current; an
    // inductor's the other way round.
    auto form = [&](const std::vector<Formed>& kind, auto capacitor, auto sourcesOnly) {
      for (const Formed& f : kind) {
        const std::size_t k = static_cast<std::size_t>(f.branch);
        const double state = decltype(capacitor)::value ? v[k] : i[k];
        const double derivative = decltype(capacitor)::value ? i[k] : v[k];
        BranchEquation& q = equations[k];
        if constexpr (decltype(sourcesOnly)::value) {
          sum += CompanionSource(c, f.value, state, derivative, q);
        } else {
          CompanionValue(c, f.value, state, derivative, q);
          sum += q.source;
        }
      }
    };
    if (valuesInPlace) {
      form(formedCapacitors_, std::true_type{}, std::true_type{});
      form(formedInductors_, std::false_type{}, std::true_type{});
    } else {
      form(formedCapacitors_, std::true_type{}, std::false_type{});
      form(formedInductors_, std::false_type{}, std::false_type{});
    }
    if (!std::isfinite(sum)) {
      for (const std::vector<Formed>* kind : {&formedCapacitors_, &formedInductors_})
        for (const Formed& f : *kind)
          bad |= !(std::fabs(equations[static_cast<std::size_t>(f.branch)].source) <= std::numeric_limits<double>::max());
    }
    if (bad) {
      formedSolved_ = false;
      return Outcome::kFailed;
    }
    for (const int branch : visitedBranches_) {
      if (load(static_cast<std::size_t>(branch))) continue;
      formedSolved_ = false;
      return Outcome::kFailed;
    }
    // After a solution from such a pass at the same c0, only the visited
    // branches may have other equations.
    if (valuesInPlace) mna_.SameAsLastExcept(visitedBranches_);
    mna_.SourcesOnlyIn(sourceBranches_, sourceList_);
    formedSolved_ = true;
    formedC0_ = request.coefficients.c0;
  } else {
    formedSolved_ = false;
    for (std::size_t k = 0; k < nb; ++k)
      if (!load(k)) return Outcome::kFailed;
    visitsKnown_ = false;
    if (fromStart) FindVisits();
  }

  // A linear circuit converges on its first solution: no test needed, and
  // the solution goes straight into the iterate.
  if (allLinear) {
    if (!mna_.Solve(ends_, vertexCount_, equations_, a.vj.first(nb), a.ij.first(nb))) {
      formedSolved_ = false;
      return Outcome::kFailed;
    }
    return anyLimited ? Outcome::kNotConverged : Outcome::kConverged;
  }
  voltages_.resize(nb);
  currents_.resize(nb);
  if (!mna_.Solve(ends_, vertexCount_, equations_, voltages_, currents_)) {
    formedSolved_ = false;
    return Outcome::kFailed;
  }
  bool converged = true;
  for (std::size_t k = 0; k < nb && converged; ++k) {
    converged = WithinTolerance(voltages_[k], a.vj[k], reltol, kVoltageTolerance) &&
                WithinTolerance(currents_[k], a.ij[k], reltol, kCurrentTolerance);
  }
  std::copy(voltages_.begin(), voltages_.end(), a.vj.begin());
  std::copy(currents_.begin(), currents_.end(), a.ij.begin());
  if (anyLimited) return Outcome::kNotConverged;
  return converged ? Outcome::kConverged : Outcome::kNotConverged;
}

// After a pass over every branch: the branches formed from the start point,
// those still to visit (all but the constant ones whose kept answer is in
// place) and those with a source.
void TransientCore::FindVisits() {
  formedCapacitors_.clear();
  formedInductors_.clear();
  largestCapacitance_ = largestInductance_ = 0.0;
  visitedBranches_.clear();
  sourceBranches_.clear();
  ++sourceList_;
  for (std::size_t k = 0; k < ends_.size(); ++k) {
    const bool kept = constantKnown_[k] != 0 && constantInPlace_[k] != 0;
    if (fixed_[k].FromStartPoint()) {
      const bool capacitor = fixed_[k].kind == FixedKind::kCapacitor;
      (capacitor ? formedCapacitors_ : formedInductors_).push_back(Formed{static_cast<int>(k), fixed_[k].value});
      double& largest = capacitor ? largestCapacitance_ : largestInductance_;
      largest = std::max(largest, fixed_[k].value);
    }
    else if (!kept)
      visitedBranches_.push_back(static_cast<int>(k));
    if (fixed_[k].FromStartPoint() || !kept || constants_[k].source != 0.0) sourceBranches_.push_back(static_cast<int>(k));
  }
  visitsKnown_ = true;
}

bool TransientCore::InitialConditions(DeviceSet& devices, const EquationRequest& request, std::span<double> v,
                                      std::span<double> i) {
  const std::size_t nb = ends_.size();
  EquationRequest r = request;
  r.timeZero = true;
  r.time = 0.0;
  for (std::size_t k = 0; k < nb; ++k) {
    BranchEquation& q = equations_[k];
    if (!Equation(devices, k, r, q)) return false;
    const bool alone = q.value == 0.0 && q.coupling == 0.0 && !q.nonlinear;
    v[k] = alone && q.form == BranchForm::kThevenin ? q.source : 0.0;
    i[k] = alone && q.form == BranchForm::kNorton ? q.source : 0.0;
  }
  formedSolved_ = false;
  return true;
}

Outcome TransientCore::IterateToConvergence(DeviceSet& devices, IterateArrays& a, const EquationRequest& request,
                                            double reltol, const volatile uint8_t* stop, int maxIterations) {
  for (int n = 0; n < maxIterations; ++n) {
    if (plat::LoadStopFlag(stop)) return Outcome::kStopped;
    const Outcome o = Iterate(devices, a, request, reltol);
    if (o != Outcome::kNotConverged) return o;
  }
  return Outcome::kNotConverged;
}

}  // namespace numlib
