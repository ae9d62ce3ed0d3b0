#include "numlib/src/mna_system.h"

#include <Eigen/Dense>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace numlib {
namespace {

// Conductance from every vertex to the ground, so that a vertex reached only
// through current sources or capacitors at a standstill still has a defined
// voltage. Small enough to leave every result unchanged at the tolerances.
constexpr double kGmin = 1e-12;
// A vertex voltage above this is held by the conductance to ground alone:
// current sources drive a net current into a vertex with no other path.
constexpr double kFloatingVoltage = 1e6;
// Largest system whose undetermined unknowns are looked for (a dense
// factorisation of the failed matrix).
constexpr int kMostDiagnosedUnknowns = 400;
// A diagonal entry at least this share of the largest in its column is
// taken as the pivot: the ordering, chosen for little fill and short chains
// of dependent rows in the solutions, then holds (a matrix of conductances
// has strong diagonals; a voltage source's zero diagonal still pivots).
constexpr double kDiagonalPivotShare = 1e-3;
// Places past the unknowns and the ground's 0 that take the right-hand side's
// terms of the ground's rows.
constexpr std::size_t kSpareRows = 8;
// Share of the largest entry of a null vector above which an unknown counts
// as undetermined.
constexpr double kNullShare = 0.1;

}  // namespace

struct MnaSystem::Pattern {
  int vertexCount = 0;
  std::vector<BranchEnds> ends;
  std::vector<BranchForm> forms;
  std::vector<int> controls;      // controlling branch per branch, -1 none
  std::vector<int> currentIndex;  // unknown index of the branch current, -1 none
  int unknowns = 0;
  std::vector<int> slots;         // value index of each emitted matrix entry, in emission order
};

