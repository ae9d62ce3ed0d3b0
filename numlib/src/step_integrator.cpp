#include "numlib/src/step_integrator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "plat/thread.h"

namespace numlib {
namespace {

// Positions inside the engine's step in units of T / 2^kTickBits.
constexpr int kTickBits = 40;
constexpr int64_t kTicks = int64_t{1} << kTickBits;
int64_t TicksOf(int level) { return int64_t{1} << (kTickBits - level); }

// A corner closer than this share of T to a point counts as that point.
constexpr double kCornerSlack = 1e-9;
// A step back to the grid shorter than this share of its level is merged
// with the next one.
constexpr double kShortestShare = 0.25;
// Safety factor of the step-length choice, and the most levels a step may
// grow by after an accepted step.
constexpr double kSafety = 0.9;
constexpr int kMostGrowth = 2;
constexpr int kMostShrink = 8;
// The most internal steps tried (accepted or not) for one engine step: a
// base, and more for every corner of a source landed on, each of which
// starts again from a short damped step. A sound circuit takes a few dozen,
// up to 160 in the examples; a circuit left without a solution can creep on
// in steps near the finest level, some 10^5 of them (minutes) for one
// display step, before one of the finest level fails. Past the budget the step has not
// converged, as when a step of the finest level fails.
constexpr int64_t kStepsTriedBase = 1024;
constexpr int64_t kStepsTriedPerCorner = 64;

// The relative tolerance of the local error of a step: a tenth of the relative
// tolerance of the iterations, because the errors of the steps add up over a
// ringing (a nearly undamped LC ring, Q of about 30, drifted 0.37 % of its
// peak in 25 periods with a quarter, 0.17 % with a tenth). With the host's
// usual 1e-4 that is 1e-5; a host asks for less when it needs it (a circuit
// ringing at Q = 63 for 500 periods keeps its phase to 0.58 % of its peak at
// 1e-5, 0.10 % at 1e-6), so the floor lies far below.
constexpr double kErrorShare = 0.1;
constexpr double kFinestErrorTolerance = 1e-8;
double ErrorTolerance(double reltol) { return std::max(kErrorShare * reltol, kFinestErrorTolerance); }

// How far, relative to the sizes of its terms, an error estimated with
// multiplications by reciprocals may lie from the exactly divided one: a few
// roundings of a few terms, with a wide margin.
constexpr double kEstimateSlack = 1e-12;

// The largest |a[k]| over k < n (the values are finite, so the order of the
// comparisons does not matter): two lanes at a time in two independent
// chains where the target has them.
double LargestMagnitude(const double* a, std::size_t n) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128d sign = _mm_set1_pd(-0.0);
  __m128d m0 = _mm_setzero_pd(), m1 = _mm_setzero_pd();
  for (; k + 4 <= n; k += 4) {
    m0 = _mm_max_pd(m0, _mm_andnot_pd(sign, _mm_loadu_pd(a + k)));
    m1 = _mm_max_pd(m1, _mm_andnot_pd(sign, _mm_loadu_pd(a + k + 2)));
  }
  m0 = _mm_max_pd(m0, m1);
  double m = std::max(_mm_cvtsd_f64(m0), _mm_cvtsd_f64(_mm_unpackhi_pd(m0, m0)));
#else
  double m = 0.0;
#endif
  for (; k < n; ++k) m = std::max(m, std::fabs(a[k]));
  return m;
}

// to := from on n entries that do not overlap; returns the largest
// |from[k]| (finite values), two lanes at a time in two chains where the
// target has them.
double CopyLargest(const double* __restrict from, double* __restrict to, std::size_t n) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128d sign = _mm_set1_pd(-0.0);
  __m128d m0 = _mm_setzero_pd(), m1 = _mm_setzero_pd();
  for (; k + 4 <= n; k += 4) {
    const __m128d a = _mm_loadu_pd(from + k), b = _mm_loadu_pd(from + k + 2);
    _mm_storeu_pd(to + k, a);
    _mm_storeu_pd(to + k + 2, b);
    m0 = _mm_max_pd(m0, _mm_andnot_pd(sign, a));
    m1 = _mm_max_pd(m1, _mm_andnot_pd(sign, b));
  }
  m0 = _mm_max_pd(m0, m1);
  double m = std::max(_mm_cvtsd_f64(m0), _mm_cvtsd_f64(_mm_unpackhi_pd(m0, m0)));
#else
  double m = 0.0;
#endif
  for (; k < n; ++k) {
    to[k] = from[k];
    m = std::max(m, std::fabs(from[k]));
  }
  return m;
}