namespace {

// Emits the matrix entries of the whole system in one fixed order, so that
// the pattern built once maps every later entry to its place by position
// alone. Sink: Entry(row, col, value); rows and columns of the ground (-1)
// are never emitted. The right-hand side goes to the places FindPlaces
// finds for each branch's source.
template <class Pattern, class Sink>
void Emit(const Pattern& p, const std::vector<BranchEquation>& eqs, Sink& sink) {
  auto entry = [&](int r, int c, double v) {
    if (r >= 0 && c >= 0) sink.Entry(r, c, v);
  };
  for (int n = 0; n + 1 < p.vertexCount; ++n) entry(n, n, kGmin);
  for (std::size_t k = 0; k < p.ends.size(); ++k) {
    const BranchEquation& q = eqs[k];
    const int a = p.ends[k].from - 1;
    const int b = p.ends[k].to - 1;
    const int e = p.currentIndex[k];
    const int m = p.controls[k] >= 0 ? p.currentIndex[static_cast<std::size_t>(p.controls[k])] : -1;
    if (e >= 0) {
      entry(a, e, 1.0);
      entry(b, e, -1.0);
      if (p.forms[k] == BranchForm::kThevenin) {
        entry(e, a, 1.0);
        entry(e, b, -1.0);
        entry(e, e, -q.value);
      } else {
        entry(e, e, 1.0);
        entry(e, a, -q.value);
        entry(e, b, q.value);
      }
      if (m >= 0) entry(e, m, -q.coupling);
    } else {
      entry(a, a, q.value);
      entry(a, b, -q.value);
      entry(b, a, -q.value);
      entry(b, b, q.value);
      if (m >= 0) {
        entry(a, m, q.coupling);
        entry(b, m, -q.coupling);
      }
    }
  }
}

struct TripletSink {
  std::vector<Eigen::Triplet<double>> triplets;
  void Entry(int r, int c, double) { triplets.emplace_back(r, c, 0.0); }
};

// The inputs of the matrix (each branch's value and coupling); returns the
// largest magnitude of a value (infinite when one is not finite).
double RecordInputs(const std::vector<BranchEquation>& eqs, std::vector<double>& inputs) {
  inputs.resize(2 * eqs.size());
  double largest = 0.0;
  bool finite = true;
  for (std::size_t k = 0; k < eqs.size(); ++k) {
    inputs[2 * k] = eqs[k].value;
    inputs[2 * k + 1] = eqs[k].coupling;
    largest = std::max(largest, std::fabs(eqs[k].value));
    finite &= std::isfinite(eqs[k].value);
  }
  return finite ? largest : INFINITY;
}

// Whether G·u + J is finite for every |G| <= value, |u| <= voltage and
// |J| <= source (not negative; false when one is not finite): the sum of
// the bounds stays below half the largest number, so that no rounding of
// the terms reaches it.
bool FiniteCurrents(double value, double voltage, double source) {
  return value * voltage + source <= 0.5 * std::numeric_limits<double>::max();
}

// The matrix values.
struct ValueSink {
  const std::vector<int>& slots;
  std::vector<double>& values;
  std::size_t next = 0;
  void Entry(int, int, double v) { values[static_cast<std::size_t>(slots[next++])] += v; }
};

// y := the right-hand side at the rows' places in the permuted system: each
// branch's source subtracted from one place and added to another, branch by
// branch as the whole system emits them, so that every row's sum is formed
// from 0 in the same order (x + (-s) is x - s exactly). y holds the unknowns,
// the ground's 0 and the places that take what no row does. Branches known
// to have no source are left out: a sum formed from +0 never is -0, so
// adding a zero leaves it as it is.
void ClearSources(std::size_t n, double* y) { std::fill(y, y + n + 1 + kSpareRows, 0.0); }

// Both return the sum of the magnitudes of the sources added, a bound of
// each (not finite when one is not).
double AddSources(const MnaSystem::RhsPlaces* places, const std::vector<BranchEquation>& eqs, double* y) {
  const BranchEquation* q = eqs.data();
  double total = 0.0;
  for (std::size_t b = 0; b < eqs.size(); ++b) {
    const double source = q[b].source;
    y[places[b].minus] -= source;
    y[places[b].plus] += source;
    total += std::fabs(source);
  }
  return total;
}

// The same from terms prepared for the branches: x + (-1·s) is x - s
// exactly, and a spare place is never read.
double AddSourceTerms(const std::vector<MnaSystem::SourceTerm>& terms, const std::vector<BranchEquation>& eqs,
                      double* y) {
  const BranchEquation* q = eqs.data();
  double total = 0.0;
  for (const MnaSystem::SourceTerm& t : terms) {
    const double source = q[t.branch].source;
    y[t.place] += t.sign * source;
    total += std::fabs(source);
  }
  return total;
}

double AddSourcesOf(std::span<const int> branches, const MnaSystem::RhsPlaces* places,
                    const std::vector<BranchEquation>& eqs, double* y) {
  const BranchEquation* q = eqs.data();
  double total = 0.0;
  for (const int branch : branches) {
    const std::size_t b = static_cast<std::size_t>(branch);
    const double source = q[b].source;
    y[places[b].minus] -= source;
    y[places[b].plus] += source;
    total += std::fabs(source);
  }
  return total;
}

// Whether |y[u]| <= bound[u] for every u < n (false for a NaN): two lanes at
// a time in two independent chains where the target has them.
bool WithinBounds(const double* y, const double* bound, std::size_t n) {
  std::size_t u = 0;
  bool ok = true;
#if defined(__SSE2__)
  const __m128d sign = _mm_set1_pd(-0.0);
  __m128d ok0 = _mm_castsi128_pd(_mm_set1_epi32(-1)), ok1 = ok0;
  for (; u + 4 <= n; u += 4) {
    ok0 = _mm_and_pd(ok0, _mm_cmple_pd(_mm_andnot_pd(sign, _mm_loadu_pd(y + u)), _mm_loadu_pd(bound + u)));
    ok1 = _mm_and_pd(ok1, _mm_cmple_pd(_mm_andnot_pd(sign, _mm_loadu_pd(y + u + 2)), _mm_loadu_pd(bound + u + 2)));
  }
  ok = _mm_movemask_pd(_mm_and_pd(ok0, ok1)) == 3;
#endif
  for (; u < n; ++u) ok &= std::fabs(y[u]) <= bound[u];
  return ok;
}

}  // namespace

MnaSystem::MnaSystem() = default;
MnaSystem::~MnaSystem() = default;

void MnaSystem::SameAsLastExcept(std::span<const int> branches) {
  hint_ = branches;
  hintValid_ = true;
}

void MnaSystem::SourcesOnlyIn(std::span<const int> branches, uint64_t list) {
  sourceBranches_ = branches;
  sourceList_ = list;
  sourcesHinted_ = true;
}

void MnaSystem::ForgetPattern() {
  lastMatches_ = false;
  hintValid_ = false;
  sourcesHinted_ = false;
  pattern_.reset();
  kept_.clear();
  analysed_ = false;
  last_ = nullptr;
}

// The pattern (but for the ends, the same until ForgetPattern) and the
// inputs of the last matrix checked in one pass over the branches.
MnaSystem::Match MnaSystem::Compare(const std::vector<BranchEnds>& ends, int vertexCount,
                                    const std::vector<BranchEquation>& eqs) const {
  if (!pattern_ || pattern_->vertexCount != vertexCount || pattern_->ends.size() != ends.size()) return Match::kNone;
  bool sameInputs = last_ != nullptr && lastInputs_.size() == 2 * eqs.size();
  const Pattern& p = *pattern_;
  // Told which branches alone may differ from the last solution's, which
  // matched the pattern and the inputs: only those are compared.
  const bool hinted = hintValid_ && lastMatches_;
  const std::size_t count = hinted ? hint_.size() : eqs.size();
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t k = hinted ? static_cast<std::size_t>(hint_[n]) : n;
    const BranchEquation& q = eqs[k];
    if (p.forms[k] != q.form) return Match::kNone;
    const int control = q.coupling != 0.0 ? q.controlBranch : -1;
    if (p.controls[k] != control) return Match::kNone;
    sameInputs = sameInputs && std::bit_cast<uint64_t>(q.value) == std::bit_cast<uint64_t>(lastInputs_[2 * k]) &&
                 std::bit_cast<uint64_t>(q.coupling) == std::bit_cast<uint64_t>(lastInputs_[2 * k + 1]);
  }
  return sameInputs ? Match::kSameMatrix : Match::kSamePattern;
}

bool MnaSystem::BuildPattern(const std::vector<BranchEnds>& ends, int vertexCount,
                             const std::vector<BranchEquation>& eqs) {
  for (const BranchEnds& e : ends)
    if (e.from < 0 || e.to < 0 || e.from >= vertexCount || e.to >= vertexCount) return false;
  auto p = std::make_unique<Pattern>();
  const std::size_t nb = ends.size();
  p->vertexCount = vertexCount;
  p->ends = ends;
  p->forms.resize(nb);
  p->controls.assign(nb, -1);
  std::vector<bool> needsCurrent(nb, false);
  for (std::size_t k = 0; k < nb; ++k) {
    p->forms[k] = eqs[k].form;
    if (eqs[k].form == BranchForm::kThevenin) needsCurrent[k] = true;
    if (eqs[k].coupling != 0.0) {
      const int c = eqs[k].controlBranch;
      if (c < 0 || static_cast<std::size_t>(c) >= nb) return false;
      p->controls[k] = c;
      needsCurrent[static_cast<std::size_t>(c)] = true;
    }
  }
  int next = vertexCount - 1;
  p->currentIndex.assign(nb, -1);
  for (std::size_t k = 0; k < nb; ++k)
    if (needsCurrent[k]) p->currentIndex[k] = next++;
  p->unknowns = next;

  TripletSink sink;
  Emit(*p, eqs, sink);
  matrix_.resize(p->unknowns, p->unknowns);
  matrix_.setFromTriplets(sink.triplets.begin(), sink.triplets.end());
  matrix_.makeCompressed();
  p->slots.reserve(sink.triplets.size());
  for (const auto& t : sink.triplets)
    p->slots.push_back(static_cast<int>(&matrix_.coeffRef(t.row(), t.col()) - matrix_.valuePtr()));
  pattern_ = std::move(p);
  kept_.clear();
  analysed_ = false;
  last_ = nullptr;
  return true;
}