// stage := the stage point x, start := the history point a·x + b·point, on
// arrays of n entries that do not overlap; two lanes at a time where the
// target has them (each lane rounds as the single operation does).
void KeepStage(const double* __restrict x, const double* __restrict point, double* __restrict stage,
               double* __restrict start, std::size_t n) {
  std::size_t k = 0;
#if defined(__SSE2__)
  const __m128d a = _mm_set1_pd(kTrBdf2HistoryA), b = _mm_set1_pd(kTrBdf2HistoryB);
  for (; k + 2 <= n; k += 2) {
    const __m128d xk = _mm_loadu_pd(x + k);
    _mm_storeu_pd(stage + k, xk);
    _mm_storeu_pd(start + k, _mm_add_pd(_mm_mul_pd(a, xk), _mm_mul_pd(b, _mm_loadu_pd(point + k))));
  }
#endif
  for (; k < n; ++k) {
    stage[k] = x[k];
    start[k] = kTrBdf2HistoryA * x[k] + kTrBdf2HistoryB * point[k];
  }
}

}  // namespace

void StepIntegrator::Reset(int branchCount) {
  const std::size_t nb = static_cast<std::size_t>(branchCount > 0 ? branchCount : 0);
  branches_ = nb;
  for (std::vector<double>* v : {&point_, &stage_, &end_}) v->assign(2 * nb, 0.0);
  corners_.Reset(branchCount, 0.0);
  cornersStep_ = -1.0;
  pointScaleKnown_ = false;
  iterateAtPoint_ = false;
}