MnaSystem::Kept* MnaSystem::Factorisation() {
  for (std::size_t n = 0; n < kept_.size(); ++n) {
    if (kept_[n]->values != values_) continue;
    std::rotate(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(n),
                kept_.begin() + static_cast<std::ptrdiff_t>(n) + 1);
    return kept_.front().get();
  }
  std::unique_ptr<Kept> k;
  if (kept_.size() >= kKeptFactorisations) {
    k = std::move(kept_.back());
    kept_.pop_back();
  } else {
    k = std::make_unique<Kept>();
  }
  if (!analysed_) {
    lu_.setPivotThreshold(kDiagonalPivotShare);
    lu_.analyzePattern(matrix_);
    analysed_ = true;
  }
  std::copy(values_.begin(), values_.end(), matrix_.valuePtr());
  lu_.factorize(matrix_);
  ++factorisations_;
  if (lu_.info() != Eigen::Success) return nullptr;  // dropped: never reused
  k->values = values_;
  k->factors.From(lu_);
  FindPlaces(*k);
  kept_.insert(kept_.begin(), std::move(k));
  return kept_.front().get();
}

void MnaSystem::FindPlaces(Kept& k) const {
  const Pattern& p = *pattern_;
  const std::vector<int>& column = k.factors.ColumnPermutation();
  const int ground = p.unknowns;
  auto vertex = [&](int v) { return v > 0 ? column[static_cast<std::size_t>(v - 1)] : ground; };
  auto current = [&](int branch) {
    const int u = branch >= 0 ? p.currentIndex[static_cast<std::size_t>(branch)] : -1;
    return u >= 0 ? column[static_cast<std::size_t>(u)] : -1;
  };
  k.formed.clear();
  k.formedRuns.clear();
  k.sourceTerms.clear();
  k.sourceList = 0;
  k.own.clear();
  k.controlled.clear();
  for (std::size_t b = 0; b < p.ends.size(); ++b) {
    const int branch = static_cast<int>(b);
    const Place at{vertex(p.ends[b].from), vertex(p.ends[b].to), current(branch), current(p.controls[b])};
    if (at.current >= 0)
      k.own.push_back(OwnPlace{branch, at.from, at.to, at.current});
    else if (at.control >= 0)
      k.controlled.push_back(ControlledPlace{branch, at.from, at.to, at.control});
    else {
      if (k.formedRuns.empty() || k.formedRuns.back().first + k.formedRuns.back().count != branch)
        k.formedRuns.push_back(FormedRun{branch, 0, static_cast<int>(k.formed.size())});
      ++k.formedRuns.back().count;
      k.formed.push_back(FormedPlace{at.from, at.to});
    }
  }
  // Where a branch's source enters the right-hand side: a branch with a
  // current of its own adds it to that current's row, any other subtracts
  // it at end 0 and adds it at end 1 (the ground's rows, and a missing one,
  // at a spare place).
  const std::vector<int>& row = k.factors.RowPermutation();
  k.rhsPlaces.resize(p.ends.size());
  for (std::size_t b = 0; b < p.ends.size(); ++b) {
    // Spare places in turn, so that the additions to them form no chain.
    const int none = p.unknowns + 1 + static_cast<int>(b % kSpareRows);
    auto rowAt = [&](int r) { return r >= 0 ? row[static_cast<std::size_t>(r)] : none; };
    const int e = p.currentIndex[b];
    k.rhsPlaces[b] = e >= 0 ? RhsPlaces{none, rowAt(e)} : RhsPlaces{rowAt(p.ends[b].from - 1), rowAt(p.ends[b].to - 1)};
  }
  k.bounds.assign(static_cast<std::size_t>(p.unknowns), std::numeric_limits<double>::max());
  for (int u = 0; u + 1 < p.vertexCount; ++u) k.bounds[static_cast<std::size_t>(column[static_cast<std::size_t>(u)])] = kFloatingVoltage;
}