Outcome StepIntegrator::Integrate(TransientCore& core, DeviceSet& devices, EngineArrays& a,
                                  std::span<double> startV, std::span<double> startI, const CallSettings& s,
                                  bool* timeZeroFailed) {
  if (timeZeroFailed != nullptr) *timeZeroFailed = false;
  const double T = s.length;
  if (!(T > 0.0) || !std::isfinite(T) || !std::isfinite(s.timeEnd)) return Outcome::kFailed;
  const std::size_t nb = static_cast<std::size_t>(core.BranchCount());
  if (branches_ != nb || point_.size() != 2 * nb) Reset(core.BranchCount());
  const bool timeZero = StartsAtTimeZero(s.timeEnd, T);
  if ((timeZero || !core.Described()) && !core.Describe(devices)) return Outcome::kFailed;
  if (timeZero || cornersStep_ != s.displayStep) {
    corners_.Reset(core.BranchCount(), s.displayStep);
    cornersStep_ = s.displayStep;
  }
  const double t0 = timeZero ? 0.0 : s.timeEnd - T;
  const double slack = kCornerSlack * T;
  bool discontinuity = false;

  if (timeZero) {
    // A new run: its work is counted from here (a context may serve a new
    // run whose arrays lie where an earlier one's did).
    core.ResetCounts();
    steps_ = rejections_ = 0;
    core.StartIterate(a.it, a.v0, a.i0);
    EquationRequest r;
    r.timeZero = true;
    r.displayStep = s.displayStep;
    const Outcome o = core.IterateToConvergence(devices, a.it, r, s.reltol, s.stop, kMaxInnerIterations);
    if (o == Outcome::kStopped) return o;
    if (o == Outcome::kConverged) {
      std::copy(a.it.vj.begin(), a.it.vj.end(), a.v0.begin());
      std::copy(a.it.ij.begin(), a.it.ij.end(), a.i0.begin());
    } else {
      // No consistent state: the run starts from the initial conditions
      // themselves (capacitors at their initial voltages, inductors at their
      // initial currents), and the damped first step shares out what does
      // not agree, as the charge of two capacitors in parallel charged to
      // different voltages.
      if (!core.InitialConditions(devices, r, a.v0, a.i0)) return Outcome::kFailed;
      if (timeZeroFailed != nullptr) *timeZeroFailed = true;
    }
    discontinuity = true;
  }
  // The engine's start point is most often the end of the last step, still
  // kept with its sizes: then it is neither copied nor measured again (the
  // same bits give the same sizes).
  const std::size_t bytes = nb * sizeof(double);
  const bool keptPoint = pointScaleKnown_ && std::memcmp(a.v0.data(), point_.data(), bytes) == 0 &&
                         std::memcmp(a.i0.data(), point_.data() + nb, bytes) == 0;
  if (!keptPoint) {
    std::copy(a.v0.begin(), a.v0.end(), point_.begin());
    std::copy(a.i0.begin(), a.i0.end(), point_.begin() + static_cast<std::ptrdiff_t>(nb));
    pointScaleKnown_ = false;
  }
  iterateAtPoint_ = false;

  // A corner at the start makes the first step a damped one.
  double corner = INFINITY;
  if (!corners_.Next(devices, t0 - slack, corner)) return Outcome::kFailed;
  while (corner <= t0 + slack) {
    discontinuity = true;
    if (!corners_.Next(devices, corner, corner)) return Outcome::kFailed;
  }

  // The first step tries the whole length (a smooth circuit takes it); the
  // error estimate of a rejected one tells how far to shorten it.
  int level = discontinuity ? kRestartLevel : 0;

  int64_t p = 0;
  double t = t0;
  int64_t budget = kStepsTriedBase;
  for (int64_t tried = 0; p < kTicks; ++tried) {
    if (plat::LoadStopFlag(s.stop)) return Outcome::kStopped;
    if (tried >= budget) return Outcome::kNotConverged;
    const int64_t size = TicksOf(level);
    auto timeAt = [&](int64_t q) { return q >= kTicks ? s.timeEnd : t0 + T * (static_cast<double>(q) / static_cast<double>(kTicks)); };
    int64_t q = std::min((p / size + 1) * size, kTicks);
    while (q < kTicks && timeAt(q) - t < kShortestShare * T * static_cast<double>(size) / static_cast<double>(kTicks))
      q = std::min(q + size, kTicks);
    double tq = timeAt(q);
    bool landing = false;
    if (corner <= tq + slack) {
      landing = true;
      if (corner < tq - slack) {
        tq = corner;
        q = std::clamp(static_cast<int64_t>(std::floor((corner - t0) / T * static_cast<double>(kTicks))), p + 1, q - 1);
      }
    }
    // A whole step of the level takes the level's length to the bit, so that
    // its matrix is the kept one; tq - t may differ from it in rounding.
    const double h = !landing && q - p == size ? (level == 0 ? T : std::ldexp(T, -level)) : tq - t;
    double ratio = 0.0;
    const Kind kind = discontinuity ? Kind::kDamped : Kind::kTrBdf2;
    const Outcome o = Step(core, devices, a, startV, startI, s, kind, t, tq, h, ratio);
    if (o == Outcome::kStopped || o == Outcome::kFailed) return o;
    if (o == Outcome::kNotConverged) {
      ++rejections_;
      if (level >= kMaxLevel) return Outcome::kNotConverged;
      level = std::min(level + 2, kMaxLevel);
      continue;
    }
    if (ratio > 1.0 && level < kMaxLevel) {
      ++rejections_;
      const int shrink = static_cast<int>(std::ceil(std::log2(std::cbrt(ratio) / kSafety)));
      level = std::min(level + std::clamp(shrink, 1, kMostShrink), kMaxLevel);
      continue;
    }
    Accept();
    ++steps_;
    t = tq;
    p = q;
    if (landing) {
      budget += kStepsTriedPerCorner;
      discontinuity = true;
      level = std::max(level, kRestartLevel);
      while (corner <= t + slack)
        if (!corners_.Next(devices, corner, corner)) return Outcome::kFailed;
    } else if (kind == Kind::kDamped) {
      discontinuity = false;
    } else {
      // A step of the whole length (level 0) cannot grow.
      int up = 0;
      if (level > 0) {
        up = ratio > 0.0 ? static_cast<int>(std::floor(std::log2(kSafety / std::cbrt(ratio)))) : kMostGrowth;
        up = std::clamp(up, 0, std::min(kMostGrowth, level));
      }
      while (up > 0 && p % TicksOf(level - up) != 0) --up;
      level -= up;
    }
  }
  // The loop ends on an accepted step, whose end point the iterate arrays
  // hold already.
  return Outcome::kConverged;
}

Outcome StepIntegrator::Step(TransientCore& core, DeviceSet& devices, EngineArrays& a, std::span<double> startV,
                             std::span<double> startI, const CallSettings& s, Kind kind, double t, double tEnd,
                             double h, double& ratio) {
  ratio = 0.0;
  if (!(h > 0.0)) return Outcome::kFailed;
  EquationRequest r;
  r.displayStep = s.displayStep;
  r.startV = startV;
  r.startI = startI;
  const std::size_t nb = branches_;
  const auto half = static_cast<std::ptrdiff_t>(nb);
  std::copy(point_.begin(), point_.begin() + half, startV.begin());
  std::copy(point_.begin() + half, point_.end(), startI.begin());
  if (iterateAtPoint_)
    core.StartJunctions(a.it, startV, startI);
  else
    core.StartIterate(a.it, startV, startI);
  iterateAtPoint_ = false;
  if (kind == Kind::kDamped) {
    r.time = tEnd;
    r.coefficients = BackwardEuler(h);
    const Outcome o = core.IterateToConvergence(devices, a.it, r, s.reltol, s.stop, kStageIterations);
    if (o != Outcome::kConverged) return o;
    KeepEnd(a.it);
    return o;
  }
  // Trapezoidal stage to t + gamma·h.
  r.time = t + kTrBdf2Gamma * h;
  r.coefficients = TrBdf2First(h);
  Outcome o = core.IterateToConvergence(devices, a.it, r, s.reltol, s.stop, kStageIterations);
  if (o != Outcome::kConverged) return o;
  // The stage point kept, and the backward-difference stage to t + h from
  // the history point.
  KeepStage(a.it.vj.data(), point_.data(), stage_.data(), startV.data(), nb);
  KeepStage(a.it.ij.data(), point_.data() + nb, stage_.data() + nb, startI.data(), nb);
  r.time = tEnd;
  r.coefficients = TrBdf2Second(h);
  o = core.IterateToConvergence(devices, a.it, r, s.reltol, s.stop, kStageIterations);
  if (o != Outcome::kConverged) return o;
  KeepEnd(a.it);
  ratio = ErrorRatio(core, h, ErrorTolerance(s.reltol));
  return o;
}