void MnaSystem::PrepareSourceTerms(Kept& k, std::size_t unknowns) const {
  k.sourceTerms.clear();
  for (const int branch : sourceBranches_) {
    const RhsPlaces at = k.rhsPlaces[static_cast<std::size_t>(branch)];
    const bool minus = static_cast<std::size_t>(at.minus) < unknowns, plus = static_cast<std::size_t>(at.plus) < unknowns;
    if (minus) k.sourceTerms.push_back(SourceTerm{branch, at.minus, -1.0});
    if (plus) k.sourceTerms.push_back(SourceTerm{branch, at.plus, 1.0});
    if (!minus && !plus) k.sourceTerms.push_back(SourceTerm{branch, at.minus, 1.0});
  }
  k.sourceList = sourceList_;
}

// The null space of the failed matrix names the unknowns no equation fixes.
void MnaSystem::FindUndetermined() {
  undetermined_ = Undetermined{};
  const Pattern& p = *pattern_;
  if (p.unknowns > kMostDiagnosedUnknowns) return;
  std::copy(values_.begin(), values_.end(), matrix_.valuePtr());
  const Eigen::MatrixXd dense(matrix_);
  Eigen::FullPivLU<Eigen::MatrixXd> lu(dense);
  lu.setThreshold(1e-10);
  if (lu.rank() >= p.unknowns) return;
  const Eigen::VectorXd null = lu.kernel().col(0);
  const double largest = null.cwiseAbs().maxCoeff();
  if (!(largest > 0.0)) return;
  for (int u = 0; u < p.unknowns; ++u) {
    if (std::fabs(null[u]) < kNullShare * largest) continue;
    if (u + 1 < p.vertexCount) {
      undetermined_.vertices.push_back(u + 1);
      continue;
    }
    for (std::size_t k = 0; k < p.currentIndex.size(); ++k)
      if (p.currentIndex[k] == u) undetermined_.branches.push_back(static_cast<int>(k));
  }
}