// The local error of each storage branch's state (a capacitor's voltage, an
// inductor's current) from its derivative (its current, its voltage) at the
// three points of the step, against reltol times the state's scale plus the
// absolute tolerance; the largest ratio of error to tolerance. The scale of
// a state is the larger of its own size at both ends of the step and the
// largest branch voltage (for a capacitor) or current (for an inductor) of
// the circuit there, so that a state passing through zero is not held to a
// tolerance of zero. Only values of the step enter, so the steps chosen do
// not depend on anything but the engine's arrays.
double StepIntegrator::ErrorRatio(const TransientCore& core, double h, double reltol) {
  constexpr double g = kTrBdf2Gamma;
  const double factor = 2.0 * kTrBdf2ErrorConstant * h;
  const std::size_t nb = branches_;
  const double* p0 = point_.data();
  const double* pg = stage_.data();
  const double* p1 = end_.data();
  // The start point's sizes are those its step found at its end.
  if (!pointScaleKnown_) {
    pointScaleV_ = LargestMagnitude(p0, nb);
    pointScaleI_ = LargestMagnitude(p0 + nb, nb);
    pointScaleKnown_ = true;
  }
  // By form: a Thevenin branch's state is its current, a Norton branch's
  // its voltage. Either is one of the branch voltages or currents whose
  // largest magnitude at both ends is the scale, so the larger of the
  // state's own sizes and the scale is the scale: the tolerance is one for
  // each form.
  const double toleranceOf[2] = {reltol * std::max(pointScaleI_, endScaleI_) + kCurrentTolerance,
                                 reltol * std::max(pointScaleV_, endScaleV_) + kVoltageTolerance};
  // The largest ratio, found as the error that exceeds its tolerance most:
  // worst = max |error| / tolerance, without a division in the loop's chain.
  // A branch whose error, estimated with multiplications, stays below the
  // worst so far by more than the estimate's rounding can be off is passed
  // over; the others are evaluated exactly, so the result is that of the
  // exact evaluation of every branch.
  constexpr double kInverseG = 1.0 / g, kInverseMiddle = 1.0 / (g * (1.0 - g)), kInverseEnd = 1.0 / (1.0 - g);
  const double size = std::fabs(factor);
  double worstError = 0.0, worstTolerance = 1.0;
  // With the worst so far: its tolerance times the size, and its error
  // times the tolerance of each form.
  const std::vector<StoredBranch>& stored = core.StoredBranches();
  const std::size_t count = stored.size();
  // The branches passed over are those below a threshold: the larger of
  // the worst so far and the branch that was worst in the last estimate,
  // evaluated first (a branch below either cannot be the worst of all, and
  // leaving it out changes no comparison that decides the result). The
  // threshold's tolerance times the size, and its error times the
  // tolerance of each form:
  double thresholdError = 0.0, thresholdTolerance = 1.0;
  // The error of a branch whose derivative takes f0, fg and f1 at the three
  // points.
  auto exactError = [&](const StoredBranch& st, double f0, double fg, double f1) {
    return std::fabs(factor * (f0 / g - fg / (g * (1.0 - g)) + f1 / (1.0 - g)) / st.slope);
  };
  if (lastWorst_ < count) {
    const StoredBranch& st = stored[lastWorst_];
    const std::size_t f = static_cast<std::size_t>(st.derivative);
    thresholdError = exactError(st, p0[f], pg[f], p1[f]);
    thresholdTolerance = toleranceOf[st.norton ? 1 : 0];
  }
  double sizedWorst = size * thresholdTolerance;
  double limitOf[2] = {thresholdError * toleranceOf[0], thresholdError * toleranceOf[1]};
  std::size_t worst = count;
  std::size_t at = 0;
  auto visit = [&](const StoredBranch& st) {
    const std::size_t form = st.norton ? 1 : 0;
    const std::size_t f = static_cast<std::size_t>(st.derivative);
    const double f0 = p0[f], fg = pg[f], f1 = p1[f];
    const double a0 = f0 * kInverseG, ag = fg * kInverseMiddle, a1 = f1 * kInverseEnd;
    const double estimate = std::fabs(a0 - ag + a1);
    const double spread = std::fabs(a0) + std::fabs(ag) + std::fabs(a1);
    if ((estimate * (1.0 + kEstimateSlack) + spread * kEstimateSlack) * st.inverseSlope * sizedWorst < limitOf[form])
      return;
    const double tolerance = toleranceOf[form];
    const double error = exactError(st, f0, fg, f1);
    if (error * worstTolerance > worstError * tolerance) {
      worstError = error;
      worstTolerance = tolerance;
      worst = at;
      if (worstError * thresholdTolerance > thresholdError * worstTolerance) {
        thresholdError = worstError;
        thresholdTolerance = worstTolerance;
        sizedWorst = size * thresholdTolerance;
        limitOf[0] = thresholdError * toleranceOf[0];
        limitOf[1] = thresholdError * toleranceOf[1];
      }
    }
  };
  std::size_t j = 0;
#if defined(__SSE2__)
  // Two branches at a time through the estimate against the worst so far:
  // when it passes both over, so would each in turn (the worst only grows);
  // otherwise each is visited in turn.
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d inverseG = _mm_set1_pd(kInverseG), inverseMiddle = _mm_set1_pd(kInverseMiddle),
                inverseEnd = _mm_set1_pd(kInverseEnd);
  const __m128d widened = _mm_set1_pd(1.0 + kEstimateSlack), slack = _mm_set1_pd(kEstimateSlack);
  for (; j + 2 <= count; j += 2) {
    const StoredBranch& s0 = stored[j];
    const StoredBranch& s1 = stored[j + 1];
    const std::size_t d0 = static_cast<std::size_t>(s0.derivative), d1 = static_cast<std::size_t>(s1.derivative);
    const __m128d a0 = _mm_mul_pd(_mm_set_pd(p0[d1], p0[d0]), inverseG);
    const __m128d ag = _mm_mul_pd(_mm_set_pd(pg[d1], pg[d0]), inverseMiddle);
    const __m128d a1 = _mm_mul_pd(_mm_set_pd(p1[d1], p1[d0]), inverseEnd);
    const __m128d estimate = _mm_andnot_pd(sign, _mm_add_pd(_mm_sub_pd(a0, ag), a1));
    const __m128d spread = _mm_add_pd(_mm_add_pd(_mm_andnot_pd(sign, a0), _mm_andnot_pd(sign, ag)), _mm_andnot_pd(sign, a1));
    const __m128d bound = _mm_add_pd(_mm_mul_pd(estimate, widened), _mm_mul_pd(spread, slack));
    const __m128d sized = _mm_mul_pd(_mm_mul_pd(bound, _mm_set_pd(s1.inverseSlope, s0.inverseSlope)), _mm_set1_pd(sizedWorst));
    const __m128d limit = _mm_set_pd(limitOf[s1.norton ? 1 : 0], limitOf[s0.norton ? 1 : 0]);
    if (_mm_movemask_pd(_mm_cmplt_pd(sized, limit)) == 3) continue;
    at = j;
    visit(s0);
    at = j + 1;
    visit(s1);
  }
#endif
  for (; j < count; ++j) {
    at = j;
    visit(stored[j]);
  }
  lastWorst_ = worst;
  return worstError / worstTolerance;
}

void StepIntegrator::KeepEnd(const IterateArrays& it) {
  endScaleV_ = CopyLargest(it.vj.data(), end_.data(), branches_);
  endScaleI_ = CopyLargest(it.ij.data(), end_.data() + branches_, branches_);
}

void StepIntegrator::Accept() {
  point_.swap(end_);
  iterateAtPoint_ = true;
  // The end's sizes were found as it was kept.
  pointScaleKnown_ = true;
  pointScaleV_ = endScaleV_;
  pointScaleI_ = endScaleI_;
}

}  // namespace numlib