bool MnaSystem::Solve(const std::vector<BranchEnds>& ends, int vertexCount,
                      const std::vector<BranchEquation>& eqs, std::span<double> voltages,
                      std::span<double> currents) {
  const bool sourcesHinted = sourcesHinted_;
  sourcesHinted_ = false;
  if (eqs.size() != ends.size() || voltages.size() != ends.size() || currents.size() != ends.size() ||
      vertexCount < 1)
    return false;
  // The ends are checked when a pattern is built.
  // The matrix of the last solution again (a linear circuit at a step
  // length it has seen): only the right-hand side is assembled.
  const Match match = Compare(ends, vertexCount, eqs);
  hintValid_ = false;
  lastMatches_ = false;
  if (match == Match::kNone && !BuildPattern(ends, vertexCount, eqs)) return false;
  const Pattern& p = *pattern_;
  const bool sameMatrix = match == Match::kSameMatrix;
  const std::size_t nb = ends.size();
  undetermined_ = Undetermined{};
  if (p.unknowns == 0) {
    // Every vertex is the ground and no branch has a current of its own.
    bool finite = true;
    for (std::size_t k = 0; k < nb; ++k) {
      voltages[k] = 0.0;
      currents[k] = eqs[k].value * 0.0 + eqs[k].source;
      finite &= std::isfinite(currents[k]);
    }
    return finite;
  }
  if (!sameMatrix) {
    last_ = nullptr;
    values_.assign(static_cast<std::size_t>(matrix_.nonZeros()), 0.0);
    ValueSink sink{p.slots, values_};
    Emit(p, eqs, sink);
  }
  Kept* k = sameMatrix ? last_ : Factorisation();
  if (k == nullptr) {
    FindUndetermined();
    return false;
  }
  if (!sameMatrix) {
    last_ = k;
    largestValue_ = RecordInputs(eqs, lastInputs_);
  }
  const std::size_t n = static_cast<std::size_t>(p.unknowns);
  permuted_.resize(n + 1 + kSpareRows);
  double* y = permuted_.data();
  ClearSources(n, y);
  double sourceBound = 0.0;
  if (sourcesHinted && sourceList_ != 0) {
    if (k->sourceList != sourceList_) PrepareSourceTerms(*k, n);
    sourceBound = AddSourceTerms(k->sourceTerms, eqs, y);
  } else if (sourcesHinted) {
    sourceBound = AddSourcesOf(sourceBranches_, k->rhsPlaces.data(), eqs, y);
  } else {
    sourceBound = AddSources(k->rhsPlaces.data(), eqs, y);
  }
  k->factors.SolvePermuted(y);
  ++solutions_;
  // One pass for the usual answer (every vertex voltage within bounds,
  // every current finite); the reason of a failure is looked for after.
  if (!WithinBounds(y, k->bounds.data(), n)) {
    const std::vector<int>& column = k->factors.ColumnPermutation();
    for (std::size_t u = 0; u < n; ++u) {
      if (std::isfinite(y[column[u]])) continue;
      FindUndetermined();
      return false;
    }
    for (int u = 0; u + 1 < p.vertexCount; ++u)
      if (std::fabs(y[column[static_cast<std::size_t>(u)]]) > kFloatingVoltage) undetermined_.vertices.push_back(u + 1);
    if (!undetermined_.Empty()) return false;
  }

  // The pattern is that of these equations and the inputs of the kept
  // matrix are theirs.
  lastMatches_ = true;
  // The voltages and the currents of the solution are within bounds: only
  // a current formed from a branch's equation may overflow, which the
  // bounds of the values, the voltages and the sources rule out but for
  // extreme values (each of those currents is tested then).
  const bool formedFinite = FiniteCurrents(largestValue_, 2.0 * kFloatingVoltage, sourceBound);
  bool finite = true;
  const BranchEquation* q = eqs.data();
  double* v = voltages.data();
  double* i = currents.data();
  for (const FormedRun& run : k->formedRuns) {
    const FormedPlace* at = k->formed.data() + run.start;
    const BranchEquation* qr = q + run.first;
    double* vr = v + run.first;
    double* ir = i + run.first;
    const std::size_t count = static_cast<std::size_t>(run.count);
    if (formedFinite) {
      for (std::size_t j = 0; j < count; ++j) {
        const double u = y[at[j].from] - y[at[j].to];
        vr[j] = u;
        ir[j] = qr[j].value * u + qr[j].source;
      }
    } else {
      for (std::size_t j = 0; j < count; ++j) {
        const double u = y[at[j].from] - y[at[j].to];
        vr[j] = u;
        const double c = qr[j].value * u + qr[j].source;
        ir[j] = c;
        finite &= std::fabs(c) <= std::numeric_limits<double>::max();
      }
    }
  }
  for (const OwnPlace& at : k->own) {
    const std::size_t b = static_cast<std::size_t>(at.branch);
    v[b] = y[at.from] - y[at.to];
    i[b] = y[at.current];
  }
  for (const ControlledPlace& at : k->controlled) {
    const std::size_t b = static_cast<std::size_t>(at.branch);
    const double u = y[at.from] - y[at.to];
    v[b] = u;
    double c = q[b].value * u + q[b].source;
    c += q[b].coupling * y[at.control];
    i[b] = c;
    finite &= std::fabs(c) <= std::numeric_limits<double>::max();
  }
  return finite;
}

}  // namespace numlib
